#include "settings/paper/paper_coupling.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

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
    const std::uint32_t valueId = GetItemValueId(context, Item::kdmUserPrintMacro);
    if (valueId == Value::IDC_PRINTQUALITY_RADIO_USER)
        return kCurrentQualitySettingsEntry;
    if (valueId < Value::IDS_QUALITY_KEY1 || valueId > Value::IDS_QUALITY_KEY8)
        return std::nullopt;
    return static_cast<std::int32_t>(valueId - Value::IDS_QUALITY_KEY1);
}

bool IsCollateAvailable(PrinterContext& context) { return CanCollate(context); }

}  // namespace kelm
