// DrvTextOut in vector mode: the records of a string's colours, font select and characters, and
// the calls that fail.
#include <doctest/doctest.h>

#include <cstring>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "draw/graphics_state_records.h"
#include "last_error.h"
#include "service_functions.h"
#include "text/font_descriptor.h"
#include "text_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr std::size_t kSelectEscapement = 8;
constexpr std::size_t kSelectFaceName = 24;
constexpr std::size_t kRecordX = 24;
constexpr std::size_t kRecordY = 28;
constexpr std::size_t kStringCount = 32;
constexpr std::size_t kStringAdvances = 36;
constexpr int kAscent = 91;  // of the fixture's font at an em of 100 pixels

std::string FaceNameOf(const std::vector<std::uint8_t>& select) {
    return std::string(reinterpret_cast<const char*>(select.data() + kSelectFaceName));
}

POINTL At(LONG x, LONG y) { return POINTL{x, y}; }

XFORMOBJ* APIENTRY NoFontTransform(FONTOBJ*) { return nullptr; }
ULONG APIENTRY UnreadableTransform(XFORMOBJ*, XFORML*) { return DDI_ERROR; }

// The fixture's font services with the transform's taken away (the last of them put back first).
void SpoilTransform(TextFixture& fixture, bool object) {
    fixture.overrides.pop_back();
    if (object) {
        fixture.overrides.pop_back();
    }
    const HMODULE self = GetModuleHandleW(nullptr);
    fixture.overrides.push_back(object
                                    ? std::make_unique<engine::ServiceOverride>(
                                          self, engine::services::FONTOBJ_pxoGetXform, NoFontTransform)
                                    : std::make_unique<engine::ServiceOverride>(
                                          self, engine::services::XFORMOBJ_iGetXform, UnreadableTransform));
}

}  // namespace

TEST_CASE("Text along the baseline is one glyph string record of the characters and their advances") {
    TextFixture fixture;
    TestString string(L"Abc", {At(100, 500), At(160, 500), At(205, 500)});
    REQUIRE(fixture.Draw(string) == TRUE);
    CHECK(fixture.Opcodes() == std::vector<int>{Opcode::Brush, Opcode::Colours, Opcode::FillKind, Opcode::Rop,
                                                Opcode::FontSelect, Opcode::GlyphString});
    const std::vector<std::uint8_t> record = fixture.RecordsOf(Opcode::GlyphString).at(0);
    CHECK(record[2] == 0x80);
    CHECK(S32At(record, kRecordX) == 100);
    CHECK(S32At(record, kRecordY) == string.object.rclBkGround.top);
    CHECK(S16At(record, kStringCount) == 3);
    const std::int16_t expected[] = {60, 45, 0, L'A', L'b', L'c'};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        CAPTURE(i);
        CHECK(S16At(record, kStringAdvances + 2 * i) == expected[i]);
    }
}

TEST_CASE("Advances beyond the string record's 16 bits fall back to one glyph cell a character") {
    struct Case {
        LONG second;
        bool cells;
    };
    const Case cases[] = {{100 + 32767, false},
                          {100 + 32768, true},
                          {100 + 70000, true},
                          {100 - 32768, false},
                          {100 - 32769, true}};
    for (const Case& c : cases) {
        CAPTURE(c.second);
        TextFixture fixture;
        TestString string(L"AB", {At(100, 500), At(c.second, 500)});
        REQUIRE(fixture.Draw(string) == TRUE);
        const auto cells = fixture.RecordsOf(Opcode::GlyphCell);
        CHECK(fixture.RecordsOf(Opcode::GlyphString).size() == (c.cells ? 0u : 1u));
        REQUIRE(cells.size() == (c.cells ? 2u : 0u));
        if (c.cells) {
            CHECK(S32At(cells[1], kRecordX) == c.second);
            CHECK(S32At(cells[1], kRecordY) == 500 - kAscent);
            CHECK(S32At(cells[1], kCellLeft) == c.second);
            CHECK(S32At(cells[1], kCellTop) == 500 - kAscent);
        }
    }
}

