// The paper and paper-source lists of the device capabilities, and the paper extents.
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/paper/custom_size_table.h"

namespace kelm {
namespace capabilities {

bool ExtensionsKeepHiddenValues(PrinterContext& context, std::uint32_t event) {
    std::uint32_t answer = 0;
    BroadcastPageEvent(context, event, &answer);
    return answer != 0;
}

const ValueNameRow* FindOptionValueName(ItemId item, std::uint32_t valueId) {
    const ValueNameRow* row = FindValueNameByValue(item, valueId);
    return row != nullptr && row->flag != ValueNameKind::Control ? row : nullptr;
}

}  // namespace capabilities

namespace {

using namespace capabilities;

// The codes of the values' value-name rows, u16 each; any value without a row fails the list.
std::int32_t ListCodes(PrinterContext& context, ItemId item, std::uint16_t type, bool keepHidden,
                       std::uint16_t* codes) {
    const ValueNameRow* row = nullptr;
    return WalkOptionValues(
        context, item, type, keepHidden,
        [&](const ListValue& value) {
            row = FindOptionValueName(item, value.valueId);
            return row == nullptr ? ValueCheck::Fail : ValueCheck::Go;
        },
        [&](const ListValue&, std::size_t index) {
            if (codes != nullptr)
                StoreEntry(codes, index, static_cast<std::uint16_t>(row->storedValue));
        });
}

// A stored custom size measures as the custom-size table keeps it, rounded up to tenths of a
// millimetre; every other paper as its value record says.
PaperSizePoint PaperSizeOf(PrinterContext& context, ItemId item, const ListValue& value) {
    const ValueNameRow* row = FindValueNameByValue(item, value.valueId);
    const CustomSizeRow* stored = row != nullptr && IsStoredFreeSizePaper(row->storedValue)
                                      ? RefreshFreeSizeRow(context, row->storedValue)
                                      : nullptr;
    if (stored == nullptr)
        return {value.paperWidth, value.paperLength};
    const auto shown = [](std::uint32_t length) {
        return static_cast<std::int32_t>(
            DeviceToDisplayUnits(DisplayUnit::TenthsMillimetre, length, kInternalResolution));
    };
    return {shown(stored->width), shown(stored->length)};
}

}  // namespace

std::int32_t ListBinCodes(PrinterContext& context, std::uint16_t* codes, ItemId) {
    const bool keepHidden = ExtensionsKeepHiddenValues(context, ListEvent::ListingSources);
    return ListCodes(context, Item::dmDefaultSource, UiType::PickSlot, keepHidden, codes);
}

std::int32_t ListPaperCodes(PrinterContext& context, std::uint16_t* codes, ItemId item) {
    if (!IsPaperListItem(item))
        return kNoCapabilityList;
    return ListCodes(context, item, UiType::PickPage, false, codes);
}

std::int32_t ListPaperSizes(PrinterContext& context, PaperSizePoint* sizes, ItemId item) {
    if (!IsPaperListItem(item))
        return kNoCapabilityList;
    return WalkOptionValues(context, item, UiType::PickPage, false, AnyValue,
                            [&](const ListValue& value, std::size_t index) {
                                if (sizes != nullptr)
                                    StoreEntry(sizes, index, PaperSizeOf(context, item, value));
                            });
}

}  // namespace kelm
