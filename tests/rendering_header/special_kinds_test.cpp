// The special kinds of an item's handling code: lengths in dots, designated pages, the device and
// substitution font lines, plain texts, keyed strings and the colour-data files of each model.
#include <doctest/doctest.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "header_fixture.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/environment/settings_paths.h"

namespace kelm::test {
namespace {

TEST_CASE("a length in 1/1200 inch is written in dots of the destination resolution, signed by the shift") {
    struct Case {
        ItemId item;
        std::uint32_t direction;
        std::int32_t value;
        const char* text;
    };
    constexpr Case kCases[] = {
        {Item::kdmMarginOdd, 4, 2400, "1200"},     {Item::kdmMarginOdd, 0, -2400, "-1200"},
        {Item::kdmShiftMarginX, 4, 2400, "-1200"}, {Item::kdmShiftMarginX, 3, 2400, "1200"},
        {Item::kdmShiftMarginX, 2, -2400, "1200"}, {Item::kdmShiftMarginY, 3, 2400, "-1200"},
        {Item::kdmShiftMarginY, 2, 2400, "1200"},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.item);
        CAPTURE(c.direction);
        HeaderFixture fixture;
        const SymbolId symbol = FindItemRow(fixture.context, c.item)->symbol;
        fixture.AddOption({.symbol = symbol, .item = c.item, .type = UiType::Numeric}, Scale(1, 1),
                          "N=", ";");
        SetItemValue(fixture.context, Item::kdmDstResolutionW, 600);
        SetItemValue(fixture.context, Item::kdmShiftDir, c.direction);
        SetItemValue(fixture.context, c.item, static_cast<std::uint32_t>(c.value));
        CHECK(fixture.Text({OptionItem(symbol)}) == std::string("N=") + c.text + ";");
    }
}

TEST_CASE("designated pages write a line for each tray they print on and for each page") {
    HeaderFixture fixture;
    PrinterContext& context = fixture.context;
    fixture.AddOption({.symbol = Symbol::KLX_IDC_CVRMARK_CHOICE_CHAPTER,
                       .item = Item::kdmFuncSelectChapter,
                       .type = UiType::Boolean},
                      BooleanValue{.commandTrue = "ON", .commandFalse = "OFF"},
                      "@PJL SET CHAPTER = ", " \r\n");
    fixture.AddOption({.symbol = FindItemRow(context, Item::wdmChapterTray)->symbol,
                       .item = Item::wdmChapterTray,
                       .type = UiType::PickOne},
                      std::vector{CommandValue(Value::IDS_SOURCE_TRAY3, "TRAY3"),
                                  CommandValue(Value::IDS_SOURCE_TRAY2, "TRAY2")});
    SetItemValue(context, Item::wdmChapterMax, 4);
    SetItemValue(context, Item::wdmChapterTrayMax, 3);
    SetItemValue(context, Item::wdmChapterNum, 3);
    SetItemValue(context, Item::kdmFuncSelectDuplex, 1);
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(context);
    REQUIRE(entries.size() == 5);
    // Trays by their stored values: 2 is the third tray, 3 the second.
    entries[0] = {.page = 3, .tray = 2, .kind = 0, .print = 1};
    entries[1] = {.page = 5, .tray = 3, .kind = 1, .print = 0};
    entries[2] = {.page = 8, .tray = 2, .kind = 0, .print = 2};
    const TemplateItem chapter = OptionItem(Symbol::KLX_IDC_CVRMARK_CHOICE_CHAPTER);

    SetItemValue(context, Item::kdmFuncSelectChapter, 1);
    CHECK(fixture.Text({chapter}) ==
          "@PJL SET CHAPTER = ON \r\n"
          "@PJL SET CHAPTERPRINTTRAY1 = TRAY3 \r\n"
          "@PJL SET CHAPTERPRINTDUPLEX1 = OFF \r\n"
          "@PJL SET CHAPTERPAGENUMBER1 = 3 \r\n"
          "@PJL SET CHAPTERPAGE1 = COPY \r\n"
          "@PJL SET CHAPTERPAGETRAY1 = CHAPTERPRINTTRAY1 \r\n"
          "@PJL SET CHAPTERPAGENUMBER2 = 5 \r\n"
          "@PJL SET CHAPTERPAGE2 = BREAK \r\n"
          "@PJL SET CHAPTERPAGENUMBER3 = 8 \r\n"
          "@PJL SET CHAPTERPAGE3 = COPY \r\n"
          "@PJL SET CHAPTERPAGETRAY3 = CHAPTERPRINTTRAY1 \r\n");

    // A tray past the limit is not collected: its page points behind the collected trays.
    SetItemValue(context, Item::wdmChapterTrayMax, 1);
    entries[1] = {.page = 5, .tray = 3, .kind = 0, .print = 0};
    entries[0].tray = 3;
    const std::string limited = fixture.Text({chapter});
    CHECK(limited.find("@PJL SET CHAPTERPRINTTRAY1 = TRAY2 \r\n@PJL SET CHAPTERPRINTDUPLEX1 = ON \r\n") !=
          std::string::npos);
    CHECK(limited.find("@PJL SET CHAPTERPAGE2 = BLANK \r\n") != std::string::npos);
    CHECK(limited.find("@PJL SET CHAPTERPAGETRAY3 = CHAPTERPRINTTRAY2 \r\n") != std::string::npos);

    SetItemValue(context, Item::kdmFuncSelectChapter, 0);
    CHECK(fixture.Text({chapter}) == "@PJL SET CHAPTER = OFF \r\n");
}

void SetFontName(std::array<wchar_t, kFontNameChars>& field, const wchar_t* name) {
    field = {};
    std::copy_n(name, std::wcslen(name), field.begin());
}

TEST_CASE("the device fonts and the substituted faces are listed in one line each") {
    HeaderFixture fixture;
    PrinterContext& context = fixture.context;
    context.fonts.deviceFonts.resize(3);
    context.fonts.deviceFonts[0].fontId = 0x50007;
    SetFontName(context.fonts.deviceFonts[0].name, L"Mincho\"\r\n");
    context.fonts.deviceFonts[1].fontId = 0xffff;
    context.fonts.deviceFonts[2].fontId = 12;
    SetFontName(context.fonts.deviceFonts[2].name, L"Gothic");
    SetItemValue(context, Item::kdmDeviceFontNum, 3);
    CHECK(fixture.Text({DeviceFontsItem()}) == "@PJL SET DEVFONTID = \"7+Mincho   /12+Gothic\" \r\n");
    SetItemValue(context, Item::kdmDeviceFontNum, 2);
    CHECK(fixture.Text({DeviceFontsItem()}) == "@PJL SET DEVFONTID = \"7+Mincho   \" \r\n");
    context.fonts.deviceFonts[0].fontId = 0xffff;
    CHECK(fixture.Text({DeviceFontsItem()}) == "@PJL SET DEVFONTID = \"\" \r\n");
    SetItemValue(context, Item::kdmDeviceFontNum, 0);
    CHECK(fixture.Text({DeviceFontsItem()}) == "");

    ListValue substitute = CommandValue(Value::IDS_TTOPTION_SUBSTITUTE, "@PJL SET FONTSUB = ON \r\n");
    substitute.fontPairs = {{"Arial", "Helvetica"}};
    fixture.AddOption({.symbol = Symbol::KLX_dmTTOption, .item = Item::dmTTOption, .type = UiType::FontTbl},
                      std::vector{substitute, CommandValue(Value::IDS_TTOPTION_BITMAP, "")});
    context.fonts.substitution.resize(2);
    SetFontName(context.fonts.substitution[0].faceName, L"A");
    SetFontName(context.fonts.substitution[0].deviceFont, L"B");
    SetFontName(context.fonts.substitution[1].faceName, L"C");
    SetFontName(context.fonts.substitution[1].deviceFont, L"D");
    SetItemValue(context, Item::kdmFontTableNum, 2);
    SetItemValueId(context, Item::dmTTOption, Value::IDS_TTOPTION_SUBSTITUTE);
    CHECK(fixture.Text({OptionItem(Symbol::KLX_dmTTOption)}) ==
          "@PJL SET FONTSUB = ON \r\n@PJL SET SUBFONTTABLE = \"A+B/C+D\" \r\n");
    // A value without a command and without substitution pairs writes neither.
    SetItemValueId(context, Item::dmTTOption, Value::IDS_TTOPTION_BITMAP);
    CHECK(fixture.Text({OptionItem(Symbol::KLX_dmTTOption)}) == "");
}

TEST_CASE(
    "a plain text loses its separators, and a keyed string that no escape supplies is the value's own") {
    HeaderFixture fixture;
    PrinterContext& context = fixture.context;
    fixture.SetSpecialKind(Item::kdmUserCode, 8);
    fixture.AddOption({.symbol = Symbol::KLX_kdmUserCode, .item = Item::kdmUserCode, .type = UiType::String},
                      StringValue{}, "FAX=", ";");
    SetRowString(context, FindItemRow(context, Item::kdmUserCode), L"(03)1-2\"");
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmUserCode)}) == "FAX=0312 ;");
    SetRowString(context, FindItemRow(context, Item::kdmUserCode), L"()--");
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmUserCode)}) == "");

    fixture.AddOption(
        {.symbol = Symbol::KLX_kdmHFPageForm, .item = Item::kdmHFPageForm, .type = UiType::PickOne},
        std::vector{CommandValue(Value::IDS_HF_PAGE_NUMBER, "NUMBER")}, "FORM=", ";");
    SetItemValueId(context, Item::kdmHFPageForm, Value::IDS_HF_PAGE_NUMBER);
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmHFPageForm)}) == "FORM=NUMBER;");
    // A key of the escape's table prints its row's resource string, which this context lacks.
    constexpr std::uint16_t kEscapeKey = 731;
    fixture.builder.database().values.back() =
        std::vector{CommandValue(Value::IDS_HF_PAGE_NUMBER, "NUMBER"), CommandValue(kEscapeKey, "KEYED")};
    SetItemValueId(context, Item::kdmHFPageForm, kEscapeKey);
    CHECK(fixture.Text({OptionItem(Symbol::KLX_kdmHFPageForm)}) == "");
}