TEST_CASE("A glyph string or cell record that cannot be written fails the call") {
    for (const LONG second : {160, 100 + 70000}) {
        CAPTURE(second);
        TextFixture fixture;
        TestString string(L"AB", {At(100, 500), At(second, 500)});
        REQUIRE(fixture.Draw(string) == TRUE);
        fixture.FailNextChunk();
        CHECK(fixture.Draw(string) == FALSE);
    }
}

TEST_CASE("Text at a fixed pitch is one string record with the increment as its one advance") {
    struct Case {
        FLONG accelerators;
        ULONG increment;
        std::int16_t advance;
    };
    const Case cases[] = {{SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL, 30, 30},
                          {SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL | SO_REVERSED, 30, -30},
                          {SO_FLAG_DEFAULT_PLACEMENT | SO_VERTICAL, 44, 44}};
    for (const Case& c : cases) {
        TextFixture fixture;
        TestString string(L"xyz", {At(100, 500), At(0, 0), At(0, 0)});
        string.object.flAccel = c.accelerators;
        string.object.ulCharInc = c.increment;
        REQUIRE(fixture.Draw(string) == TRUE);
        const std::vector<std::uint8_t> record = fixture.RecordsOf(Opcode::GlyphString).at(0);
        CHECK(record[2] == 0);
        CHECK(S32At(record, kRecordX) == string.object.rclBkGround.left);
        CHECK(S16At(record, kStringCount) == 3);
        CHECK(S16At(record, kStringAdvances) == c.advance);
        CHECK(S16At(record, kStringAdvances + 2) == L'x');
    }
}

TEST_CASE("A fixed pitch beyond the string record's 16 bits is one glyph cell a character at its pitch") {
    struct Case {
        float degrees;
        LONG x, y;  // of the cell of the second glyph
    };
    // The second glyph stands 40000 pixels along x from the first at (100, 500).
    const Case cases[] = {{0, 40100, 500 - kAscent}, {90, 40100 - kAscent, 500}};
    for (const Case& c : cases) {
        CAPTURE(c.degrees);
        TextFixture fixture;
        fixture.font.SetEm(100, c.degrees);
        TestString string(L"xy", {At(100, 500), At(0, 0)});
        string.object.flAccel = SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL;
        string.object.ulCharInc = 40000;
        REQUIRE(fixture.Draw(string) == TRUE);
        CHECK(fixture.RecordsOf(Opcode::GlyphString).empty());
        const auto cells = fixture.RecordsOf(Opcode::GlyphCell);
        REQUIRE(cells.size() == 2);
        CHECK(S32At(cells[1], kRecordX) == c.x);
        CHECK(S32At(cells[1], kRecordY) == c.y);
        CHECK(S16At(cells[1], kCellCharacter) == L'y');
    }
}

TEST_CASE("A string longer than the string record's 16-bit count goes one glyph cell a character") {
    struct Case {
        std::size_t length;
        bool fixedPitch;
        bool cells;
    };
    // 0x10000 characters would be counted as none.
    const Case cases[] = {{0xFFFF, false, false}, {0x10000, false, true}, {0x10000, true, true}};
    for (const Case& c : cases) {
        CAPTURE(c.length);
        CAPTURE(c.fixedPitch);
        TextFixture fixture;
        std::vector<POINTL> positions;
        for (std::size_t i = 0; i < c.length; ++i) {
            positions.push_back(At(static_cast<LONG>(100 + 3 * i), 500));
        }
        TestString string(std::wstring(c.length, L'i'), positions);
        if (c.fixedPitch) {
            string.object.flAccel = SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL;
            string.object.ulCharInc = 3;
        }
        REQUIRE(fixture.Draw(string) == TRUE);
        // The list is flushed on the way: the records left are the string's tail.
        const auto strings = fixture.RecordsOf(Opcode::GlyphString);
        const auto cells = fixture.RecordsOf(Opcode::GlyphCell);
        if (!c.cells) {
            REQUIRE(strings.size() == 1);
            CHECK(static_cast<std::uint16_t>(S16At(strings[0], kStringCount)) == c.length);
            CHECK(cells.empty());
            continue;
        }
        CHECK(strings.empty());
        REQUIRE_FALSE(cells.empty());
        CHECK(S32At(cells.back(), kRecordX) == positions.back().x);
        CHECK(S32At(cells.back(), kRecordY) == 500 - kAscent);
    }
}

