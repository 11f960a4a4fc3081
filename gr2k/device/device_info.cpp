/*
 * Turns the settings in a device record into the two structures that the graphics engine reads
 * when a device is enabled. Both fills build a complete, zeroed structure locally and then copy no
 * more bytes than the caller's size allows, so a shorter buffer receives a prefix. Raster mode,
 * colour process and colour setting together choose the pixel format, halftone format,
 * capabilities and palette. The DEVINFO fill also changes the record, whose default palette it
 * replaces, and it reads the device font count, which has to be set beforehand.
 */
#include "device/device_info.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>

namespace kelm::rendering {
namespace {

constexpr ULONG kGdiInfoVersion = 0x500;

// kdmExtPrintArea value that reports the printable size in millimetres; the others report it in
// micrometres, which GDIINFO marks by a negative size.
constexpr std::int16_t kPrintAreaInMillimetres = 2;
constexpr std::int32_t kMicrometresPerTenthMm = 100;
constexpr std::int32_t kTenthsPerMillimetre = 10;

constexpr ULONG kAllColours = 0xFFFFFF;
constexpr ULONG kAspectDiagonalPerMille = 1414;  // the diagonal of a square pixel, in thousandths
constexpr ULONG kStyleStepsPerInch = 25;

constexpr FLONG kTextCaps = TC_OP_CHARACTER | TC_OP_STROKE | TC_CP_STROKE | TC_CR_90 | TC_CR_ANY |
                            TC_UA_ABLE | TC_SO_ABLE | TC_VA_ABLE;
static_assert(kTextCaps == 0x581F);

struct ColourFormat {
    ULONG bitsPerPixel;
    ULONG planes;
    ULONG colours;
    ULONG paletteRegisters;
};

constexpr ColourFormat kOneBitFormat{1, 1, 2, 2};
constexpr ColourFormat kEightColourFormat{1, 1, 8, 20};
constexpr ColourFormat kPlanarFormat{8, 3, kAllColours, kAllColours};
constexpr ColourFormat kTrueColourFormat{24, 1, kAllColours, kAllColours};

ColourFormat DeviceColourFormat(const DeviceRecord& device) {
    // In raster mode only the bilevel process on a monochrome device gives one bit. Bilevel on a
    // colour device gives three planes of 8 bits here, while the same settings in vector mode give
    // the eight-colour format.
    if (device.rasterMode != 0)
        return IsRasterMonochrome(device) ? kOneBitFormat : kPlanarFormat;
    switch (device.colourProcess) {
        case ColourProcess::Bilevel:
            return device.colour == DMCOLOR_COLOR ? kEightColourFormat : kOneBitFormat;
        case ColourProcess::Continuous:
            return kTrueColourFormat;
        default:
            return kPlanarFormat;
    }
}

// The device's primaries, white point, gamma and dye impurities, in the engine's 4-decimal units.
constexpr COLORINFO kDeviceColours{
    .Red = {6380, 3350, 0},
    .Green = {2345, 6075, 0},
    .Blue = {1410, 932, 0},
    .Cyan = {2000, 2450, 0},
    .Magenta = {5210, 2100, 0},
    .Yellow = {4750, 5100, 0},
    .AlignmentWhite = {3127, 3290, 0},
    .RedGamma = 12500,
    .GreenGamma = 12500,
    .BlueGamma = 12500,
    .MagentaInCyanDye = 585,
    .YellowInCyanDye = 120,
    .CyanInMagentaDye = 0,
    .YellowInMagentaDye = 0,
    .CyanInYellowDye = 0,
    .MagentaInYellowDye = 10000,
};

// A GDIINFO size: millimetres, or micrometres as a negative number.
ULONG PrintableSize(const DeviceRecord& device, std::int32_t tenthMm) {
    // A width of 2105 tenths gives 210 here, the fraction being dropped. Otherwise it gives 2105 *
    // 100 = 210500 micrometres, returned as -210500 in the unsigned field.
    if (device.extendedPrintArea == kPrintAreaInMillimetres)
        return static_cast<ULONG>(tenthMm / kTenthsPerMillimetre);
    return static_cast<ULONG>(-(tenthMm * kMicrometresPerTenthMm));
}

struct HalftoneStep {
    ULONG minimumResolution;
    ULONG patternSize;
};

// The rows have to stay in descending order, because the search takes the first one whose minimum
// is met: 600 dpi passes over 2400 to 900 and stops at 400, the 8x8 pattern.
constexpr std::array<HalftoneStep, 6> kHalftoneSteps{{
    {2400, HT_PATSIZE_16x16_M},
    {1800, HT_PATSIZE_14x14_M},
    {1200, HT_PATSIZE_12x12_M},
    {900, HT_PATSIZE_10x10_M},
    {400, HT_PATSIZE_8x8_M},
    {180, HT_PATSIZE_6x6_M},
}};

// Character sets of the default font by the system's ANSI code page.
struct CharsetCodePage {
    BYTE charset;
    USHORT codePage;
};

constexpr std::array<CharsetCodePage, 14> kCharsetCodePages{{
    {ANSI_CHARSET, 1252},
    {SHIFTJIS_CHARSET, 932},
    {HANGEUL_CHARSET, 949},
    {JOHAB_CHARSET, 1361},
    {GB2312_CHARSET, 936},
    {CHINESEBIG5_CHARSET, 950},
    {HEBREW_CHARSET, 1255},
    {ARABIC_CHARSET, 1256},
    {GREEK_CHARSET, 1253},
    {TURKISH_CHARSET, 1254},
    {BALTIC_CHARSET, 1257},
    {EASTEUROPE_CHARSET, 1250},
    {RUSSIAN_CHARSET, 1251},
    {THAI_CHARSET, 874},
}};

BYTE CharsetOfCurrentCodePage() {
    USHORT oemCodePage = 0;
    USHORT ansiCodePage = 0;
    // The call reports both code pages, but only the ANSI one is looked up. A page without a row
    // in the table, such as 65001, falls back to ANSI_CHARSET.
    EngGetCurrentCodePage(&oemCodePage, &ansiCodePage);
    const auto row =
        std::find_if(kCharsetCodePages.begin(), kCharsetCodePages.end(),
                     [&](const CharsetCodePage& entry) { return entry.codePage == ansiCodePage; });
    return row != kCharsetCodePages.end() ? row->charset : BYTE{ANSI_CHARSET};
}

constexpr std::uint32_t kRasterGraphicsCaps = GCAPS_HALFTONE | GCAPS_COLOR_DITHER | GCAPS_MONO_DITHER;
constexpr std::uint32_t kVectorGraphicsCaps =
    GCAPS_BEZIERS | GCAPS_GEOMETRICWIDE | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE;

// Colour matching by the system is offered only to a colour device whose settings ask for it.
constexpr std::uint8_t kColourMatchingOn = 1;
constexpr std::uint8_t kIcmTypeSystem = 1;

FLONG GraphicsCaps(const DeviceRecord& device) {
    // The raster set claims no curves, wide lines or fill modes; only vector mode offers to take
    // those from the engine.
    FLONG caps = device.rasterMode != 0 ? kRasterGraphicsCaps : kVectorGraphicsCaps;
    // EMF spooling needs the engine to journal the job; otherwise the driver asks it not to.
    if (device.emfSpooling != 0)
        caps &= ~FLONG{GCAPS_DONTJOURNAL};
    else
        caps |= GCAPS_DONTJOURNAL;
    if (device.colour == DMCOLOR_COLOR && device.colourMatching == kColourMatchingOn &&
        device.icmType == kIcmTypeSystem)
        caps |= GCAPS_ICM;
    return caps;
}

// The announced default font: 10.5 points of the Mincho face, fixed pitch, in the Japanese set.
constexpr wchar_t kDefaultFontFace[] = L"\u660E\u671D";
constexpr LONG kDefaultFontHalfPoints = 21;
constexpr LONG kHalfPointsPerInch = 144;

LOGFONTW DefaultFont(const DeviceRecord& device) {
    LOGFONTW font{};
    // The font stays all zero unless vector mode, no language and the announcing setting come
    // together. FillDevInfo still writes character sets into that empty font.
    if (device.rasterMode != 0 || device.languageId != 0 || device.announcesDefaultFont == 0)
        return font;
    const LONG resolution = device.resolution;
    // Multiplying before dividing keeps the precision: 600 dpi gives 600 * 21 / 144 = 87 dots, cut
    // from 87.5, and a width of 43. A positive lfHeight asks for the cell height, not the
    // character height.
    font.lfHeight = resolution * kDefaultFontHalfPoints / kHalfPointsPerInch;
    font.lfWidth = font.lfHeight / 2;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_STRING_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfPitchAndFamily = FIXED_PITCH | FF_ROMAN;
    // The copy stops one short of the array, and the zeroed structure supplies the terminator.
    std::wcsncpy(font.lfFaceName, kDefaultFontFace, LF_FACESIZE - 1);
    return font;
}

// The dither cell of monochrome bands: the halftone pattern's side, 2 to 16.
USHORT DitherSize(ULONG halftonePatternSize) {
    // The engine numbers its sizes in pairs, plain and _M, so halving the index drops the variant:
    // HT_PATSIZE_8x8_M is 7, and (7 / 2 + 1) * 2 = 8.
    return static_cast<USHORT>((halftonePatternSize / 2 + 1) * 2);
}

HPALETTE CreateDefaultPalette(const DeviceRecord& device) {
    // Index 0 is black and index 1 white, so a set bit in a monochrome band means white. The other
    // modes hold colours directly in the pixel and need no table.
    if (IsRasterMonochrome(device)) {
        ULONG blackAndWhite[] = {0x000000, 0xFFFFFF};
        return EngCreatePalette(PAL_INDEXED, static_cast<ULONG>(std::size(blackAndWhite)), blackAndWhite, 0,
                                0, 0);
    }
    return EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
}

}  // namespace

ULONG HalftonePatternSize(ULONG x, ULONG y) {
    const ULONG resolution = std::min(x, y);
    for (const HalftoneStep& step : kHalftoneSteps) {
        if (resolution >= step.minimumResolution)
            return step.patternSize;
    }
    return HT_PATSIZE_4x4_M;
}

void FillGdiInfo(const DeviceRecord& device, ULONG size, GDIINFO* gdiInfo) {
    if (gdiInfo == nullptr)
        return;
    const ULONG resolution = device.resolution;
    const ColourFormat format = DeviceColourFormat(device);
    GDIINFO info{};
    info.ulVersion = kGdiInfoVersion;
    info.ulTechnology = DT_RASPRINTER;
    info.ulHorzSize = PrintableSize(device, device.paper.printableWidthTenthMm);
    info.ulVertSize = PrintableSize(device, device.paper.printableLengthTenthMm);
    info.ulHorzRes = static_cast<ULONG>(device.paper.printableWidth);
    info.ulVertRes = static_cast<ULONG>(device.paper.printableLength);
    info.cBitsPixel = format.bitsPerPixel;
    info.cPlanes = format.planes;
    info.ulNumColors = format.colours;
    info.ulNumPalReg = format.paletteRegisters;
    info.ulLogPixelsX = resolution;
    info.ulLogPixelsY = resolution;
    info.flTextCaps = kTextCaps;
    info.ulAspectX = resolution;
    info.ulAspectY = resolution;
    // At 600 dpi this is 600 * 1414 / 1000 = 848, in whole dots.
    info.ulAspectXY = resolution * kAspectDiagonalPerMille / 1000;
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    info.denStyleStep = static_cast<LONG>(resolution / kStyleStepsPerInch);
    info.ptlPhysOffset = {device.paper.xOffset, device.paper.yOffset};
    info.szlPhysSize = {device.paper.width, device.paper.length};
    info.ciDevice = kDeviceColours;
    info.ulPrimaryOrder = PRIMARY_ORDER_CBA;
    info.ulHTPatternSize = HalftonePatternSize(resolution, resolution);
    // This follows the raster monochrome test and not cBitsPixel: vector bilevel reports one bit
    // per pixel but takes 24-bit halftones, in line with its dither format in FillDevInfo.
    info.ulHTOutputFormat = IsRasterMonochrome(device) ? HT_FORMAT_1BPP : HT_FORMAT_24BPP;
    info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
    // When the caller's size is larger than the structure, the bytes beyond it are left untouched.
    std::memcpy(gdiInfo, &info, std::min<std::size_t>(size, sizeof info));
}

bool FillDevInfo(DeviceRecord& device, ULONG size, DEVINFO* devInfo, ULONG halftonePatternSize) {
    DEVINFO info{};
    info.flGraphicsCaps = GraphicsCaps(device);
    info.lfDefaultFont = DefaultFont(device);
    info.lfAnsiVarFont = info.lfDefaultFont;
    info.lfAnsiVarFont.lfCharSet = ANSI_CHARSET;
    info.lfAnsiFixFont = info.lfAnsiVarFont;
    // The character set written by DefaultFont reaches none of the three fonts: both ANSI fonts
    // carry ANSI_CHARSET, and the default font takes the set of the system's code page.
    info.lfDefaultFont.lfCharSet = CharsetOfCurrentCodePage();

    // A palette from an earlier fill is deleted first, or its handle would leak. Clearing the
    // field at once keeps the record from holding a deleted handle, which its release would delete
    // again.
    if (device.defaultPalette != nullptr) {
        EngDeletePalette(device.defaultPalette);
        device.defaultPalette = nullptr;
    }
    // Only this mode sets a dither cell and forces dithering; in the others cxDither and cyDither
    // stay 0.
    if (IsRasterMonochrome(device)) {
        info.cxDither = DitherSize(halftonePatternSize);
        info.cyDither = info.cxDither;
        info.iDitherFormat = BMF_1BPP;
        info.flGraphicsCaps |= GCAPS_FORCEDITHER;
    } else {
        info.iDitherFormat = BMF_24BPP;
    }
    device.defaultPalette = CreateDefaultPalette(device);
    // On failure the caller's DEVINFO has not been written, and the record is left with a null
    // palette, which its release skips.
    if (device.defaultPalette == nullptr)
        return false;
    info.hpalDefault = device.defaultPalette;
    info.cFonts = device.deviceFontCount;
    // A null DEVINFO skips only the copy; the record's palette has been replaced all the same.
    if (devInfo != nullptr)
        std::memcpy(devInfo, &info, std::min<std::size_t>(size, sizeof info));
    return true;
}

}  // namespace kelm::rendering
