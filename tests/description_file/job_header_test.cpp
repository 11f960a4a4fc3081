// The job header of the shipped description: every option it writes exists, it carries every job
// setting of the printer language with that language's keywords, and the options that the
// interface library formats frame their PJL lines.
#include <doctest/doctest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kelm/model_ids.h"
#include "model/commands/command_table.h"
#include "shipped_description.h"

namespace kelm::test {
namespace {

// The items of a template list and of the lists nested in it, groups left out.
void CollectTemplateItems(const OptionDatabase& database, std::int32_t list,
                          std::vector<TemplateItem>& items) {
    // kNone marks an absent list and is no index into templateLists, so this test has to come
    // before the lookup.
    if (list == kNone)
        return;
    const TemplateList& templateList = database.templateLists[list];
    // Both sides are collected whatever the list's condition says, so the result is what a header
    // could write under any settings, not what one header does write. An item that stands on both
    // sides is collected twice.
    for (const auto* side : {&templateList.whenTrue, &templateList.whenFalse}) {
        for (const TemplateItem& item : *side) {
            if (item.type == TemplateItemType::Group) {
                // A group names another list by index, and the items of that list land where the
                // group stood. The recursion relies on groups not nesting in a circle.
                CollectTemplateItems(database, item.group, items);
            } else {
                items.push_back(item);
            }
        }
    }
}

// The items of one type that the job start and page start templates can write, as copies. An item
// used by both templates appears twice.
std::vector<TemplateItem> HeaderItems(const OptionDatabase& database, std::uint16_t type) {
    std::vector<TemplateItem> items;
    for (const std::size_t slot : {TemplateSlot::JobStart, TemplateSlot::PageStart})
        CollectTemplateItems(database, database.templates[slot], items);
    std::erase_if(items, [&](const TemplateItem& item) { return item.type != type; });
    return items;
}

TEST_CASE("every option the job header writes is declared, so that no header fails") {
    const OptionDatabase& database = Database();
    // An absent template yields no items, and the loop below would then pass without checking
    // anything, so both templates are required first.
    REQUIRE(database.templates[TemplateSlot::JobStart] != kNone);
    REQUIRE(database.templates[TemplateSlot::PageStart] != kNone);
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::OptionCommand)) {
        CAPTURE(item.symbol);
        // Symbol and variant must match together: a declared option with the same symbol but
        // another variant does not count.
        CHECK(std::ranges::any_of(database.options, [&](const OptionNode& option) {
            return option.symbol == item.symbol && option.variant == static_cast<std::uint16_t>(item.variant);
        }));
    }
}

// "@PJL SET NAME = VALUE \r\n" split into its name and value; the value may be empty (an
// option's prefix).
struct PjlLine {
    // Both views point into the parsed text, so a PjlLine must not outlive it. The tests parse
    // strings of the database, which stays alive in a static.
    std::string_view name;
    std::string_view value;
};
// For "@PJL SET COPIES = " the start is cut off, " = " is found at 6 in "COPIES = ", and the
// result is the name COPIES with an empty value. With "2 \r\n" after it the value is "2". Text
// without the start or the equals sign gives nullopt.
std::optional<PjlLine> ParsePjlLine(std::string_view text) {
    constexpr std::string_view kStart = "@PJL SET ";
    constexpr std::string_view kEquals = " = ";
    constexpr std::string_view kEnd = " \r\n";
    if (!text.starts_with(kStart))
        return std::nullopt;
    text.remove_prefix(kStart.size());
    const std::size_t equals = text.find(kEquals);
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view value = text.substr(equals + kEquals.size());
    // The line end is optional because an option's prefix stops before the value and leaves the
    // ending to the suffix.
    if (value.ends_with(kEnd))
        value.remove_suffix(kEnd.size());
    return PjlLine{text.substr(0, equals), value};
}

