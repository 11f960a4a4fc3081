// The device information: GDIINFO and DEVINFO as the device's modes and settings give them.
#include "device/device_info.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "device_fixture.h"
#include "doctest/doctest.h"
#include "service_functions.h"
#include "service_override.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

// Fills buffers before a call, so that untouched bytes can be told from written ones.
constexpr std::uint8_t kGuardByte = 0xAA;

// The system's ANSI code page as the engine reports it while a CodePageOverride lives.
USHORT gAnsiCodePage = 0;

// Calls the test engine's service first, so the OEM code page stays as reported there, and then
// replaces the ANSI one. A plain function is needed for an import slot and can hold no state,
// which is why the value sits in a global.
VOID APIENTRY ReportAnsiCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage) {
    engine::services::EngGetCurrentCodePage(oemCodePage, ansiCodePage);
    *ansiCodePage = gAnsiCodePage;
}

// Makes the engine report a chosen ANSI code page for as long as the object lives. All instances
// share gAnsiCodePage, so two alive at once would both report the later value.
struct CodePageOverride {
    engine::ServiceOverride codePage{GetModuleHandleW(nullptr), &engine::services::EngGetCurrentCodePage,
                                     &ReportAnsiCodePage};
    explicit CodePageOverride(USHORT ansiCodePage) {
        gAnsiCodePage = ansiCodePage;
        // If the import was not replaced, the tests would compare against the code page of the
        // machine they run on.
        REQUIRE(codePage.active());
    }
};

// Looks the handle up among the engine's live palettes. REQUIRE ends the test on an unknown
// handle, so the reference is never formed from null.
const engine::EnginePalette& PaletteOf(HPALETTE handle) {
    const engine::EnginePalette* palette = engine::FindPalette(handle);
    REQUIRE(palette != nullptr);
    return *palette;
}

// Starts from a zeroed structure, so fields that the fill leaves alone read as 0.
GDIINFO GdiInfoOf(const DeviceRecord& device) {
    GDIINFO info{};
    FillGdiInfo(device, sizeof info, &info);
    return info;
}

// Takes the record by non-const reference because the fill stores a new default palette in it.
// Tests that call this need a ProgramEngine alive, since the palette comes from an engine service.
DEVINFO DevInfoOf(DeviceRecord& device, ULONG halftonePatternSize = HT_PATSIZE_8x8_M) {
    DEVINFO info{};
    REQUIRE(FillDevInfo(device, sizeof info, &info, halftonePatternSize));
    return info;
}

// How much of a caller's buffer a fill writes: the bytes that no longer hold the guard byte, up to
// the last one.
template <class Fill>
std::size_t BytesWritten(std::size_t bufferSize, Fill fill) {
    // A written byte that happens to equal the guard cannot be told from an untouched one, so the
    // count may come out short when it is the last one written, but never too long.
    std::vector<std::uint8_t> buffer(bufferSize, kGuardByte);
    fill(buffer.data());
    std::size_t written = 0;
    // Scans the whole buffer instead of stopping at the first guard byte, because the written data
    // may itself contain 0xAA. With bytes 0 to 7 written and byte 7 not 0xAA, the result is 8; an
    // untouched buffer gives 0.
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (buffer[i] != kGuardByte)
            written = i + 1;
    }
    return written;
}

}  // namespace