TEST_CASE("Rotated text places each glyph cell above its baseline point along the escapement") {
    struct Case {
        float degrees;
        std::uint16_t escapement;
        LONG x, y;  // of the cell of a glyph at (1000, 1000)
    };
    // Upside down the ascent rounds from -90.5 pixels towards zero.
    const Case cases[] = {
        {90, 90, 1000 - kAscent, 1000}, {180, 180, 1000, 1000 + kAscent - 1}, {30, 30, 1000 - 45, 1000 - 78}};
    for (const Case& c : cases) {
        CAPTURE(c.degrees);
        TextFixture fixture;
        fixture.font.SetEm(100, c.degrees);
        TestString string(L"R", {At(1000, 1000)});
        REQUIRE(fixture.Draw(string) == TRUE);
        CHECK(S16At(fixture.RecordsOf(Opcode::FontSelect).at(0), kSelectEscapement) == c.escapement);
        const std::vector<std::uint8_t> cell = fixture.RecordsOf(Opcode::GlyphCell).at(0);
        CHECK(S32At(cell, kRecordX) == c.x);
        CHECK(S32At(cell, kRecordY) == c.y);
    }
}

TEST_CASE("The escapement is the baseline's angle counter-clockwise, also for transforms beyond 16 bits") {
    const auto floatL = [](float value) {
        FLOATL result{};
        std::memcpy(&result, &value, sizeof value);
        return result;
    };
    struct Case {
        float m11, m12;
        std::uint16_t escapement;
    };
    const Case cases[] = {{0.05f, 0, 0},       {0, -0.05f, 90},     {-0.05f, 0, 180}, {0, 0.05f, 270},
                          {0.05f, -0.05f, 45}, {100, -100, 45},     {-100, 100, 225}, {7, -0.01f, 0},
                          {100, -57.7f, 30},   {-0.05f, 0.05f, 225}};
    for (const Case& c : cases) {
        CAPTURE(c.m11);
        CAPTURE(c.m12);
        CHECK(EscapementOf(XFORML{floatL(c.m11), floatL(c.m12), 0, 0, 0, 0}) == c.escapement);
    }
}

TEST_CASE("A font is selected once a page for one FONTOBJ and its fields, and after a failed select") {
    TextFixture fixture;
    TestString string(L"A", {At(10, 100)});
    REQUIRE(fixture.Draw(string) == TRUE);
    REQUIRE(fixture.Draw(string) == TRUE);
    CHECK(fixture.RecordsOf(Opcode::FontSelect).size() == 1);

    SUBCASE("a new page selects again") {
        ResetGraphicsState(fixture.device);
        REQUIRE(fixture.Draw(string) == TRUE);
        CHECK(fixture.RecordsOf(Opcode::FontSelect).size() == 2);
    }
    SUBCASE("the same FONTOBJ at another size or angle selects again") {
        fixture.font.SetEm(120);
        REQUIRE(fixture.Draw(string) == TRUE);
        fixture.font.SetEm(120, 90);
        REQUIRE(fixture.Draw(string) == TRUE);
        CHECK(fixture.RecordsOf(Opcode::FontSelect).size() == 3);
    }
    SUBCASE("another FONTOBJ selects again") {
        fixture.font.object.iUniq = 8;
        REQUIRE(fixture.Draw(string) == TRUE);
        CHECK(fixture.RecordsOf(Opcode::FontSelect).size() == 2);
    }
    SUBCASE("a select that could not be written is not remembered") {
        fixture.font.object.iUniq = 8;
        FontDescriptor descriptor;
        const TextSizes sizes = TextSizesOf(fixture.font.metrics(), fixture.font.transform);
        fixture.FailNextChunk();
        CHECK_FALSE(BuildFontDescriptor(fixture.device, string.object, fixture.font.object,
                                        fixture.font.metrics(), fixture.font.transform, sizes, descriptor));
        fixture.device.output.write = nullptr;
        fixture.device.output.companion = nullptr;
        fixture.Clear();
        CHECK(BuildFontDescriptor(fixture.device, string.object, fixture.font.object, fixture.font.metrics(),
                                  fixture.font.transform, sizes, descriptor));
        CHECK(fixture.RecordsOf(Opcode::FontSelect).size() == 1);
    }
}

