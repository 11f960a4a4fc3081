#include "model/lists/settings_fixups.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr std::uint32_t kStandardMacroResolutions[] = {200, 300, 400, 600};

constexpr std::uint32_t kDomesticDriverType = 0;
constexpr const char* kDomesticOtherText = "8203150207d014";
constexpr const char* kExportOtherText = "8202150207d014";

}  // namespace

void SelectBalanceMacroForResolution(PrinterContext& context, std::uint32_t resolution) {
    if (GetItemValue(context, Item::kdmUseUserMacro) != 0) {
        return;
    }
    const bool standard =
        std::ranges::find(kStandardMacroResolutions, resolution) != std::end(kStandardMacroResolutions);
    SetItemValue(context, Item::kdmBalanceMacro, standard ? BalanceMacro::Standard : BalanceMacro::Fine);
}

const char* GetDefaultOtherText(std::uint32_t driverType) {
    return driverType == kDomesticDriverType ? kDomesticOtherText : kExportOtherText;
}

void SetDefaultOtherInfo(PrinterContext& context) {
    const char* text = GetDefaultOtherText(GetItemValue(context, Item::kdmDriverType));
    // The writer zero-fills the field behind the text.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
    SetRowValue(context, FindItemRow(context, Item::kdmOther), bytes);
}

}  // namespace kelm
