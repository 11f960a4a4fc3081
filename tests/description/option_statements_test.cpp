// Declaring options: types, variants and mirrors, values, defaults, numeric and string formats,
// commands and the description's names.
#include <algorithm>

#include <doctest/doctest.h>

#include "description_fixture.h"

namespace kelm::test {
namespace {

// Lines are counted from 1 within the text. The first block lacks the star and the second names an
// unknown symbol, so neither opens an option, and the statements inside them have nothing to apply
// to.
TEST_CASE("an option needs a star and a known symbol name; without it its block has no option") {
    const CompileResult result = Compile(
        "*OpenUI KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_NoSuchOption: PickOne\n"
        "*NumericValue: 1 \"2\"\n"
        "*CloseUI\n");
    CHECK(result.database.options.empty());
    CHECK(result.skipped == std::vector<SkippedStatement>{
                                {1, "OpenUI", SkipReason::Refused},
                                {2, "KLX_IDC_PRESET_CHOICE_PAPERSIZE", SkipReason::UnknownKeyword},
                                {4, "OpenUI", SkipReason::Refused},
                                {5, "NumericValue", SkipReason::NoEffect},
                            });
    CHECK(result.unresolved == std::vector<UnresolvedName>{{4, "KLX_NoSuchOption", NameKind::Symbol}});
}

// The words are flags joined by a bar, with or without spaces around it. A word that is not known
// counts as PickOne, so "Numeric|Bogus" gives both Numeric and PickOne, and text trailing after
// the last word is ignored.
TEST_CASE("the type word of an option") {
    struct Case {
        const char* type;
        std::uint16_t word;
    };
    const Case cases[] = {
        {"PickOne", UiType::PickOne},
        {"Pickone", UiType::PickOne},
        {"PickOne | TypeUnknown", UiType::PickOne | UiType::TypeUnknown},
        {"Numeric|Bogus", UiType::Numeric | UiType::PickOne},
        {"Boolean |  TypeUnknown trailing", UiType::Boolean | UiType::TypeUnknown},
        {"PickPage", UiType::PickPage},
        {"PickSlot", UiType::PickSlot},
        {"FontTbl", UiType::FontTbl},
        {"String", UiType::String},
        {"PickMany", UiType::PickMany},
        {"Identity", UiType::Identity},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same check.
        CAPTURE(c.type);
        const OptionDatabase database =
            CompileDatabase(std::string("*OpenUI *KLX_dmCopies: ") + c.type + "\n*CloseUI\n");
        CHECK(OptionOf(database, Symbol::KLX_dmCopies).type == c.word);
    }
}

// The default is kept as a value until the block closes, and only then looked up in the finished
// list. Here A3 is named before any value exists; the list becomes A4, LETTER, A3, so the default
// ends as index 2.
TEST_CASE("a list default may name a value declared later; one naming no value gives index 0") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
        "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3 trailing words\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"first\"\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"again\"\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER:\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3: \"<1B>&l26A\"\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"far apart\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
        "*DefaultKLX_RADIOLIST_1: IDS_PAPERSIZE_A3\n"
        "*KLX_RADIOLIST_1 IDS_ORIENTATION_PORTRAIT: \"p\"\n"
        "*KLX_RADIOLIST_1 IDS_ORIENTATION_LANDSCAPE: \"l\"\n"
        "*CloseUI\n");
    const OptionNode& paper = OptionOf(database, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    const std::vector<ListValue> papers = ListOf(database, paper);
    // A4 is declared three times but is listed once, at its first position, even when other values
    // stand between the repeats.
    CHECK(ValueIds(papers) == std::vector<std::uint16_t>{Value::IDS_PAPERSIZE_A4, Value::IDS_PAPERSIZE_LETTER,
                                                         Value::IDS_PAPERSIZE_A3});
    // The first declaration also keeps its command: neither "again" nor "far apart" replaces it.
    CHECK(papers[0].command == "first");
    CHECK(papers[1].command.empty());
    // Hex digits in angle brackets stand for raw bytes, so <1B> becomes the single byte 0x1B.
    CHECK(papers[2].command == "\x1b&l26A");
    CHECK(paper.defaultIndex == 2);
    // A3 is a known value but not one of this option's two, so the lookup falls back to the first
    // entry.
    CHECK(OptionOf(database, Symbol::KLX_RADIOLIST_1).defaultIndex == 0);
    // Only the closing statement turns the declared value into its position.
    const OptionDatabase unclosed = CompileDatabase(
        "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
        "*KLX_RADIOLIST_1: IDList { IDS_ORIENTATION_PORTRAIT IDS_ORIENTATION_LANDSCAPE }\n"
        "*DefaultKLX_RADIOLIST_1: IDS_ORIENTATION_LANDSCAPE\n");
    // The option is in the database even though its block never closes, but its defaultIndex still
    // holds the value id and must not be used as a position. Closed, it would be 1.
    CHECK(OptionOf(unclosed, Symbol::KLX_RADIOLIST_1).defaultIndex == Value::IDS_ORIENTATION_LANDSCAPE);
}

// A list may run over several lines, and its closing brace may touch the last value. A second list
// for the same option adds to the first instead of replacing it.
TEST_CASE("a value list, with values alone and braced with their commands") {
    const CompileResult result = Compile(
        "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
        "*KLX_RADIOLIST_1: IDList { IDS_ORIENTATION_PORTRAIT\n"
        "  { IDS_ORIENTATION_LANDSCAPE \"land\" } IDS_PAPERSIZE_A4}\n"
        "*KLX_RADIOLIST_1: IDList {IDS_PAPERSIZE_A3 Unknown IDS_PAPERSIZE_LETTER }\n"
        "*CloseUI\n");
    const std::vector<ListValue> values =
        ListOf(result.database, OptionOf(result.database, Symbol::KLX_RADIOLIST_1));
    // The first list gives three values. The second adds A3 and then ends at the unknown name, so
    // the LETTER after it is missing.
    CHECK(ValueIds(values) == std::vector<std::uint16_t>{Value::IDS_ORIENTATION_PORTRAIT,
                                                         Value::IDS_ORIENTATION_LANDSCAPE,
                                                         Value::IDS_PAPERSIZE_A4, Value::IDS_PAPERSIZE_A3});
    CHECK(values[1].command == "land");
    CHECK(result.unresolved == std::vector<UnresolvedName>{{4, "Unknown", NameKind::ValueKeyword}});
}

// Both kinds of option point at the same value record as their source, so a value added through
// one is seen through all of them.
TEST_CASE("a variant shares its base option's values; an Identity option mirrors another") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
        "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A3\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A3: \"a3\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE 2: Boolean\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_LETTER: \"letter\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_RADIOLIST_1: Identity *KLX_IDC_PRESET_CHOICE_PAPERSIZE\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCopies: Identity *KLX_dmCollate\n"
        "*CloseUI\n");
    const OptionNode& base = OptionOf(database, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    const OptionNode& variant = OptionOf(database, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE, 2);
    // The variant is declared Boolean, but the type comes from the base option.
    CHECK(variant.type == UiType::PickOne);
    CHECK(variant.item == Item::dmPaperSize);
    // Equal indices mean one shared list, not two equal ones. That is why LETTER, declared inside
    // the variant's block, shows up in the base option's list below.
    CHECK(variant.values == base.values);
    CHECK(ValueIds(ListOf(database, base)) == std::vector<std::uint16_t>{Value::IDS_PAPERSIZE_A4,
                                                                         Value::IDS_PAPERSIZE_A3,
                                                                         Value::IDS_PAPERSIZE_LETTER});
    // The variant declares no default and takes over the base's, already turned into a position:
    // A3 is entry 1 of A4, A3, LETTER.
    CHECK(variant.defaultIndex == 1);

    // An Identity option keeps the mirrored symbol in its variant field, so the lookup needs both
    // symbols.
    const OptionNode& mirror =
        OptionOf(database, Symbol::KLX_RADIOLIST_1, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    // The mirrored type is added to the Identity flag rather than replacing it.
    CHECK(mirror.type == (UiType::Identity | UiType::PickOne));
    // The item stays that of the option's own symbol; only type, values and default come from the
    // mirrored paper option.
    CHECK(mirror.item == Item::dmOrientation);
    CHECK(mirror.values == base.values);
    CHECK(mirror.defaultIndex == 1);
    // Mirroring an option not declared yet keeps the name but takes nothing.
    const OptionNode& early = OptionOf(database, Symbol::KLX_dmCopies, Symbol::KLX_dmCollate);
    CHECK(early.type == UiType::Identity);
    CHECK(early.values == kNone);
}

// The words are True and False. The command given for Off ends up in neither field.
TEST_CASE("Boolean options: the default and the commands of True and False") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_dmCollate: Boolean\n"
        "*DefaultKLX_dmCollate: True\n"
        "*KLX_dmCollate True: \"@PJL SET QTY=ON\"\n"
        "*KLX_dmCollate Off: \"off\"\n"
        "*KLX_dmCollate False: \"@PJL SET QTY=OFF\"\n"
        "*CloseUI\n");
    const BooleanValue& record = RecordOf<BooleanValue>(database, OptionOf(database, Symbol::KLX_dmCollate));
    CHECK(record.defaultValue == 1);
    CHECK(record.commandTrue == "@PJL SET QTY=ON");
    CHECK(record.commandFalse == "@PJL SET QTY=OFF");
}