TEST_CASE("The font type follows embedding, mirroring, glyph indexes and EUDC names") {
    struct Case {
        const wchar_t* family;
        FSHORT embedding;
        bool mirrored;
        FLONG accelerators;
        bool eudcSwitch;
        std::uint8_t type;
    };
    const Case cases[] = {
        {L"Test Sans", 0, false, SO_HORIZONTAL, false, FontType::GlyphCodes},
        {L"Test Sans", FM_READONLY_EMBED, false, SO_HORIZONTAL, false, FontType::Outlines},
        {L"Test Sans", FM_EDITABLE_EMBED, false, SO_HORIZONTAL, false, FontType::Outlines},
        {L"Test Sans", 0, true, SO_HORIZONTAL, false, FontType::Outlines},
        {L"Test Sans", 0, false, SO_HORIZONTAL | SO_GLYPHINDEX_TEXTOUT, false, FontType::Outlines},
        {L"EUDC", FM_EDITABLE_EMBED, false, SO_HORIZONTAL, false, FontType::GlyphCodes},
        {L"EUDC", 0, false, SO_HORIZONTAL, true, FontType::Outlines},
        {L"Test \u5916\u5B57", 0, false, SO_HORIZONTAL, true, FontType::Outlines},
        {L"Test \u5916\u5B57", 0, false, SO_HORIZONTAL, false, FontType::GlyphCodes},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.family).size());
        CAPTURE(c.embedding);
        TextFixture fixture;
        TestFont font(c.family, L"Face");
        font.metrics().fsType = c.embedding;
        if (c.mirrored) {
            font.Mirror();
        }
        fixture.device.eudcFontSelection = c.eudcSwitch ? 1 : 0;
        TestString string(L"A", {At(10, 100)});
        string.object.flAccel = c.accelerators;
        FontDescriptor descriptor;
        REQUIRE(BuildFontDescriptor(fixture.device, string.object, font.object, font.metrics(),
                                    font.transform, TextSizesOf(font.metrics(), font.transform), descriptor));
        CHECK(descriptor.type == c.type);
    }
}

TEST_CASE("EUDC text sent as outlines names its FONTOBJ and is selected on every call") {
    TextFixture fixture;
    fixture.device.eudcFontSelection = 1;
    fixture.font.object.iUniq = 0x2A0F;
    TestString string(L"\uE000\uE001", {At(10, 100), At(60, 100)});
    FontDescriptor descriptor;
    const TextSizes sizes = TextSizesOf(fixture.font.metrics(), fixture.font.transform);
    for (int call = 0; call < 2; ++call) {
        REQUIRE(BuildFontDescriptor(fixture.device, string.object, fixture.font.object,
                                    fixture.font.metrics(), fixture.font.transform, sizes, descriptor));
    }
    CHECK(descriptor.type == FontType::Outlines);
    CHECK(std::string(descriptor.familyName.data()) == "Test Sans_2a0f");
    const auto selects = fixture.RecordsOf(Opcode::FontSelect);
    REQUIRE(selects.size() == 2);
    CHECK(FaceNameOf(selects[1]) == "Test Sans Regular_2a0f");

    SUBCASE("a name too long for its suffix is cut before it, zero-ended") {
        TestFont font(std::wstring(300, L'n'), L"EUDC", 0xFFFFFFFF);
        REQUIRE(BuildFontDescriptor(fixture.device, string.object, font.object, font.metrics(),
                                    font.transform, sizes, descriptor));
        const std::string family(descriptor.familyName.data());
        CHECK(family == std::string(128, 'n') + "_ffffffff");
        CHECK(std::string(descriptor.faceName.data()) == "EUDC_ffffffff");
    }
}

