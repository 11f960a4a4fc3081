#include "model/lists/finisher_trays.h"

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr std::optional<std::uint16_t> kNoProofTray = std::nullopt;
constexpr std::uint32_t kSelectorMask = 0xff;

constexpr FinisherTrays kFinisherTrays[] = {
    {Item::kdmOutputOptionTypeFin1000, Item::kdmOutputOptionTypeFin1000, kNoProofTray, 5},
    {Item::kdmOutputOptionTypeFin3000, Item::kdmOutputOptionTypeFin3000, kNoProofTray, 7},
    {Item::kdmOutputOptionTypeFin2000, Item::kdmOutputOptionTypeFin2000, 31, 32},
    {Item::kdmOutputOptionTypeFinBF, Item::kdmOutputOptionTypeFinBF, 33, 34},
    {Item::kdmOutputOptionType14, Item::kdmOutputOptionType14, kNoProofTray, 36},
    {Item::kdmOutputOptionType15, Item::kdmOutputOptionType15, 37, 38},
    {Item::kdmOutputOptionTypeFin2000NA, Item::kdmOutputOptionTypeFin2000NoPunch, 31, 32},
    {Item::kdmOutputOption2TypeFin3000NA2, Item::kdmOutputOption2TypeFin3000NoPunch, 6, 7},
    {Item::kdmOutputOption2TypeFinMF, Item::kdmOutputOption2TypeFinMF, 39, 40},
    {Item::kdmOutputOption2TypeFin50, Item::kdmOutputOption2TypeFin50, 42, 43},
    {Item::kdmOutputOption2TypeFin100, Item::kdmOutputOption2TypeFin100, 44, 45},
    {Item::kdmOutputOption2TypeFIN1NA, Item::kdmOutputOption2TypeFIN1NoPunch, 39, 40},
    {Item::kdmOutputOption2TypeFIN2NA, Item::kdmOutputOption2TypeFIN2NoPunch, 42, 43},
    {Item::kdmOutputOption2TypeFIN3NA, Item::kdmOutputOption2TypeFIN3NoPunch, 44, 45},
    {Item::kdmOutputOption2TypeFIN4NA2, Item::kdmOutputOption2TypeFin2Dom, kNoProofTray, 33},
};

}  // namespace

const FinisherTrays* FindInstalledFinisherTrays(const PrinterContext& context) {
    for (const FinisherTrays& finisher : kFinisherTrays) {
        for (unsigned item = finisher.firstOption; item <= finisher.lastOption; ++item) {
            if (GetItemValue(context, static_cast<ItemId>(item)) != 0) {
                return &finisher;
            }
        }
    }
    return nullptr;
}

bool IsFinisherOutputTray(std::uint16_t trayId, std::uint32_t selector) {
    const bool shift = (selector & kSelectorMask) == kShiftTraySelector;
    for (const FinisherTrays& finisher : kFinisherTrays) {
        if (shift ? finisher.shiftTray == trayId : finisher.proofTray == trayId) {
            return true;
        }
    }
    return false;
}

}  // namespace kelm
