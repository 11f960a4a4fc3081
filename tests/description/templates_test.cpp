// Job-header templates: command strings, the five template lists and their conditional groups.
#include <string>

#include <doctest/doctest.h>

#include "description_fixture.h"

namespace kelm::test {
namespace {

TemplateItem OptionItem(SymbolId symbol, std::int16_t variant = 0) {
    TemplateItem item;
    item.type = TemplateItemType::OptionCommand;
    item.symbol = symbol;
    item.variant = variant;
    return item;
}

TemplateItem TextItem(std::int32_t text) {
    TemplateItem item;
    item.type = TemplateItemType::Text;
    item.text = text;
    return item;
}

TemplateItem GroupItem(std::int32_t group) {
    TemplateItem item;
    item.type = TemplateItemType::Group;
    item.group = group;
    return item;
}

TemplateItem FontItem() {
    TemplateItem item;
    item.type = TemplateItemType::DeviceFonts;
    return item;
}

TemplateList ListOfItems(std::int32_t condition, std::vector<TemplateItem> whenTrue,
                         std::vector<TemplateItem> whenFalse = {}) {
    TemplateList list;
    list.condition = condition;
    list.whenTrue = std::move(whenTrue);
    list.whenFalse = std::move(whenFalse);
    return list;
}

TEST_CASE("a template holds option commands, command strings and the device fonts") {
    const CompileResult result = Compile(
        "*CommandString 1: \"<1B>%%-12345X@PJL<0D0A>\"\n"
        "*CommandString 2: \"@PJL JOB<00>\"\n"
        "*CommandString 1: \"second one\"\n"
        "*CommandString 0=Unnamed: \"zero\"\n"
        "*CommandString 3: no text\n"
        "*CommandGroup: PageStart { Type: FontType }\n"
        "*CommandGroup: JobStart {\n"
        "    Type: StringType 1\n"
        "    Type : GroupType *KLX_dmCopies 2\n"
        "    Type: GroupType KLX_NoSuchOption 5 Type: StringType 2\n"
        "    Type: StringType String2\n"
        "    Type: StringType 9\n"
        "    Type: GroupType KLX_RADIOLIST_1\n"
        "    Type: StringType}\n"
        "*CommandGroup: Sometime { Type: FontType }\n");
    const OptionDatabase& database = result.database;
    CHECK(database.commandStrings == std::vector<std::string>{"\x1b%-12345X@PJL\r\n",
                                                              std::string("@PJL JOB\0", 9), "second one",
                                                              "zero"});
    REQUIRE(database.templates[TemplateSlot::PageStart] != kNone);
    CHECK(database.templateLists[database.templates[TemplateSlot::PageStart]] ==
          ListOfItems(kNone, {FontItem()}));
    REQUIRE(database.templates[TemplateSlot::JobStart] != kNone);
    CHECK(database.templateLists[database.templates[TemplateSlot::JobStart]] ==
          ListOfItems(kNone, {TextItem(0), OptionItem(Symbol::KLX_dmCopies, 2), TextItem(1), TextItem(kNone),
                              OptionItem(Symbol::KLX_RADIOLIST_1)}));
    CHECK(database.templates[TemplateSlot::JobEnd] == kNone);
    CHECK(result.unresolved == std::vector<UnresolvedName>{
                                   {7, "KLX_NoSuchOption", NameKind::Symbol},
                                   {15, "Sometime", NameKind::Word},
                                   {7, "CommandString9", NameKind::CommandString},
                               });
}

TEST_CASE("conditional groups take Else or ElseIf alternatives") {
    const CompileResult result = Compile(
        "*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
        "*Judge 2: KLX_RADIOLIST_1 == IDS_ORIENTATION_PORTRAIT\n"
        "*CommandString 1: \"a4\"\n"
        "*CommandString 2: \"other\"\n"
        "*CommandGroup: PageEnd {\n"
        "  Command: IsA4 { Type: StringType 1 } Else { Type: StringType 2 }\n"
        "  Command: Judge2 { Type: FontType } ElseIf: Judge1 { Type: StringType 1 }\n"
        "  Type: StringType 2\n"
        "  Command: Judge3 {Type: FontType}Else{Type: StringType 2}\n"
        "  Command: Judge1 { }\n"
        "}\n"
        "*CommandGroup: JobEnd { Type: FontType }\n"
        "*CommandGroup: JobEnd { Command: NULL { } }\n");
    const OptionDatabase& database = result.database;
    REQUIRE(database.templates[TemplateSlot::PageEnd] == 0);
    // Each list stands before the lists nested in it.
    CHECK(database.templateLists ==
          std::vector<TemplateList>{
              ListOfItems(kNone, {GroupItem(1), GroupItem(2), TextItem(1), GroupItem(4)}),
              ListOfItems(0, {TextItem(0)}, {TextItem(1)}),
              ListOfItems(1, {FontItem()}, {GroupItem(3)}),
              ListOfItems(0, {TextItem(0)}),
              ListOfItems(kNone, {FontItem()}, {TextItem(1)}),
          });
    CHECK(database.templates[TemplateSlot::JobEnd] == kNone);
    CHECK(result.unresolved == std::vector<UnresolvedName>{{5, "Judge3", NameKind::Judge}});

    // Without a condition there is no alternative: "Else" ends the enclosing list.
    const OptionDatabase unconditional = CompileDatabase(
        "*CommandString 1: \"one\"\n"
        "*CommandGroup: DocReset { Command: NULL { Type: StringType 1 } Else { Type: FontType } Type: "
        "FontType }\n");
    CHECK(unconditional.templateLists ==
          std::vector<TemplateList>{ListOfItems(kNone, {GroupItem(1)}), ListOfItems(kNone, {TextItem(0)})});
}

TEST_CASE("groups nested too deep refuse the statement") {
    const auto nested = [](int depth) {
        std::string text = "*CommandGroup: DocReset { Type: FontType }\n*CommandGroup: DocReset ";
        for (int i = 1; i < depth; ++i)
            text += "{ Command: NULL ";
        text += "{ Type: FontType " + std::string(depth, '}') + "\n";
        return text;
    };
    const OptionDatabase accepted = CompileDatabase(nested(64));
    CHECK(accepted.templateLists.size() == 64);
    const CompileResult refused = Compile(nested(65));
    CHECK(refused.database.templateLists.size() == 1);
    CHECK(refused.skipped == std::vector<SkippedStatement>{{2, "CommandGroup", SkipReason::Refused}});
}

}  // namespace
}  // namespace kelm::test
