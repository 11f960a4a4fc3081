#include "model/lists/feature_switches.h"

#include <array>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr int kFirstFeatureSwitch = 1;

// Switch n is at index n - 1.
constexpr std::array<bool, 8> kFeatureSwitches = {true, false, false, false, false, false, false, false};

constexpr bool kJobControlFeature = true;

}  // namespace

bool IsFeatureSwitchOn(int number) {
    const int index = number - kFirstFeatureSwitch;
    return index >= 0 && index < static_cast<int>(kFeatureSwitches.size()) && kFeatureSwitches[index];
}

bool IsJobControlFeatureOn() { return kJobControlFeature; }

std::uint32_t GetCustomFuncSwitch(const PrinterContext& context, ItemId item) {
    if (item < Item::wdmCustomFunc0 || item > Item::wdmCustomFunc31) {
        return 0;
    }
    return static_cast<std::uint32_t>(GetItemValue(context, item));
}

}  // namespace kelm
