// A database written to a block and read back is what the block keeps of it; writing that again
// gives the same bytes.
#include <functional>
#include <string>

#include "block_fixture.h"
#include "kelm/model_ids.h"
#include "model/cache/database_block.h"

namespace kelm {
namespace {

using test::Reachable;

void CheckRoundTrip(const OptionDatabase& database) {
    const std::vector<std::uint8_t> block = WriteDatabaseBlock(database);
    REQUIRE(block.size() > cache::kHeaderSize);
    const std::optional<OptionDatabase> read = ReadDatabaseBlock(block);
    REQUIRE(read.has_value());
    CHECK(*read == Reachable(database));
    // The reader's form is kept as it is: written again, it reads back the same.
    CHECK(ReadDatabaseBlock(WriteDatabaseBlock(*read)) == read);
}

TEST_CASE("A compiled description comes back whole, but for what nothing reaches") {
    std::optional<CompileResult> compiled =
        CompileDescription(test::BytesOf(test::kFullDescription), SingleByteCodePage());
    REQUIRE(compiled.has_value());
    CHECK(compiled->skipped.empty());
    const OptionDatabase& database = compiled->database;
    CheckRoundTrip(database);

    const OptionDatabase kept = Reachable(database);
    CHECK(kept.options == database.options);
    CHECK(kept.values == database.values);
    CHECK(kept.conditions.size() == database.conditions.size() - 1);          // Judge 3
    CHECK(kept.valueRuleLists.size() == database.valueRuleLists.size() - 1);  // Item 2
    REQUIRE(kept.commandStrings.size() == 2);                                 // not CommandString 3
    CHECK(kept.commandStrings[1] == std::string("@PJL JOB\0NAME\r\n", 15));
    CHECK(kept.templateLists.size() == database.templateLists.size());
    CHECK(kept.rules.size() == database.rules.size());
}

OptionDatabase EmptyDatabase() {
    OptionDatabase database;
    database.fileVersion = u"4.88";
    database.itemSlots.assign(kItemSlotCount, kNone);
    return database;
}

ListValue ValueOf(std::uint16_t valueId, std::string command = {}) {
    ListValue value;
    value.valueId = valueId;
    value.command = std::move(command);
    return value;
}

OptionNode Node(SymbolId symbol, std::uint16_t type, std::int32_t values, std::uint16_t variant = 0) {
    OptionNode node;
    node.symbol = symbol;
    node.variant = variant;
    node.type = type;
    node.values = values;
    return node;
}

TEST_CASE("What the block cannot hold is dropped the way the reader gives it back") {
    const std::function<void(OptionDatabase&)> cases[] = {
        [](OptionDatabase& db) {  // texts end at their first NUL; command strings carry their size
            db.fileVersion = std::u16string(u"4.88\0x", 6);
            db.resourceLibraryName = std::u16string(u"lib\0tail", 8);
            db.values.push_back(BooleanValue{1, std::string("on\0x", 4), ""});
            db.options.push_back(Node(Symbol::KLX_dmCollate, UiType::Boolean, 0));
            db.commands.push_back({std::string("pre\0", 4), "suf"});
            db.options.back().command = 0;
            db.commandStrings = {std::string("\0\0", 2), "plain"};
            db.templateLists.push_back({kNone, {{TemplateItemType::Text, 0, 0, 0, kNone}}, {}});
            db.templates[TemplateSlot::JobEnd] = 0;
            db.deviceFonts = {{7, std::string("Font\0x", 6)}, {8, ""}};
        },
        [](OptionDatabase& db) {  // empty lists and value data of another kind are none
            db.values.push_back(std::vector<ListValue>{});
            db.values.push_back(std::vector<ListValue>{ValueOf(Value::IDS_PAPERSIZE_A4)});
            // Variants and Identity options stand at the front of a packed option list.
            db.options.push_back(Node(Symbol::KLX_dmCopies, UiType::Numeric | UiType::Identity, 1, 5));
            db.options.push_back(Node(Symbol::KLX_RADIOLIST_1, UiType::PickOne, 0));
            db.options.push_back(Node(Symbol::KLX_dmCopies, UiType::Numeric, 1));
            db.conditions.push_back({{CellKind::Literal, 1}, {CellKind::Operator, Op::End}});
            db.valueRuleLists.push_back({});
            db.transactLists.push_back({{0, kNone}});
            db.rules.push_back({Symbol::KLX_dmCopies, 0, kNone, 0, kNone, 0, kNone});
        },
        [](OptionDatabase& db) {  // a plain list keeps no paper, tray or font fields
            ListValue value = ValueOf(Value::IDS_PAPERSIZE_A4, "a4");
            value.paperWidth = 2100;
            value.papers = {Value::IDS_PAPERSIZE_A3};
            value.fontPairs = {{"Arial", "Helvetica"}};
            db.values.push_back(std::vector<ListValue>{value, ValueOf(Value::IDS_PAPERSIZE_A3)});
            db.options.push_back(Node(Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, UiType::PickMany, 0));
            db.values.push_back(std::vector<ListValue>{ValueOf(Value::IDS_SOURCE_TRAY1)});
            db.options.push_back(Node(Symbol::KLX_dmDefaultSource, UiType::PickSlot, 1));
            db.values.push_back(std::vector<ListValue>{ValueOf(Value::IDS_TTOPTION_BITMAP)});
            db.options.push_back(Node(Symbol::KLX_dmTTOption, UiType::FontTbl, 2));
        },
        [](OptionDatabase& db) {  // references out of range are none
            OptionNode node = Node(Symbol::KLX_dmCopies, UiType::Numeric, 9);
            node.item = Item::dmDeviceName;
            node.command = 4;
            node.rule = 3;
            db.options.push_back(node);
            db.itemSlots[0] = 0;
            db.itemSlots[1] = 12;
            db.templates[TemplateSlot::PageStart] = 2;
        },
        [](OptionDatabase& db) {  // a template list linked twice is written once
            db.templateLists.push_back({kNone,
                                        {{TemplateItemType::Group, 0, 0, kNone, 1},
                                         {TemplateItemType::DeviceFonts, 0, 0, kNone, kNone},
                                         {TemplateItemType::Group, 0, 0, kNone, 1}},
                                        {}});
            db.templateLists.push_back(
                {kNone, {{TemplateItemType::OptionCommand, Symbol::KLX_dmCopies, -2, kNone, kNone}}, {}});
            db.templates[TemplateSlot::JobStart] = 0;
            db.templates[TemplateSlot::PageEnd] = 1;
        },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CAPTURE(i);
        OptionDatabase database = EmptyDatabase();
        cases[i](database);
        CheckRoundTrip(database);
    }

    SUBCASE("the reader's form of the first cases, spelt out") {
        OptionDatabase database = EmptyDatabase();
        cases[0](database);
        const std::optional<OptionDatabase> read = ReadDatabaseBlock(WriteDatabaseBlock(database));
        REQUIRE(read.has_value());
        CHECK(read->fileVersion == u"4.88");
        CHECK(read->resourceLibraryName == u"lib");
        CHECK(read->commands[0].prefix == "pre");
        CHECK(std::get<BooleanValue>(read->values[0]).commandTrue == "on");
        CHECK(read->commandStrings == std::vector<std::string>{std::string("\0\0", 2)});
        CHECK(read->deviceFonts[0].name == "Font");

        database = EmptyDatabase();
        cases[1](database);
        const std::optional<OptionDatabase> lists = ReadDatabaseBlock(WriteDatabaseBlock(database));
        REQUIRE(lists.has_value());
        CHECK(lists->values.empty());
        CHECK(lists->options[1].values == kNone);
        CHECK(lists->rules[0].valueRules == kNone);
        CHECK(lists->rules[0].actions == 0);
    }
}

TEST_CASE("A template list nested in itself is written without the link back") {
    OptionDatabase database = EmptyDatabase();
    database.templateLists.push_back({kNone, {{TemplateItemType::Group, 0, 0, kNone, 0}}, {}});
    database.templates[TemplateSlot::DocReset] = 0;
    const std::optional<OptionDatabase> read = ReadDatabaseBlock(WriteDatabaseBlock(database));
    REQUIRE(read.has_value());
    REQUIRE(read->templateLists.size() == 1);
    CHECK(read->templateLists[0].whenTrue[0].type == TemplateItemType::Group);
    CHECK(read->templateLists[0].whenTrue[0].group == kNone);
}

}  // namespace
}  // namespace kelm
