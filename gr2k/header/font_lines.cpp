#include <algorithm>
#include <string_view>

#include "header/option_lookup.h"
#include "header/template_output.h"
#include "header/value_emitters.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::rendering {
namespace {

// A device-font row with this id is left out of the line.
constexpr std::uint16_t kSkippedFontId = 0xffff;
constexpr std::uint32_t kFontIdMask = 0xffff;

std::wstring_view NameOf(const std::array<wchar_t, kFontNameChars>& name) {
    return {name.data(), static_cast<std::size_t>(std::ranges::find(name, L'\0') - name.begin())};
}

std::string FontName(const std::array<wchar_t, kFontNameChars>& name) {
    return SettingText(NameOf(name), kFontNameChars);
}

// The first `count` rows, at most the table.
template <class Row>
std::span<const Row> CountedRows(const PrinterContext& context, ItemId countItem,
                                 const std::vector<Row>& rows) {
    const auto count = static_cast<std::int32_t>(GetItemValue(context, countItem));
    if (count <= 0)
        return {};
    return std::span(rows).first(std::min(rows.size(), static_cast<std::size_t>(count)));
}

// `name = "entry/entry/..."`: the separator after the last entry becomes the closing quote.
void AppendListLine(std::string_view name, std::string_view entries, std::string& output) {
    output += "@PJL SET ";
    output += name;
    output += " = \"";
    output += entries.substr(0, entries.empty() ? 0 : entries.size() - 1);
    output += "\" \r\n";
}

}  // namespace

void EmitDeviceFontIdLine(const PrinterContext& context, std::string& output) {
    const auto rows = CountedRows(context, Item::kdmDeviceFontNum, context.fonts.deviceFonts);
    if (rows.empty())
        return;
    std::string entries;
    for (const DeviceFontRow& row : rows) {
        const std::uint32_t id = row.fontId & kFontIdMask;
        if (id == kSkippedFontId)
            continue;
        entries += std::to_string(id) + "+" + FontName(row.name) + "/";
    }
    AppendListLine("DEVFONTID", entries, output);
}

void EmitFontSubstitutionLine(const PrinterContext& context, const OptionValue& item, std::string& output) {
    const ListValue* value = FindListValue(context, *item.option, item.value);
    if (value == nullptr || value->fontPairs.empty())
        return;
    const auto rows = CountedRows(context, Item::kdmFontTableNum, context.fonts.substitution);
    if (rows.empty())
        return;
    std::string entries;
    for (const FontSubstitutionRow& row : rows)
        entries += FontName(row.faceName) + "+" + FontName(row.deviceFont) + "/";
    AppendListLine("SUBFONTTABLE", entries, output);
}

}  // namespace kelm::rendering