// Null means that the table has no such name. The test below accepts that for an option's line but
// not for a literal line.
const CommandEntry* FindCommandByName(std::string_view name) {
    for (const CommandEntry& entry : GetCommandTable()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

bool IsKeywordOf(const CommandEntry& entry, std::string_view keyword) {
    return std::ranges::any_of(entry.values,
                               [&](const CommandValue& value) { return value.keyword == keyword; });
}

// The texts that an option writes as values of its line.
std::vector<std::string> ValueTexts(const OptionDatabase& database, const OptionNode& option) {
    std::vector<std::string> texts;
    if (option.values == kNone)
        return texts;
    const ValueData& data = database.values[option.values];
    if (const auto* list = std::get_if<std::vector<ListValue>>(&data)) {
        for (const ListValue& value : *list) {
            if (!value.command.empty())
                texts.push_back(value.command);
        }
    } else if (const auto* flag = std::get_if<BooleanValue>(&data)) {
        // A flag gives both its texts even if one is empty, while empty texts of a list are left
        // out. Any other kind of value data leaves the result empty, so no keyword is checked for
        // it.
        texts = {flag->commandTrue, flag->commandFalse};
    }
    return texts;
}

TEST_CASE("the job header writes every job setting of the printer language, with its keywords") {
    const OptionDatabase& database = Database();
    // Names from the options' prefixes and from the literal lines gather here, and the last loop
    // looks for every job setting among them.
    std::vector<std::string_view> written;
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::OptionCommand)) {
        const auto option = std::ranges::find(database.options, item.symbol, &OptionNode::symbol);
        REQUIRE(option != database.options.end());
        if (option->command == kNone)
            continue;
        const std::optional<PjlLine> line = ParsePjlLine(database.commands[option->command].prefix);
        REQUIRE(line.has_value());
        written.push_back(line->name);
        const CommandEntry* entry = FindCommandByName(line->name);
        if (!entry || !(entry->kind & CommandKind::Enumerated))
            continue;
        CAPTURE(line->name);
        for (const std::string& text : ValueTexts(database, *option)) {
            CAPTURE(text);
            CHECK(IsKeywordOf(*entry, text));
        }
    }
    // Every literal line is reached, through whichever Else or ElseIf it stands in.
    std::vector<std::int32_t> texts;
    for (const TemplateItem& item : HeaderItems(database, TemplateItemType::Text))
        texts.push_back(item.text);
    // A text item holds an index into commandStrings. Once every index is found among the items,
    // the next loop may count every string as a line that the header can write.
    for (std::size_t i = 0; i < database.commandStrings.size(); ++i)
        CHECK(std::ranges::find(texts, static_cast<std::int32_t>(i)) != texts.end());
    for (const std::string& text : database.commandStrings) {
        const std::optional<PjlLine> line = ParsePjlLine(text);
        REQUIRE(line.has_value());
        written.push_back(line->name);
        const CommandEntry* entry = FindCommandByName(line->name);
        REQUIRE(entry != nullptr);
        CAPTURE(text);
        // FORCEFEED has no value table; its writer knows its keywords.
        if (entry->kind & CommandKind::Enumerated)
            CHECK(IsKeywordOf(*entry, line->value));
    }
    // The comparison now runs from the table to the header. Names that the header writes beyond
    // the job settings do no harm here.
    for (const CommandEntry& entry : GetCommandTable()) {
        if (!(entry.category & CommandCategory::JobSettings))
            continue;
        CAPTURE(entry.name);
        CHECK(std::ranges::find(written, std::string_view(entry.name)) != written.end());
    }
}

TEST_CASE("the commands that the interface library formats through the description frame PJL lines") {
    struct Expected {
        ItemId item;
        std::string_view prefix;
        std::string_view suffix;
    };
    // The frame goes around the formatted value: 2 copies become "@PJL SET COPIES = 2 \r\n", where
    // the space before the line end comes from the suffix. The last letters of the scales do not
    // correspond: kdmScaleV belongs to PAPERSCALEH and kdmScaleH to PAPERSCALEW.
    constexpr Expected kExpected[] = {
        {Item::dmCopies, "@PJL SET COPIES = ", " \r\n"},
        {Item::kdmScaleV, "@PJL SET PAPERSCALEH = ", " \r\n"},
        {Item::kdmScaleH, "@PJL SET PAPERSCALEW = ", " \r\n"},
        {Item::kdmMarginOdd, "@PJL SET MARGINODD = ", " \r\n"},
        {Item::kdmMarginEven, "@PJL SET MARGINEVEN = ", " \r\n"},
        {Item::kdmPrinterMemory, "@PJL SET MEMORYSIZE = ", " \r\n"},
        {Item::kdmLogCode, "@PJL SET USERCODE = ", " \r\n"},
        // The stamp list: texts come with their own quotes, which the list drops from the frame.
        {Item::wdmWmChar, "@PJL SET WMKCHAR = \"", "\" \r\n"},
        {Item::wdmWmPage, "@PJL SET WMKPAGERANGE = ", " \r\n"},
        {Item::wdmWmStartPage, "@PJL SET WMKSTARTPAGE = ", " \r\n"},
        {Item::wdmWmPosi, "@PJL SET WMKPOSITION = ", " \r\n"},
        {Item::wdmWmFontName, "@PJL SET WMKFONTNAME = \"", "\" \r\n"},
        {Item::wdmWmColorB, "@PJL SET WMKCOLORB = ", " \r\n"},
    };
    const OptionDatabase& database = Database();
    for (const Expected& row : kExpected) {
        CAPTURE(row.item);
        const OptionNode* option = FindOptionNode(database, row.item);
        REQUIRE(option != nullptr);
        REQUIRE(option->command != kNone);
        CHECK(database.commands[option->command].prefix == row.prefix);
        CHECK(database.commands[option->command].suffix == row.suffix);
    }
}

}  // namespace
}  // namespace kelm::test
