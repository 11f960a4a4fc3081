// The name lists of the device capabilities: paper sources and papers by their display texts.
#include <algorithm>

#include "kelm/model_ids.h"
#include "platform/spooler_reads.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"
#include "settings/paper/custom_size_table.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {
namespace {

using namespace capabilities;

// The value's display text, with its suffix, in the zero-filled slot `index` of the names.
void WriteName(PrinterContext& context, wchar_t* names, std::size_t charsPerName, std::size_t index,
               std::uint32_t valueId) {
    if (names == nullptr || charsPerName == 0)
        return;
    const std::span<wchar_t> slot(names + index * charsPerName, charsPerName);
    std::fill(slot.begin(), slot.end(), L'\0');
    LoadResourceString(context, valueId, slot, true);
}

}  // namespace

std::int32_t ListBinNames(PrinterContext& context, wchar_t* names, std::size_t charsPerName, ItemId) {
    const bool keepHidden = ExtensionsKeepHiddenValues(context, ListEvent::ListingSources);
    return WalkOptionValues(context, Item::dmDefaultSource, UiType::PickSlot, keepHidden, AnyValue,
                            [&](const ListValue& value, std::size_t index) {
                                WriteName(context, names, charsPerName, index, value.valueId);
                            });
}

// A stored custom size is named by the name kept in the custom-size table; every other paper,
// also one without a value-name row, by its text.
std::int32_t ListPaperNames(PrinterContext& context, wchar_t* names, std::size_t charsPerName, ItemId item) {
    if (!IsPaperListItem(item))
        return kNoCapabilityList;
    const SpoolerReadScope reads;
    return WalkOptionValues(context, item, UiType::PickPage, false, AnyValue,
                            [&](const ListValue& value, std::size_t index) {
                                const ValueNameRow* row = FindValueNameByValue(item, value.valueId);
                                if (row == nullptr || !IsStoredFreeSizePaper(row->storedValue)) {
                                    WriteName(context, names, charsPerName, index, value.valueId);
                                    return;
                                }
                                if (names == nullptr || charsPerName == 0)
                                    return;
                                const std::span<wchar_t> slot(names + index * charsPerName, charsPerName);
                                std::fill(slot.begin(), slot.end(), L'\0');
                                CopyFreeSizeName(context, row->storedValue, slot);
                            });
}

}  // namespace kelm