// The number before the quote is the unit id and becomes the first field. Of the quoted numbers
// the first follows it, the second to fourth fill the last three fields, and the rest go in
// between: "4 -20 -50 50" sets the second field to 4 and the last three to -20, -50 and 50.
// Numbers not given are 0.
TEST_CASE("NumericValue reads a unit id and numbers up to the closing quote") {
    struct Case {
        const char* value;
        NumericValue record;
    };
    // The rows also cover the limits of the quoted part: in the second, 4 and 5 stand after the
    // closing quote and are not read, and in the last, without a quote, only the leading 7 of
    // "7mm" counts.
    const Case cases[] = {
        {"235 \"3 1 1 999 0 0 1 1\"", {235, 3, 0, 0, 1, 1, 1, 1, 999}},
        {"12 \"3\" 4 5", {12, 3, 0, 0, 0, 0, 0, 0, 0}},
        {"\"4 -20 -50 50\"", {0, 4, 0, 0, 0, 0, -20, -50, 50}},
        {"7mm no quote 3 4", {7, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        // Each option first gets a record full of nines. A later NumericValue must replace it
        // whole, so a 9 in a field the row leaves out would show that the old record was merged.
        const OptionDatabase database =
            CompileDatabase(std::string("*OpenUI *KLX_dmCopies: Numeric\n") +
                            "*NumericValue: \"9 9 9 9\"\n*NumericValue: " + c.value + "\n*CloseUI\n");
        CHECK(RecordOf<NumericValue>(database, OptionOf(database, Symbol::KLX_dmCopies)) == c.record);
    }
}

TEST_CASE("StringValue reads the length, the character class and the display flags") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_wdmFreeSizeName: String\n"
        "*DefaultKLX_wdmFreeSizeName: IDS_PAPERSIZE_A4\n"
        "*StringValue: 31 Capital | Password\n"
        "*CloseUI\n"
        "*OpenUI *KLX_kdmTTFont: String\n"
        "*StringValue: 8 Odd|ShowSmall\n"
        "*CloseUI\n");
    // A string option keeps its default as the value id itself, not as a position, since it has no
    // list to look it up in.
    CHECK(RecordOf<StringValue>(database, OptionOf(database, Symbol::KLX_wdmFreeSizeName)) ==
          StringValue{Value::IDS_PAPERSIZE_A4, 31, 0x08, 0x100});
    // Without a default the first field is 0. The unknown class word Odd gives class 0x01, while
    // the flag after it is still read.
    CHECK(RecordOf<StringValue>(database, OptionOf(database, Symbol::KLX_kdmTTFont)) ==
          StringValue{0, 8, 0x01, 0x400});
}

