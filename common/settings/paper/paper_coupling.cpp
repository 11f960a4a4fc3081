#include "settings/paper/paper_coupling.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// kdmUserPrintMacro value id of the first quality-list entry.
constexpr std::int32_t kFirstQualitySetValueId = 135;
constexpr std::uint32_t kUserMacroOn = 1;

}  // namespace

std::optional<std::uint32_t> GetSelectedStampIndex(const PrinterContext& context) {
    if (GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0)
        return std::nullopt;
    return GetItemValue(context, Item::kdmWmID);
}

std::optional<std::int32_t> GetSelectedQualitySetIndex(const PrinterContext& context) {
    if (GetItemValue(context, Item::kdmUseUserMacro) != kUserMacroOn)
        return std::nullopt;
    return static_cast<std::int32_t>(GetItemValueId(context, Item::kdmUserPrintMacro)) -
           kFirstQualitySetValueId;
}

bool IsCollateAvailable(PrinterContext& context) { return CanCollate(context); }

}  // namespace kelm
