#include "model/options/font_lists.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <variant>

#include "kelm/option_database.h"
#include "model/options/database_records.h"
#include "platform/text.h"

namespace kelm {
namespace {

std::vector<DeviceFontRow> BuildRows(std::span<const DescriptionFont> fonts) {
    std::vector<DeviceFontRow> rows(fonts.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        rows[i].fontId = fonts[i].id;
        AnsiToWide(rows[i].name, fonts[i].name);
    }
    return rows;
}

const ListValue* FirstValueWithPairs(const OptionDatabase& database, const OptionNode& node) {
    const ValueData* data = RecordAt(database.values, node.values);
    const auto* list = data ? std::get_if<std::vector<ListValue>>(data) : nullptr;
    if (!list)
        return nullptr;
    auto found = std::ranges::find_if(*list, [](const ListValue& value) { return !value.fontPairs.empty(); });
    return found == list->end() ? nullptr : &*found;
}

}  // namespace

std::vector<DeviceFontRow> BuildDeviceFontList(const PrinterContext& context) {
    return context.options ? BuildRows(context.options->deviceFonts) : std::vector<DeviceFontRow>();
}

std::vector<DeviceFontRow> BuildOptionFontList(const PrinterContext& context) {
    return context.options ? BuildRows(context.options->cartridgeFonts) : std::vector<DeviceFontRow>();
}

std::vector<FontSubstitutionRow> BuildFontTable(const PrinterContext& context) {
    if (!context.options)
        return {};
    const auto& options = context.options->options;
    auto fontTable = std::ranges::find(options, std::uint16_t{UiType::FontTbl}, &OptionNode::type);
    const ListValue* value =
        fontTable == options.end() ? nullptr : FirstValueWithPairs(*context.options, *fontTable);
    if (!value)
        return {};
    std::vector<FontSubstitutionRow> rows(value->fontPairs.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AnsiToWide(rows[i].faceName, value->fontPairs[i].faceName);
        AnsiToWide(rows[i].deviceFont, value->fontPairs[i].deviceFont);
    }
    return rows;
}

}  // namespace kelm
