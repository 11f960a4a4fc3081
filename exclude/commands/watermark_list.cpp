// The lines of one stored watermark, as the description's options write them.
#include <array>

#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

// Which watermarks a row applies to: the kind flag of the list, or both.
namespace WatermarkKind {
enum : std::uint32_t { Text = 0, Image = 1, Both = 16 };
}

// The value type of a row that writes a pair of WatermarkPairTable, beside CommandValueType.
constexpr std::uint32_t kFixedPairValue = 256;

struct WatermarkRow {
    std::uint32_t appliesTo;
    std::uint32_t skip;  // rows passed over after this one, unless it is a page
                         // range that is on
    std::uint32_t valueType;
    std::uint32_t itemOrPair;  // item id, or for FixedPair the index of the pair's name
};

constexpr std::array<const char*, 2> kWatermarkPairTable = {"WMKORDER", "PAPER"};

constexpr std::array<WatermarkRow, 18> kWatermarkCommandTable = {{
    {WatermarkKind::Text, 0, CommandValueType::Text, Item::wdmWmChar},
    {WatermarkKind::Image, 0, CommandValueType::Text, Item::wdmWmImage},
    {WatermarkKind::Both, 2, CommandValueType::TwoState, Item::wdmWmPage},
    {WatermarkKind::Both, 0, CommandValueType::Number, Item::wdmWmStartPage},
    {WatermarkKind::Both, 0, CommandValueType::Number, Item::wdmWmEndPage},
    {WatermarkKind::Both, 0, kFixedPairValue, 0},
    {WatermarkKind::Both, 0, CommandValueType::Keyword, Item::wdmWmPosi},
    {WatermarkKind::Both, 0, CommandValueType::TwoState, Item::wdmWmOpaque},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmDensity},
    {WatermarkKind::Image, 0, CommandValueType::Number, Item::wdmWmFontScale},
    {WatermarkKind::Text, 0, CommandValueType::Keyword, Item::wdmWmEffect},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmAngle},
    {WatermarkKind::Text, 0, CommandValueType::Text, Item::wdmWmFontName},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmFontPoint},
    {WatermarkKind::Text, 0, CommandValueType::Keyword, Item::wdmWmFontStyle},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmColorR},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmColorG},
    {WatermarkKind::Text, 0, CommandValueType::Number, Item::wdmWmColorB},
}};

constexpr char kQuote = '"';

// Writes the row's line; false when the row gives none. String values bring their own quotes, so the quote
// that ends the command's prefix and the one that starts its suffix are left out.
bool AppendWatermarkRow(std::string& block, const PrinterContext& context, const WatermarkRow& row) {
    if (row.valueType == kFixedPairValue) {
        AppendSetLine(block, kWatermarkPairTable[row.itemOrPair], kWatermarkPairTable[row.itemOrPair + 1]);
        return true;
    }
    const ItemId item = static_cast<ItemId>(row.itemOrPair);
    const OptionNode* option = FindCommandOption(context, item, 0);
    if (option == nullptr || context.options == nullptr || option->command < 0 ||
        static_cast<std::size_t>(option->command) >= context.options->commands.size()) {
        return false;
    }
    const std::optional<std::string> text =
        FormatOptionValue(context, *option, row.valueType, GetItemValueId(context, item));
    if (!text || text->empty()) {
        return false;
    }
    const OptionCommand& command = context.options->commands[static_cast<std::size_t>(option->command)];
    std::string_view prefix = command.prefix;
    std::string_view suffix = command.suffix;
    if (prefix.ends_with(kQuote)) {
        prefix.remove_suffix(1);
    }
    if (suffix.starts_with(kQuote)) {
        suffix.remove_prefix(1);
    }
    block.append(prefix).append(*text).append(suffix);
    return true;
}

}  // namespace

void BuildWatermarkList(std::string& block, PrinterContext& context, std::uint32_t kind) {
    const std::size_t start = block.size();
    for (std::size_t index = 0; index < kWatermarkCommandTable.size(); ++index) {
        const WatermarkRow& row = kWatermarkCommandTable[index];
        if (row.appliesTo != kind && row.appliesTo != WatermarkKind::Both) {
            continue;
        }
        if (!AppendWatermarkRow(block, context, row) || row.skip == 0) {
            continue;
        }
        const bool pageRangeOn =
            row.itemOrPair == Item::wdmWmPage && GetItemValue(context, Item::wdmWmPage) != 0;
        if (!pageRangeOn) {
            index += row.skip;
        }
    }
    if (block.size() != start) {
        block.push_back('\0');
    }
}

}  // namespace kelm
