// Rule blocks: their entries, the words of each field, references by number and by name, and the
// rule records of "Exclusive".
#include <doctest/doctest.h>

#include "description_fixture.h"

namespace kelm::test {
namespace {

constexpr const char* kJudges =
    "*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
    "*Judge 2=IsPortrait: KLX_RADIOLIST_1 == IDS_ORIENTATION_PORTRAIT\n";

TEST_CASE("entries take the fields in turn, inner braces only group") {
    const OptionDatabase database = CompileDatabase(
        std::string(kJudges) +
        "*Item 5=PaperRules: { { IDS_PAPERSIZE_A4 Judge2 NULL } { IDS_PAPERSIZE_A3 IsA4 IsPortrait } }\n"
        "*Item 6: { IDS_PAPERSIZE_A4 Judge2 NULL IDS_PAPERSIZE_A3 IsA4 IsPortrait }\n"
        "*Item 7: { IDS_PAPERSIZE_LETTER Judge9 }\n");
    REQUIRE(database.valueRuleLists.size() == 3);
    const std::vector<ValueRule> expected{{Value::IDS_PAPERSIZE_A4, 1, kNone},
                                          {Value::IDS_PAPERSIZE_A3, 0, 1}};
    CHECK(database.valueRuleLists[0] == expected);
    CHECK(database.valueRuleLists[1] == expected);
    CHECK(database.valueRuleLists[2] == std::vector<ValueRule>{{Value::IDS_PAPERSIZE_LETTER, kNone, kNone}});
}

TEST_CASE("actions set items or open pages; their values are numbers, value keywords or the default") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
        "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE: IDList { IDS_PAPERSIZE_A4 IDS_PAPERSIZE_A3 }\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCopies: Numeric\n"
        "*NumericValue: \"3 5 1 999\"\n"
        "*CloseUI\n"
        "*Action 1: { KLX_IDC_PRESET_CHOICE_PAPERSIZE Default KLX_dmCopies Default KLX_IDD_BASIC 0\n"
        "  KLX_RADIOLIST_1 IDS_ORIENTATION_LANDSCAPE KLX_dmCollate 1 NoSuchItem 7 KLX_dmDuplex NoValue }\n");
    REQUIRE(database.actionLists.size() == 1);
    CHECK(database.actionLists[0] ==
          std::vector<Action>{
              {Item::dmPaperSize, ActionTarget::Item, Value::IDS_PAPERSIZE_A3},
              {Item::dmCopies, ActionTarget::Item, 5},
              {Dialog::KLX_IDD_BASIC, ActionTarget::Dialog, 0},
              {Item::dmOrientation, ActionTarget::Item, Value::IDS_ORIENTATION_LANDSCAPE},
              {Item::dmCollate, ActionTarget::Item, 1},
              {0, ActionTarget::Item, 7},
              {Item::dmDuplex, ActionTarget::Item, 0},
          });
}

TEST_CASE("transacts, alert reactions and alerts resolve their references and words") {
    const CompileResult result =
        Compile(std::string(kJudges) +
                "*Transact 3=Fix: { Judge1 Action4 NULL Action4 IsPortrait Action5 }\n"
                "*Action 4=SetLetter: { KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER }\n"
                "*AlertAction 6=OnYes: { IDYESBUTTON Fix KLX_IDD_DIALOG_OPTION NoControl\n"
                "  IDNOBUTTON NULL NoPage NoControl }\n"
                "*Alert 8: { IsA4 KLX_DuplexOnMessage MB_ICONQUESTION MB_YESNO AlertOkApply OnYes\n"
                "  Judge2 NoMessage MB_BOGUS MB_OK AlertLater AlertAction7 }\n");
    const OptionDatabase& database = result.database;
    CHECK(database.transactLists == std::vector<std::vector<Transact>>{{{0, 0}, {kNone, 0}, {1, kNone}}});
    CHECK(database.reactionLists == std::vector<std::vector<AlertReaction>>{{
                                        {Symbol::IDYESBUTTON, 0, Dialog::KLX_IDD_DIALOG_OPTION, 0},
                                        {Symbol::IDNOBUTTON, kNone, 0, 0},
                                    }});
    CHECK(database.alertLists == std::vector<std::vector<Alert>>{{
                                     {0, Symbol::KLX_DuplexOnMessage, 0x20, 4, 2, 0},
                                     {1, 0, 0xffff, 0, 0xffff, kNone},
                                 }});
    CHECK(result.unresolved == std::vector<UnresolvedName>{
                                   {5, "NoControl", NameKind::Control},
                                   {5, "NoPage", NameKind::Page},
                                   {5, "NoControl", NameKind::Control},
                                   {7, "NoMessage", NameKind::Message},
                                   {7, "MB_BOGUS", NameKind::Word},
                                   {7, "AlertLater", NameKind::Word},
                                   {3, "Action5", NameKind::ActionBlock},
                                   {7, "AlertAction7", NameKind::AlertActionBlock},
                               });
}