TEST_CASE("The opaque rectangle is filled with its own brush in the text's mode") {
    TextFixture fixture;
    // A pattern left from an earlier call.
    const std::uint8_t pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    DrawingBrush patterned;
    patterned.kind = BrushKind::Pattern1Bit;
    patterned.depth = 1;
    patterned.size = 8;
    patterned.pattern = pattern;
    REQUIRE(SetBrush(fixture.device, &patterned));
    fixture.Clear();

    TestString string(L"A", {At(10, 100)});
    RECTL opaque{0, 0, 200, 120};
    BRUSHOBJ opaqueBrush = SolidBrushObject(0xFFEEDD);
    REQUIRE(fixture.Draw(string, &opaque, &opaqueBrush) == TRUE);
    const std::vector<int> opcodes = fixture.Opcodes();
    REQUIRE(opcodes.size() >= 5);
    CHECK(std::vector<int>(opcodes.begin(), opcodes.begin() + 5) ==
          std::vector<int>{Opcode::Brush, Opcode::Colours, Opcode::FillKind, Opcode::Rop, Opcode::Rectangle});
    const std::vector<std::uint8_t> colours = fixture.RecordsOf(Opcode::Colours).at(0);
    CHECK((colours[2] & 0x40) != 0);  // text

    SUBCASE("an empty opaque rectangle draws nothing of its own") {
        fixture.Clear();
        RECTL empty{5, 5, 5, 50};
        REQUIRE(fixture.Draw(string, &empty, &opaqueBrush) == TRUE);
        CHECK(fixture.RecordsOf(Opcode::Rectangle).empty());
    }
}

TEST_CASE("Underline and strike-out bars are filled up to the first empty rectangle") {
    TextFixture fixture;
    TestString string(L"A", {At(10, 100)});
    RECTL extra[] = {{10, 104, 60, 108}, {10, 80, 60, 83}, {0, 0, 0, 0}, {1, 1, 9, 9}};
    REQUIRE(fixture.Draw(string, nullptr, nullptr, extra) == TRUE);
    const auto rectangles = fixture.RecordsOf(Opcode::Rectangle);
    REQUIRE(rectangles.size() == 2);
    CHECK(S32At(rectangles[1], 12) == 80);
    CHECK(fixture.Opcodes().back() == Opcode::Rectangle);
}

TEST_CASE("DrvTextOut fails on what it cannot draw and succeeds without output when told to") {
    struct Case {
        const char* name;
        void (*spoil)(TextFixture&, TestString&);
        BOOL result;
        DWORD error;
    };
    const Case cases[] = {
        {"an empty string", [](TextFixture&, TestString& s) { s.object.pgp = nullptr, s.object.cGlyphs = 0; },
         TRUE, kPoisonedLastError},
        {"no metrics", [](TextFixture& f, TestString&) { f.font.object.iUniq = 1, f.overrides.clear(); },
         FALSE, ERROR_INVALID_PARAMETER},
        {"an output error", [](TextFixture& f, TestString&) { f.device.state |= DeviceState::OutputError; },
         FALSE, kPoisonedLastError},
        {"print nothing", [](TextFixture& f, TestString&) { f.device.printsNothing = 1; }, TRUE,
         kPoisonedLastError},
        {"no font transform", [](TextFixture& f, TestString&) { SpoilTransform(f, true); }, FALSE,
         kPoisonedLastError},
        {"an unreadable font transform", [](TextFixture& f, TestString&) { SpoilTransform(f, false); }, FALSE,
         kPoisonedLastError},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TextFixture fixture;
        TestString string(L"A", {At(10, 100)});
        c.spoil(fixture, string);
        PoisonLastError();
        CHECK(fixture.Draw(string) == c.result);
        CHECK(GetLastError() == c.error);
    }
    TextFixture fixture;
    TestString string(L"A", {At(10, 100)});
    CHECK(DrvTextOut(&fixture.surface, &string.object, &fixture.font.object, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, R2_COPYPEN) == FALSE);
    CHECK(fixture.RecordsOf(Opcode::FontSelect).empty());
    PoisonLastError();
    CHECK(DrvTextOut(&fixture.surface, nullptr, &fixture.font.object, nullptr, nullptr, nullptr,
                     &fixture.foreground, nullptr, nullptr, R2_COPYPEN) == FALSE);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    CHECK(DrvTextOut(&fixture.surface, &string.object, nullptr, nullptr, nullptr, nullptr,
                     &fixture.foreground, nullptr, nullptr, R2_COPYPEN) == FALSE);
    CHECK(fixture.RecordsOf(Opcode::FontSelect).empty());
}