TEST_CASE("GDIINFO gives the colour format of each mode") {
    struct Case {
        const char* name;
        DeviceMode mode;
        ULONG bitsPerPixel, planes, colours, paletteRegisters, halftoneFormat;
    };
    // In raster mode the number of colours decides, and the colour process makes no difference for
    // a colour device. In vector mode the process decides first: bilevel gives 1 bit and 8 or 2
    // colours, continuous gives 24 bits in one plane, and other values fall back to 3 planes of 8.
    // The 1-bit halftone format belongs to raster monochrome alone; vector monochrome keeps
    // 24-bit.
    const Case cases[] = {
        {"raster monochrome", kRasterMonochrome, 1, 1, 2, 2, HT_FORMAT_1BPP},
        {"raster colour", kRasterColour, 8, 3, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
        {"raster bilevel colour",
         {1, ColourProcess::Bilevel, DMCOLOR_COLOR},
         8,
         3,
         0xFFFFFF,
         0xFFFFFF,
         HT_FORMAT_24BPP},
        {"vector bilevel colour", {0, ColourProcess::Bilevel, DMCOLOR_COLOR}, 1, 1, 8, 20, HT_FORMAT_24BPP},
        {"vector bilevel monochrome",
         {0, ColourProcess::Bilevel, DMCOLOR_MONOCHROME},
         1,
         1,
         2,
         2,
         HT_FORMAT_24BPP},
        {"vector continuous", kVectorColour, 24, 1, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
        {"vector other process", {0, 3, DMCOLOR_COLOR}, 8, 3, 0xFFFFFF, 0xFFFFFF, HT_FORMAT_24BPP},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The temporary device lives until the end of this statement, which is enough because the
        // structure is returned by value.
        const GDIINFO info = GdiInfoOf(*MakeDevice(c.mode));
        CHECK(info.cBitsPixel == c.bitsPerPixel);
        CHECK(info.cPlanes == c.planes);
        CHECK(info.ulNumColors == c.colours);
        CHECK(info.ulNumPalReg == c.paletteRegisters);
        CHECK(info.ulHTOutputFormat == c.halftoneFormat);
    }
}

TEST_CASE("GDIINFO describes the page and the resolution") {
    auto device = MakeDevice(kVectorColour);
    GDIINFO info = GdiInfoOf(*device);
    CHECK(info.ulVersion == 0x500);
    // The technology is a raster printer even though this device is in vector mode.
    CHECK(info.ulTechnology == DT_RASPRINTER);
    // Micrometres, as negative numbers.
    CHECK(static_cast<LONG>(info.ulHorzSize) == -201500);
    // The fixture's 2885 tenths of a millimetre times 100 are 288500 micrometres. In GDIINFO a
    // negative size means micrometres and a positive one millimetres.
    CHECK(static_cast<LONG>(info.ulVertSize) == -288500);
    CHECK(info.ulHorzRes == 4760);
    CHECK(info.ulVertRes == 6816);
    CHECK(info.ulLogPixelsX == 600);
    CHECK(info.ulLogPixelsY == 600);
    CHECK(info.ulAspectX == 600);
    // The diagonal of the two aspects: the square root of 600² + 600² is 848.5, with the fraction
    // dropped.
    CHECK(info.ulAspectXY == 848);
    CHECK(info.denStyleStep == 24);
    CHECK(info.xStyleStep == 1);
    CHECK(info.flTextCaps == 0x581F);
    CHECK(info.ptlPhysOffset.x == 100);
    CHECK(info.ptlPhysOffset.y == 100);
    // The physical size is the whole sheet, 4960 = 4760 + 2 x 100, whereas ulHorzRes above counts
    // just the printable width.
    CHECK(info.szlPhysSize.cx == 4960);
    CHECK(info.szlPhysSize.cy == 7016);
    CHECK(info.ulHTPatternSize == HT_PATSIZE_8x8_M);
    CHECK(info.flHTFlags == HT_FLAG_HAS_BLACK_DYE);
    CHECK(info.ulPrimaryOrder == PRIMARY_ORDER_CBA);
    CHECK(info.ciDevice.Red.x == 6380);
    CHECK(info.ciDevice.AlignmentWhite.y == 3290);
    CHECK(info.ciDevice.MagentaInCyanDye == 585);
    CHECK(info.ciDevice.MagentaInYellowDye == 10000);

    // With this setting the sizes switch from negative micrometres to whole positive millimetres.
    device->extendedPrintArea = 2;  // millimetres
    info = GdiInfoOf(*device);
    // 2015 tenths are 201.5 mm, cut to 201, and 2885 are cut to 288.
    CHECK(info.ulHorzSize == 201);
    CHECK(info.ulVertSize == 288);
}

TEST_CASE("GDIINFO and DEVINFO are copied no further than the smaller of both sizes") {
    // Needed for the DEVINFO half of the test, which creates palettes through the engine.
    ProgramEngine engine;
    auto device = MakeDevice(kVectorColour);
    // The caller claims 32 bytes more than the structure has, and the fill must stop at the
    // structure's end. The check is an upper bound, since the count depends on the last bytes not
    // matching the guard.
    CHECK(BytesWritten(sizeof(GDIINFO) + 32, [&](std::uint8_t* buffer) {
              FillGdiInfo(*device, sizeof(GDIINFO) + 32, reinterpret_cast<GDIINFO*>(buffer));
          }) <= sizeof(GDIINFO));
    // The real buffer is full size but the claimed size is 8, so an overrun lands in memory the
    // test can inspect. Exactly 8 can be asked for because byte 7 is the top byte of ulTechnology,
    // which is 0 and not the guard.
    CHECK(BytesWritten(sizeof(GDIINFO), [&](std::uint8_t* buffer) {
              FillGdiInfo(*device, 8, reinterpret_cast<GDIINFO*>(buffer));
          }) == 8);
    CHECK(BytesWritten(sizeof(DEVINFO) + 32, [&](std::uint8_t* buffer) {
              FillDevInfo(*device, sizeof(DEVINFO) + 32, reinterpret_cast<DEVINFO*>(buffer), 0);
          }) <= sizeof(DEVINFO));
    CHECK(BytesWritten(sizeof(DEVINFO), [&](std::uint8_t* buffer) {
              FillDevInfo(*device, 4, reinterpret_cast<DEVINFO*>(buffer), 0);
          }) <= 4);
}

TEST_CASE("The halftone pattern size follows the smaller resolution") {
    struct Case {
        ULONG x, y, size;
    };
    // The pairs 400 and 399, and 180 and 179, hold a threshold from both sides. The last two rows
    // show that the smaller value counts on either axis: 1200 x 600 is treated as 600, and 300 x
    // 2400 as 300.
    const Case cases[] = {
        {2400, 2400, HT_PATSIZE_16x16_M}, {1800, 1800, HT_PATSIZE_14x14_M}, {1200, 1200, HT_PATSIZE_12x12_M},
        {900, 900, HT_PATSIZE_10x10_M},   {400, 400, HT_PATSIZE_8x8_M},     {399, 399, HT_PATSIZE_6x6_M},
        {180, 180, HT_PATSIZE_6x6_M},     {179, 179, HT_PATSIZE_4x4_M},     {1200, 600, HT_PATSIZE_8x8_M},
        {300, 2400, HT_PATSIZE_6x6_M},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(HalftonePatternSize(c.x, c.y) == c.size);
    }
}

TEST_CASE("DEVINFO's capabilities follow the mode, EMF spooling and system colour matching") {
    ProgramEngine engine;
    struct Case {
        const char* name;
        DeviceMode mode;
        std::uint32_t emfSpooling;
        std::uint8_t colourMatching, icmType;
        FLONG caps;
    };
    constexpr FLONG raster = GCAPS_HALFTONE | GCAPS_COLOR_DITHER | GCAPS_MONO_DITHER;
    constexpr FLONG vector = 0x1F;
    // Journalling is refused unless EMF spooling is on. GCAPS_ICM needs colour matching on, the
    // system's type and a colour device together; the rows after it take away one of these at a
    // time. GCAPS_FORCEDITHER comes with raster monochrome.
    const Case cases[] = {
        {"raster colour", kRasterColour, 0, 0, 0, raster | GCAPS_DONTJOURNAL},
        {"raster monochrome", kRasterMonochrome, 0, 0, 0, raster | GCAPS_DONTJOURNAL | GCAPS_FORCEDITHER},
        {"vector", kVectorColour, 0, 0, 0, vector | GCAPS_DONTJOURNAL},
        {"vector, EMF spooling", kVectorColour, 1, 0, 0, vector},
        {"system colour matching", kVectorColour, 0, 1, 1, vector | GCAPS_DONTJOURNAL | GCAPS_ICM},
        {"driver colour matching", kVectorColour, 0, 1, 0, vector | GCAPS_DONTJOURNAL},
        {"colour matching off", kVectorColour, 0, 0, 1, vector | GCAPS_DONTJOURNAL},
        {"monochrome device",
         {0, ColourProcess::Continuous, DMCOLOR_MONOCHROME},
         0,
         1,
         1,
         vector | GCAPS_DONTJOURNAL},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        auto device = MakeDevice(c.mode);
        device->emfSpooling = c.emfSpooling;
        device->colourMatching = c.colourMatching;
        device->icmType = c.icmType;
        // Compares the full set of flags, so an extra capability fails as surely as a missing one.
        CHECK(DevInfoOf(*device).flGraphicsCaps == c.caps);
    }
}

TEST_CASE("Monochrome bands dither in cells of the halftone pattern and get a black and white palette") {
    ProgramEngine engine;
    // Taken before the first fill, so the count at the end can show how many palettes are still
    // held.
    const std::size_t palettesBefore = engine::CountLiveObjects().palettes;
    auto device = MakeDevice(kRasterMonochrome);
    // Most cells start from a resolution, so the two functions are checked against each other:
    // 1200 dpi gives the 12 x 12 pattern and a dither cell of 12. Pattern size 0 is the smallest
    // and gives a cell of 2.
    const std::pair<ULONG, USHORT> cells[] = {{HalftonePatternSize(1200, 1200), 12},
                                              {HalftonePatternSize(400, 400), 8},
                                              {HalftonePatternSize(399, 399), 6},
                                              {HalftonePatternSize(179, 179), 4},
                                              {0, 2}};
    for (const auto& [patternSize, cell] : cells) {
        CAPTURE(patternSize);
        const DEVINFO info = DevInfoOf(*device, patternSize);
        CHECK(info.cxDither == cell);
        CHECK(info.cyDither == cell);
        CHECK(info.iDitherFormat == BMF_1BPP);
    }
    // Index 0 is black and index 1 white, in that order, because the 1-bit bands use the palette
    // by index.
    CHECK(PaletteOf(device->defaultPalette).mode == PAL_INDEXED);
    CHECK(PaletteOf(device->defaultPalette).colours == std::vector<ULONG>{0x000000, 0xFFFFFF});
    // Each fill replaces the palette that the record held.
    CHECK(engine::CountLiveObjects().palettes == palettesBefore + 1);

    // A colour raster device has no dither cell, takes 24-bit dithers and gets a BGR palette
    // instead of an indexed one.
    auto colourDevice = MakeDevice(kRasterColour);
    const DEVINFO info = DevInfoOf(*colourDevice);
    CHECK(info.cxDither == 0);
    CHECK(info.iDitherFormat == BMF_24BPP);
    // The engine is told the same handle that the record keeps, so the record remains the one to
    // delete it.
    CHECK(info.hpalDefault == colourDevice->defaultPalette);
    CHECK(PaletteOf(info.hpalDefault).mode == PAL_BGR);
}

TEST_CASE("The default font is announced only in vector mode, by the hidden switch, without a language") {
    ProgramEngine engine;
    // A code page other than 1252, so a character set taken from the system differs from
    // ANSI_CHARSET.
    CodePageOverride codePage(1250);
    auto device = MakeDevice(kVectorColour);
    device->announcesDefaultFont = 1;
    DEVINFO info = DevInfoOf(*device);
    // 10.5 x 600 / 72 is 87.5, cut to 87. The width below is half the height, cut to 43.
    CHECK(info.lfDefaultFont.lfHeight == 87);  // 10.5 points at 600 dpi
    CHECK(info.lfDefaultFont.lfWidth == 43);
    CHECK(info.lfDefaultFont.lfWeight == FW_NORMAL);
    CHECK(info.lfDefaultFont.lfOutPrecision == OUT_STRING_PRECIS);
    CHECK(info.lfDefaultFont.lfClipPrecision == CLIP_STROKE_PRECIS);
    CHECK(info.lfDefaultFont.lfPitchAndFamily == (FIXED_PITCH | FF_ROMAN));
    CHECK(std::wstring_view(info.lfDefaultFont.lfFaceName) == L"\u660E\u671D");
    CHECK(info.lfDefaultFont.lfCharSet == EASTEUROPE_CHARSET);
    // The two ANSI fonts share the size of the default font but keep the ANSI character set
    // whatever the system's code page is.
    CHECK(info.lfAnsiVarFont.lfCharSet == ANSI_CHARSET);
    CHECK(info.lfAnsiVarFont.lfHeight == 87);
    // Compares the entire structures, including the characters after the end of the face name, so
    // the unused tail has to match too.
    CHECK(std::memcmp(&info.lfAnsiVarFont, &info.lfAnsiFixFont, sizeof(LOGFONTW)) == 0);
    CHECK(info.cFonts == 0);

    // Leaves the character set out on purpose: it is filled in even when no font is announced, as
    // the last check of this test shows.
    const auto blank = [](const LOGFONTW& font) {
        return font.lfHeight == 0 && font.lfWeight == 0 && font.lfFaceName[0] == L'\0';
    };
    // The switch is still on here, so the language alone must suppress the font.
    device->languageId = 1;
    CHECK(blank(DevInfoOf(*device).lfDefaultFont));
    // Put back to 0 so that the next check fails to announce because of the switch and nothing
    // else.
    device->languageId = 0;
    device->announcesDefaultFont = 0;
    CHECK(blank(DevInfoOf(*device).lfDefaultFont));
    auto rasterDevice = MakeDevice(kRasterColour);
    rasterDevice->announcesDefaultFont = 1;
    info = DevInfoOf(*rasterDevice);
    CHECK(blank(info.lfDefaultFont));
    CHECK(info.lfDefaultFont.lfCharSet == EASTEUROPE_CHARSET);
}

TEST_CASE("The default font's character set comes from the system's code page") {
    ProgramEngine engine;
    // 65001 takes the fallback, ANSI_CHARSET, which is also what 1252 gives by its own entry.
    const std::pair<USHORT, BYTE> codePages[] = {
        {932, SHIFTJIS_CHARSET}, {1361, JOHAB_CHARSET}, {874, THAI_CHARSET},
        {1252, ANSI_CHARSET},    {65001, ANSI_CHARSET},  // not in the table
    };
    // The announcing switch stays off, since the character set does not depend on it.
    auto device = MakeDevice(kVectorColour);
    for (const auto& [codePage, charset] : codePages) {
        CAPTURE(codePage);
        // Made anew in each round and gone before the next one, so just one override uses the
        // shared global at a time.
        CodePageOverride reported(codePage);
        CHECK(DevInfoOf(*device).lfDefaultFont.lfCharSet == charset);
    }
}

TEST_CASE("DEVINFO fails without a palette") {
    ProgramEngine engine;
    engine::ServiceOverride noPalette(GetModuleHandleW(nullptr), &engine::services::EngCreatePalette,
                                      &MakeNoPalette);
    // Without this the fill would get a working palette service and the failure below would not be
    // tested.
    REQUIRE(noPalette.active());
    auto device = MakeDevice(kRasterMonochrome);
    DEVINFO info{};
    CHECK_FALSE(FillDevInfo(*device, sizeof info, &info, 0));
    // A failed fill must leave no handle behind that a later clean-up would try to delete.
    CHECK(device->defaultPalette == nullptr);
}

}  // namespace kelm::test