// A model of its own: the first row of a name counts, controls are found over all pages.
TEST_CASE("names are looked up in the model's tables, the first row of a name counting") {
    static constexpr SymbolNameRow symbols[] = {
        {0, 1, "IDOKBUTTON"}, {5, 100, "OPTION"}, {6, 101, "OPTION"}, {0, 200, "CONTROL"}, {0, 201, "LATER"},
    };
    static constexpr ValueNameRow values[] = {
        {5, 100, 41, ValueNameKind::Option, "VALUE", 9},
        {6, 101, 42, ValueNameKind::Option, "VALUE", 9},
    };
    static constexpr MessageRow messages[] = {{300, 10, "MESSAGE"}};
    static constexpr ControlRecord firstControls[] = {{201, 7, 0, 0, 0, 0, 0, 0, 0, nullptr, 0}};
    static constexpr ControlRecord secondControls[] = {{200, 8, 0, 0, 0, 0, 0, 0, 0, nullptr, 0},
                                                       {201, 9, 0, 0, 0, 0, 0, 0, 0, nullptr, 0}};
    static constexpr PageRecord pages[] = {
        {1001, 400, PageKind::DocumentSheet, "PAGE", 0, firstControls, 1},
        {1002, 401, PageKind::DocumentSheet, "PAGE", 0, secondControls, 2}};
    ModelDescriptor model{};
    model.symbols = symbols;
    model.valueNames = values;
    model.messages = messages;
    model.pages = pages;
    const description::ModelNames names(model);
    CHECK(names.FindSymbol("OPTION")->item == 5);
    CHECK(names.FindValue("VALUE") == 41);
    CHECK(names.FindPage("PAGE") == 1001);
    CHECK(names.FindMessage("MESSAGE") == 300);
    CHECK(names.FindControl("CONTROL") == 8);
    CHECK(names.FindControl("LATER") == 7);
    CHECK_FALSE(names.FindControl("OPTION").has_value());

    const std::string text =
        "*Judge 1: OPTION == VALUE\n"
        "*AlertAction 2: { IDOKBUTTON NULL PAGE CONTROL }\n"
        "*Alert 3: { Judge1 MESSAGE MB_ICONSTOP MB_OK AlertDialog AlertAction2 }\n";
    const std::optional<CompileResult> result =
        CompileDescription(BytesOf(text), SingleByteCodePage(), names);
    REQUIRE(result.has_value());
    CHECK(result->database.conditions[0] == Condition{{CellKind::Item, 5},
                                                      {CellKind::Literal, 41},
                                                      {CellKind::Operator, Op::Equal},
                                                      {CellKind::Operator, Op::End}});
    CHECK(result->database.reactionLists == std::vector<std::vector<AlertReaction>>{{{1, kNone, 1001, 8}}});
    CHECK(result->database.alertLists == std::vector<std::vector<Alert>>{{{0, 300, 0x10, 0, 3, 0}}});
    CHECK(result->unresolved.empty());
}

TEST_CASE("a reference of the wrong kind or with a block prefix but no number is no reference") {
    const CompileResult result =
        Compile(std::string(kJudges) +
                "*Item 2=ItemCheck: { IDS_PAPERSIZE_A4 Action1 ItemCheck }\n"
                "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE NULL NULL ItemCheck }\n");
    REQUIRE(result.database.valueRuleLists.size() == 1);
    CHECK(result.database.valueRuleLists[0] ==
          std::vector<ValueRule>{{Value::IDS_PAPERSIZE_A4, kNone, kNone}});
    REQUIRE(result.database.rules.size() == 1);
    CHECK(result.database.rules[0].valueRules == kNone);
}