namespace {

struct RasterCall {
    int calls = 0;
    POINTL origin{-1, -1};
    BOOL answer = TRUE;
};
RasterCall* rasterCall = nullptr;

BOOL APIENTRY RecordEngTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                               POINTL* origin, MIX) {
    ++rasterCall->calls;
    rasterCall->origin = origin != nullptr ? *origin : POINTL{-1, -1};
    return rasterCall->answer;
}

// The engine's conversion in the printer's Japanese code page.
VOID APIENTRY ShiftJisOfUnicode(PCHAR out, ULONG outBytes, PULONG written, PWSTR text, ULONG textBytes) {
    constexpr UINT kShiftJis = 932;
    const int converted = WideCharToMultiByte(kShiftJis, 0, text, static_cast<int>(textBytes / sizeof(WCHAR)),
                                              out, static_cast<int>(outBytes), nullptr, nullptr);
    *written = static_cast<ULONG>(converted);
}

}  // namespace

TEST_CASE("In raster mode the engine draws the text, from a brush origin of (0, 0) when none is given") {
    TextFixture fixture;
    fixture.device.rasterMode = 1;
    RasterCall call;
    rasterCall = &call;
    engine::ServiceOverride record(GetModuleHandleW(nullptr), engine::services::EngTextOut, RecordEngTextOut);
    TestString string(L"A", {At(10, 100)});
    CHECK(fixture.Draw(string) == TRUE);
    CHECK(call.origin.x == 0);
    CHECK(call.origin.y == 0);
    POINTL origin{3, 4};
    call.answer = FALSE;
    CHECK(DrvTextOut(&fixture.surface, &string.object, &fixture.font.object, nullptr, nullptr, nullptr,
                     &fixture.foreground, nullptr, &origin, R2_COPYPEN) == FALSE);
    CHECK(call.calls == 2);
    CHECK(call.origin.x == 3);
    CHECK(fixture.Records().empty());
    rasterCall = nullptr;
}

TEST_CASE("Text as bitmaps selects a device font, or the printer's own font for its resident families") {
    struct Case {
        const wchar_t* family;
        std::uint32_t printMethod;
        int select;
    };
    const Case cases[] = {
        {L"Test Sans", 0, Opcode::DeviceFontSelect},
        {L"\u660E\u671D", 0, Opcode::FontSelect},
        {L"\uFF7A\uFF9E\uFF7C\uFF6F\uFF78", 0, Opcode::FontSelect},
        {L"Test Sans", 5, Opcode::FontSelect},  // merged into a file: text stays text
    };
    for (const Case& c : cases) {
        CAPTURE(c.printMethod);
        TextFixture fixture;
        engine::ServiceOverride convert(GetModuleHandleW(nullptr), engine::services::EngUnicodeToMultiByteN,
                                        ShiftJisOfUnicode);
        TestFont font(c.family, L"Face");
        fixture.device.textAsBitmap = true;
        fixture.device.printMethod = c.printMethod;
        TestString string(L"A", {At(10, 100)});
        const std::uint8_t expectedType =
            c.select == Opcode::DeviceFontSelect ? FontType::GlyphBitmaps : FontType::GlyphCodes;
        FontDescriptor descriptor;
        const TextSizes sizes = TextSizesOf(font.metrics(), font.transform);
        if (c.printMethod == 0) {
            REQUIRE(BuildBitmapFontDescriptor(fixture.device, string.object, font.object, font.metrics(),
                                              font.transform, sizes, descriptor));
            CHECK(descriptor.type == expectedType);
        } else {
            REQUIRE(fixture.Draw(string) == TRUE);
        }
        CHECK(fixture.Opcodes().back() == (c.printMethod == 0 ? c.select : Opcode::GlyphString));
        CHECK(fixture.RecordsOf(c.select).size() == 1);
    }
}