TEST_CASE("the colour-data file follows the model, the colour matching and the media") {
    struct Case {
        std::uint16_t kind;
        std::uint8_t model;
        std::uint32_t adjust;  // kdmAdjustMode
        std::uint32_t mode;    // kdmColorMatchingMode
        std::uint32_t media;
        std::int16_t variant;
        ItemId element;  // the per-object item set to `elementValue`
        std::uint32_t elementValue;
        const char* file;  // in the driver folder; empty for none
    };
    constexpr std::uint16_t kByModel = 101;
    constexpr std::uint16_t kByMode = 102;
    constexpr ItemId kText = Item::wdmColorMatchingText;
    constexpr ItemId kLine = Item::wdmColorMatchingLine;
    constexpr ItemId kImage = Item::wdmColorMatchingImage;
    constexpr Case kCases[] = {
        {kByModel, 130, 0, 1, 0, 0, kText, 0, "TK80C151.kcm"},
        {kByModel, 131, 0, 5, 2, 0, kText, 0, "TK81C154.kcm"},
        {kByModel, 137, 0, 0, 0, 0, kText, 0, ""},
        {kByModel, 137, 0, 128, 2, 0, kText, 0, "TK82C153.kcm"},
        {kByModel, 137, 0, 5, 0, 0, kText, 0, "TK82C152.kcm"},
        {kByModel, 139, 1, 0, 0, 0, kText, 130, "TK83C151.kcm"},
        {kByModel, 141, 0, 5, 0, 3, kImage, 0, "TK84C152.kcm"},
        {kByModel, 143, 0, 1, 2, 0, kText, 0, "TK85C151.kcm"},
        {kByModel, 156, 0, 32, 0, 1, kLine, 0, "TK8CC15H.kcm"},
        {kByModel, 160, 1, 0, 0, 1, kLine, 6, "TK8EC153.kcm"},
        {kByModel, 157, 0, 131, 0, 0, kText, 0, ""},
        {kByModel, 200, 0, 1, 2, 0, kText, 0, "TK99C153.kcm"},
        {kByModel, 200, 0, 1, 0, 3, kImage, 0, "TK99C152.kcm"},
        {kByModel, 200, 1, 1, 0, 3, kImage, 0, ""},
        {kByMode, 143, 0, 129, 0, 0, kText, 0, "TK85C152.kcm"},
        {kByMode, 143, 0, 128, 0, 1, kText, 0, "TK85C151.kcm"},
        {kByMode, 200, 0, 130, 0, 0, kText, 0, "TK99C153.kcm"},
        {kByMode, 200, 0, 130, 0, 3, kText, 0, "TK99C152.kcm"},
        {kByMode, 200, 0, 131, 0, 0, kText, 0, ""},
        {kByMode, 152, 1, 0, 0, 2, kLine, 32, "TK88C15H.kcm"},
        {kByMode, 137, 1, 0, 0, 2, kLine, 32, "TK99C151.kcm"},
        {kByMode, 147, 1, 0, 0, 0, kText, 0, ""},
        // A stored profile's path comes from the colour-profile page extension, which this
        // program's library has not.
        {kByMode, 143, 0, 205, 0, 0, kText, 0, ""},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.kind);
        CAPTURE(c.model);
        CAPTURE(c.file);
        HeaderFixture fixture;
        PrinterContext& context = fixture.context;
        fixture.SetSpecialKind(Item::wdmColorProfilePath, c.kind);
        fixture.AddOption({.symbol = Symbol::KLX_wdmColorProfilePath,
                           .variant = static_cast<std::uint16_t>(c.variant),
                           .item = Item::wdmColorProfilePath,
                           .type = UiType::PickOne},
                          std::nullopt, "FILE=", ";");
        context.model.modelCode = c.model;
        SetItemValue(context, Item::kdmMachineTypeColor, 1);
        SetItemValue(context, Item::kdmAdjustMode, c.adjust);
        SetItemValue(context, Item::kdmColorMatchingMode, c.mode);
        SetItemValue(context, Item::kdmMediaType, c.media);
        SetItemValue(context, c.element, c.elementValue);
        const std::string expected =
            *c.file == '\0' ? "" : "FILE=" + WideToAnsi(GetDriverDirectory(context)) + c.file + ";";
        CHECK(fixture.Text({OptionItem(Symbol::KLX_wdmColorProfilePath, c.variant)}) == expected);
        SetItemValue(context, Item::kdmMachineTypeColor, 0);
        CHECK(fixture.Text({OptionItem(Symbol::KLX_wdmColorProfilePath, c.variant)}) == "");
    }
}

}  // namespace
}  // namespace kelm::test