TEST_CASE("an option command gives a prefix and a suffix") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_dmCopies: Numeric\n"
        "*OptionCommand: { \"@PJL SET COPIES=\" \"<0D0A>\" }\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCollate: Boolean\n"
        "*OptionCommand: { \"\" \"only suffix\" }\n"
        "*CloseUI\n"
        "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
        "*OptionCommand: \"no brace\"\n"
        "*CloseUI\n");
    const OptionNode& copies = OptionOf(database, Symbol::KLX_dmCopies);
    REQUIRE(copies.command != kNone);
    // The bracketed hex works here too and may hold several bytes: <0D0A> becomes a carriage
    // return and a line feed.
    CHECK(database.commands[copies.command] == OptionCommand{"@PJL SET COPIES=", "\r\n"});
    const OptionNode& collate = OptionOf(database, Symbol::KLX_dmCollate);
    REQUIRE(collate.command != kNone);
    // An empty prefix is kept as a part of its own, so the suffix does not move into its place.
    CHECK(database.commands[collate.command] == OptionCommand{"", "only suffix"});
    // Without the opening brace no command is stored and the index stays kNone, which is why the
    // checks above require an index before using it.
    CHECK(OptionOf(database, Symbol::KLX_RADIOLIST_1).command == kNone);
}

TEST_CASE("the file version is the value as written, the library names are quoted texts") {
    const OptionDatabase database = CompileDatabase(
        "*FileVersion: 4.88\n"
        "*UIResDLLName: \"TK2EL1us.dll\"\n"
        "*ExcDepDLLName: none\n");
    CHECK(database.fileVersion == u"4.88");
    CHECK(database.resourceLibraryName == u"TK2EL1us.dll");
    // A library name must be in quotes; the bare word gives an empty name.
    CHECK(database.secondLibraryName.empty());
    // The version is not read as a quoted text, so quotes written around it become part of it.
    CHECK(CompileDatabase("*FileVersion: \"4.88\"\n").fileVersion == u"\"4.88\"");
    // The version is cut to 14 characters: of the 18 given, the last four are lost.
    CHECK(CompileDatabase("*FileVersion: 0123456789abcdefgh\n").fileVersion == u"0123456789abcd");
    const std::string_view text = "*% 1.0\n*FileVersion 2: 4.88x\n*FileVersion: 4.89\n*FileVersion: 4.90\n";
    // This reads the version straight from the bytes, without a compile. The first FileVersion
    // statement wins over the two after it, and the 2 between keyword and colon does not get in
    // the way.
    CHECK(ReadDescriptionVersion(BytesOf(text), SingleByteCodePage()) == u"4.88x");
    CHECK(ReadDescriptionVersion(BytesOf("*OpenUI *KLX_dmCopies: Numeric\n"), SingleByteCodePage()).empty());
}

TEST_CASE("a description without options has an empty list and empty slots") {
    const OptionDatabase database = CompileDatabase("*FileVersion: 4.88\n");
    CHECK(database.options.empty());
    CHECK(database.itemSlots.size() == kItemSlotCount);
    // Unused slots hold kNone rather than 0, because 0 is a valid index into the option list.
    CHECK(std::all_of(database.itemSlots.begin(), database.itemSlots.end(),
                      [](std::int32_t s) { return s == kNone; }));
    CHECK(database.templates ==
          std::array<std::int32_t, TemplateSlot::Count>{kNone, kNone, kNone, kNone, kNone});
}

}  // namespace
}  // namespace kelm::test