TEST_CASE("a Judge or block whose number its keyword has given before is refused with the holder's line") {
    const CompileResult result = Compile(
        std::string(kJudges) +
        "*Action 1=SetLetter: { KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER }\n"
        "*Transact 1: { Judge1 Action1 }\n"
        "*Judge 1=IsA3: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A3\n"
        "*Action 65537: { KLX_dmCopies 1 }\n"
        "*Transact 2: { IsA3 SetLetter }\n"
        "*Item 3: { IDS_PAPERSIZE_A4 IsA4 }\n"
        "*Item 3=LaterRules: { IDS_PAPERSIZE_A3 IsA4 }\n"
        "*Judge 4: KLX_dmCopies ==\n"
        "*Judge 4=Copied: KLX_dmCopies == 1\n"
        "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE Copied NULL LaterRules NULL Transact1 Transact2 }\n");
    // A Judge and an Action of one number are told apart by the reference's kind.
    CHECK(result.skipped == std::vector<SkippedStatement>{{5, "Judge", SkipReason::NumberTaken, 1},
                                                          {6, "Action", SkipReason::NumberTaken, 3},
                                                          {9, "Item", SkipReason::NumberTaken, 8},
                                                          {10, "Judge", SkipReason::Refused}});
    CHECK(result.unresolved ==
          std::vector<UnresolvedName>{{7, "IsA3", NameKind::Judge}, {12, "LaterRules", NameKind::ItemBlock}});
    const OptionDatabase& database = result.database;
    CHECK(database.conditions.size() == 3);
    CHECK(database.actionLists == std::vector<std::vector<Action>>{{{Item::dmPaperSize, ActionTarget::Item,
                                                                     Value::IDS_PAPERSIZE_LETTER}}});
    CHECK(database.transactLists == std::vector<std::vector<Transact>>{{{0, 0}}, {{kNone, 0}}});
    CHECK(database.valueRuleLists ==
          std::vector<std::vector<ValueRule>>{{{Value::IDS_PAPERSIZE_A4, 0, kNone}}});
    REQUIRE(database.rules.size() == 1);
    CHECK(database.rules[0] ==
          RuleRecord{Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 2, kNone, kNone, kNone, 0, 1});
}

TEST_CASE("rule records of all Exclusive statements form one list; a block needs its number and brace") {
    const CompileResult result =
        Compile(std::string(kJudges) +
                "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE IsA4 Judge2 Item3 Alert4 Transact5 Transact6\n"
                "  KLX_RADIOLIST_1 NULL IsPortrait }\n"
                "*Exclusive: { { KLX_dmCopies } }\n"
                "*Exclusive: { NoSuchOption Judge1 }\n"
                "*Exclusive: KLX_dmCollate IsPortrait\n"
                "*Item 3: { IDS_PAPERSIZE_A4 IsA4 }\n"
                "*Alert 4: { IsA4 KLX_DuplexOnMessage MB_ICONSTOP MB_OK AlertAtOnce NULL }\n"
                "*Transact 5: { NULL Action1 }\n"
                "*Transact 6: { }\n"
                "*Action 1: { KLX_dmCopies 1 }\n"
                "*Item 0: { IDS_PAPERSIZE_A4 IsA4 }\n"
                "*Action 2: KLX_dmCopies 1\n");
    const OptionDatabase& database = result.database;
    CHECK(database.rules == std::vector<RuleRecord>{
                                {Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 0, 1, 0, 0, 0, kNone},
                                {Symbol::KLX_RADIOLIST_1, kNone, 1, kNone, kNone, kNone, kNone},
                                {Symbol::KLX_dmCopies, kNone, kNone, kNone, kNone, kNone, kNone},
                                {0, 0, kNone, kNone, kNone, kNone, kNone},
                                {Symbol::KLX_dmCollate, 1, kNone, kNone, kNone, kNone, kNone},
                            });
    CHECK(database.transactLists.size() == 2);
    CHECK(database.transactLists[1].empty());
    CHECK(database.valueRuleLists.size() == 1);
    CHECK(database.actionLists.size() == 1);
    // An unclosed Exclusive is refused but keeps the records it read; an unclosed block adds none.
    CHECK(result.skipped == std::vector<SkippedStatement>{{7, "Exclusive", SkipReason::Refused},
                                                          {13, "Item", SkipReason::Refused},
                                                          {14, "Action", SkipReason::Refused}});
}

}  // namespace
}  // namespace kelm::test
