// Paper values with their sizes and printable areas, trays with their papers, font tables and the
// description's font lists.
#include <doctest/doctest.h>

#include "description_fixture.h"

namespace kelm::test {
namespace {

TEST_CASE("a paper value gets its size and one printable area per accepted PageValue") {
    const CompileResult result = Compile(
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickPage\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
        "*PageMMValue Paper IDS_PAPERSIZE_A4: \"2100 2970\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: DMRESO_600DPI IDS_ORIENTATION_PORTRAIT \"100 100 4760 6814 4960 "
        "7014\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 300dpi IDS_ORIENTATION_LANDSCAPE KLX_dmCollate True \"1 2 3\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 0 IDS_ORIENTATION_PORTRAIT \"1\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 600 Sideways \"1\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 600 IDS_ORIENTATION_PORTRAIT NoOption True \"1\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A3: 600 IDS_ORIENTATION_PORTRAIT \"1\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 600 IDS_ORIENTATION_PORTRAIT KLX_dmCollate False\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: 600 IDS_ORIENTATION_PORTRAIT\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: - IDS_ORIENTATION_PORTRAIT \"1\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_RADIOLIST_1: PickOne\n"
        "*KLX_RADIOLIST_1 IDS_ORIENTATION_PORTRAIT: \"p\"\n"
        "*PageMMValue Paper IDS_ORIENTATION_PORTRAIT: \"1 2\"\n"
        "*CloseUI\n");
    const OptionDatabase& database = result.database;
    const std::vector<ListValue> papers =
        ListOf(database, OptionOf(database, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE));
    REQUIRE(papers.size() == 1);
    CHECK(papers[0].paperWidth == 2100);
    CHECK(papers[0].paperLength == 2970);
    CHECK(papers[0].areas ==
          std::vector<PageArea>{
              {Value::DMRESO_600DPI, Value::IDS_ORIENTATION_PORTRAIT, 0, 0, 100, 100, 4760, 6814, 4960, 7014},
              {300, Value::IDS_ORIENTATION_LANDSCAPE, Symbol::KLX_dmCollate, 1, 1, 2, 3, 0, 0, 0},
              {600, Value::IDS_ORIENTATION_PORTRAIT, Symbol::KLX_dmCollate, 0, 0, 0, 0, 0, 0, 0},
          });
    // Only a paper list has sizes.
    const std::vector<ListValue> orientations = ListOf(database, OptionOf(database, Symbol::KLX_RADIOLIST_1));
    CHECK(orientations[0].paperWidth == 0);
    CHECK(result.unresolved == std::vector<UnresolvedName>{{7, "Sideways", NameKind::ValueKeyword},
                                                           {8, "NoOption", NameKind::Symbol},
                                                           {12, "-", NameKind::ValueKeyword}});
    std::vector<std::uint32_t> refusedLines;
    for (const SkippedStatement& skipped : result.skipped)
        refusedLines.push_back(skipped.line);
    // Without a quoted text, an area needs its condition; a resolution of 0 cancels.
    CHECK(refusedLines == std::vector<std::uint32_t>{6, 7, 8, 9, 11, 12, 16});
}

TEST_CASE("a tray's papers are replaced whole, and one unknown paper cancels the statement") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_dmDefaultSource: PickSlot\n"
        "*KLX_dmDefaultSource IDS_SOURCE_TRAY1: \"t1\"\n"
        "*KLX_dmDefaultSource IDS_SOURCE_TRAY2: \"t2\"\n"
        "*SlotPaper Tray IDS_SOURCE_TRAY1: { IDS_PAPERSIZE_A4 IDS_PAPERSIZE_A3 }\n"
        "*SlotPaper Tray IDS_SOURCE_TRAY2: { IDS_PAPERSIZE_A4\n  IDS_PAPERSIZE_A3 }\n"
        "*SlotPaper Tray IDS_SOURCE_TRAY2: { IDS_PAPERSIZE_LETTER NoPaper }\n"
        "*SlotPaper Tray IDS_SOURCE_TRAY1: {IDS_PAPERSIZE_LETTER}\n"
        "*CloseUI\n");
    const std::vector<ListValue> trays = ListOf(database, OptionOf(database, Symbol::KLX_dmDefaultSource));
    REQUIRE(trays.size() == 2);
    CHECK(trays[0].papers == std::vector<std::uint16_t>{Value::IDS_PAPERSIZE_LETTER});
    CHECK(trays[1].papers == std::vector<std::uint16_t>{Value::IDS_PAPERSIZE_A4, Value::IDS_PAPERSIZE_A3});
}

TEST_CASE("font substitutions and font lists stop at the first incomplete group") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_kdmTTFont: FontTbl\n"
        "*KLX_kdmTTFont IDS_PAPERSIZE_A4: \"table\"\n"
        "*TTFS Font IDS_PAPERSIZE_A4: IDList { { \"Arial\" \"Helvetica\" }\n"
        "  {\"Times New Roman\" \"Times\"} { \"Courier\" } { \"Late\" \"Never\" } }\n"
        "*CloseUI\n"
        "*DeviceFonts: IDList { { \"Courier\" 1 } { 2 } { \"Late\" 3 } }\n"
        "*FontCartridge: IDList { { \"Gothic\" 10 } {\"Mincho\" 11} }\n");
    const std::vector<ListValue> tables = ListOf(database, OptionOf(database, Symbol::KLX_kdmTTFont));
    REQUIRE(tables.size() == 1);
    CHECK(tables[0].fontPairs == std::vector<FontPair>{{"Arial", "Helvetica"}, {"Times New Roman", "Times"}});
    CHECK(database.deviceFonts == std::vector<DescriptionFont>{{1, "Courier"}});
    CHECK(database.cartridgeFonts == std::vector<DescriptionFont>{{10, "Gothic"}, {11, "Mincho"}});
    CHECK(CompileDatabase("*DeviceFonts: IDList { { \"A\" 1 } }\n*DeviceFonts: none\n").deviceFonts.empty());
}

}  // namespace
}  // namespace kelm::test
