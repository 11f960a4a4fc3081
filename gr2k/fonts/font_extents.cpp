// The sizes of a device font realised at a transform, and the two queries that ask for them.
#include "fonts/font_extents.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

#include "device/device_record.h"
#include "fonts/device_fonts.h"
#include "text/text_geometry.h"

namespace kelm::rendering {
namespace {

// Font units whose transform gives the scale along the baseline, in 1/4096 of a unit.
constexpr LONG kScaleUnits = 4096;
constexpr int kScaleShift = 12;
// Font units whose transform gives the base and side directions.
constexpr LONG kDirectionUnits = 1000;
constexpr std::int64_t kHalfPixel = 8;         // in 28.4
constexpr std::int64_t kWholePixels = ~0xFLL;  // clears the fraction of a 28.4 value
// The em of the device fonts in font units, which a proportional font box exceeds.
constexpr LONG kDeviceFontEm = 1000;

// A 28.4 value rounded to the nearest whole pixel.
FIX Rounded(std::int64_t value) { return static_cast<FIX>((value + kHalfPixel) & kWholePixels); }

FLOATL AsFloatl(float value) {
    if constexpr (std::is_same_v<FLOATL, float>) {
        return value;
    } else {
        FLOATL bits{};
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
}

// The font's transform applied to one point of font units.
template <class Point>
std::optional<Point> Apply(XFORMOBJ& transform, ULONG mode, LONG x, LONG y) {
    POINTL in{x, y};
    Point out{};
    if (!XFORMOBJ_bApplyXform(&transform, mode, 1, &in, &out))
        return std::nullopt;
    return out;
}

std::optional<POINTFIX> ToFix(XFORMOBJ& transform, LONG x, LONG y) {
    return Apply<POINTFIX>(transform, XF_LTOFX, x, y);
}

std::optional<POINTL> ToDevice(XFORMOBJ& transform, LONG x, LONG y) {
    return Apply<POINTL>(transform, XF_LTOL, x, y);
}

std::int64_t Length(const POINTFIX& point) { return IntegerHypot(point.x, point.y); }

// The length in 28.4 of (0, y) font units, negative for a negative y.
std::optional<std::int64_t> SignedHeight(XFORMOBJ& transform, LONG y) {
    const std::optional<POINTFIX> point = ToFix(transform, 0, y);
    if (!point)
        return std::nullopt;
    return y < 0 ? -Length(*point) : Length(*point);
}

// The unit vector along the transform of (x, y) font units.
std::optional<POINTE> UnitVector(XFORMOBJ& transform, LONG x, LONG y) {
    const std::optional<POINTFIX> point = ToFix(transform, x, y);
    if (!point)
        return std::nullopt;
    const auto length = static_cast<std::int32_t>(Length(*point));
    return POINTE{AsFloatl(FloatRatio(point->x, length)), AsFloatl(FloatRatio(point->y, length))};
}

// The descender the engine reserves: the font box's, less what a proportional font box holds
// beyond the em, for fixed-pitch fonts that are not fixed-pitch in double bytes.
LONG MaximumDescent(const IFIMETRICS& metrics) {
    const RECTL& box = metrics.rclFontBox;
    const LONG descent = box.bottom < 0 ? -box.bottom : box.bottom;
    const bool fixedPitch = (metrics.jWinPitchAndFamily & FIXED_PITCH) != 0;
    if (!fixedPitch || (metrics.flInfo & FM_INFO_DBCS_FIXED_PITCH) != 0)
        return descent;
    return std::max<LONG>(0, descent - ((box.top - box.bottom) - kDeviceFontEm));
}

}  // namespace

bool FillGlyphData(const IFIMETRICS& metrics, XFORMOBJ& transform, HGLYPH glyph, GLYPHDATA& data) {
    const std::optional<POINTFIX> scale = ToFix(transform, kScaleUnits, 0);
    const std::optional<std::int64_t> bottom = SignedHeight(transform, metrics.rclFontBox.bottom);
    const std::optional<std::int64_t> top = SignedHeight(transform, metrics.rclFontBox.top);
    if (!scale || !bottom || !top)
        return false;
    const std::int64_t width = DeviceGlyphWidth(metrics, glyph);
    data.fxInkBottom = Rounded(*bottom);
    data.fxInkTop = Rounded(*top);
    data.fxD = Rounded((width * Length(*scale)) >> kScaleShift);
    data.fxA = 0;
    data.fxAB = data.fxD;
    data.ptqD.x.HighPart = Rounded((scale->x * width) >> kScaleShift);
    data.ptqD.x.LowPart = 0;
    data.ptqD.y.HighPart = Rounded((scale->y * width) >> kScaleShift);
    data.ptqD.y.LowPart = 0;
    data.hg = glyph;
    return true;
}

bool FillDeviceMetrics(const IFIMETRICS& metrics, XFORMOBJ& transform, FD_DEVICEMETRICS& out) {
    const std::optional<POINTE> base = UnitVector(transform, kDirectionUnits, 0);
    const std::optional<POINTE> side = UnitVector(transform, 0, -kDirectionUnits);
    const std::optional<POINTL> widest = ToDevice(transform, metrics.fwdMaxCharInc, 0);
    const std::optional<POINTFIX> ascent = ToFix(transform, 0, metrics.rclFontBox.top);
    const std::optional<POINTFIX> descent = ToFix(transform, 0, MaximumDescent(metrics));
    const std::optional<POINTL> underline = ToDevice(transform, 0, -metrics.fwdUnderscorePosition);
    const std::optional<POINTL> strikeOut = ToDevice(transform, 0, -metrics.fwdStrikeoutPosition);
    const std::optional<POINTL> thickness = ToDevice(transform, 0, metrics.fwdUnderscoreSize);
    if (!base || !side || !widest || !ascent || !descent || !underline || !strikeOut || !thickness)
        return false;
    out = FD_DEVICEMETRICS{};
    out.flRealizedType = 0;
    out.pteBase = *base;
    out.pteSide = *side;
    out.cxMax = IntegerHypot(widest->x, widest->y);
    out.lD = (metrics.flInfo & FM_INFO_CONSTANT_WIDTH) != 0 ? static_cast<LONG>(out.cxMax) : 0;
    out.fxMaxAscender = Rounded(Length(*ascent));
    out.fxMaxDescender = Rounded(Length(*descent));
    out.ptlUnderline1 = *underline;
    out.ptlStrikeout = *strikeOut;
    out.ptlULThickness = *thickness;
    out.ptlSOThickness = *thickness;
    return true;
}

bool FillAdvanceWidths(const IFIMETRICS& metrics, XFORMOBJ& transform, std::span<const HGLYPH> glyphs,
                       USHORT* widths) {
    const std::optional<POINTFIX> scale = ToFix(transform, kScaleUnits, 0);
    if (!scale)
        return false;
    const std::int64_t length = Length(*scale);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::int64_t width = DeviceGlyphWidth(metrics, glyphs[i]);
        widths[i] = static_cast<USHORT>(Rounded((width * length) >> kScaleShift));
    }
    return true;
}

namespace {

constexpr LONG kNoGlyphBits = 0;

LONG QueryFontData(const IFIMETRICS& metrics, FONTOBJ& font, ULONG mode, HGLYPH glyph, GLYPHDATA* data,
                   PVOID buffer, ULONG size) {
    constexpr LONG kDeviceMetricsSize = sizeof(FD_DEVICEMETRICS);
    if (mode != QFD_GLYPHANDBITMAP && mode != QFD_MAXEXTENTS)
        return FD_ERROR;
    if (mode == QFD_GLYPHANDBITMAP && data == nullptr)
        return kNoGlyphBits;
    if (mode == QFD_MAXEXTENTS && buffer == nullptr)
        return kDeviceMetricsSize;
    // A short buffer is never written beyond its size.
    if (mode == QFD_MAXEXTENTS && size < sizeof(FD_DEVICEMETRICS)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FD_ERROR;
    }
    XFORMOBJ* transform = FONTOBJ_pxoGetXform(&font);
    if (transform == nullptr)
        return FD_ERROR;
    if (mode == QFD_GLYPHANDBITMAP)
        return FillGlyphData(metrics, *transform, glyph, *data) ? kNoGlyphBits : FD_ERROR;
    FD_DEVICEMETRICS extents{};
    if (!FillDeviceMetrics(metrics, *transform, extents))
        return FD_ERROR;
    // The engine's buffer need not be aligned for the structure.
    std::memcpy(buffer, &extents, sizeof extents);
    return kDeviceMetricsSize;
}

BOOL QueryAdvanceWidths(const DeviceRecord& device, FONTOBJ* font, ULONG mode, HGLYPH* glyphs, PVOID widths,
                        ULONG count) {
    if (mode != QAW_GETWIDTHS && mode != QAW_GETEASYWIDTHS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (count == 0)
        return TRUE;
    if (font == nullptr || glyphs == nullptr || widths == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const IFIMETRICS* metrics = QueriedFace(device, font->iFace);
    if (metrics == nullptr)
        return FALSE;
    XFORMOBJ* transform = FONTOBJ_pxoGetXform(font);
    if (transform == nullptr)
        return FALSE;
    return FillAdvanceWidths(*metrics, *transform, {glyphs, count}, static_cast<USHORT*>(widths)) ? TRUE
                                                                                                  : FALSE;
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

// QFD_GLYPHANDBITMAP: a glyph's advance and ink height, no bits (0); QFD_MAXEXTENTS: the
// FD_DEVICEMETRICS of the realised font, or its size without a buffer. FD_ERROR otherwise.
extern "C" LONG APIENTRY DrvQueryFontData(DHPDEV handle, FONTOBJ* font, ULONG mode, HGLYPH glyph,
                                          GLYPHDATA* data, PVOID buffer, ULONG size) {
    const DeviceRecord* device = QueriedDevice(handle);
    if (device == nullptr)
        return FD_ERROR;
    if (font == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FD_ERROR;
    }
    const IFIMETRICS* metrics = QueriedFace(*device, font->iFace);
    if (metrics == nullptr)
        return FD_ERROR;
    return QueryFontData(*metrics, *font, mode, glyph, data, buffer, size);
}

// The advance widths of `count` glyphs as 16-bit 28.4 values.
extern "C" BOOL APIENTRY DrvQueryAdvanceWidths(DHPDEV handle, FONTOBJ* font, ULONG mode, HGLYPH* glyphs,
                                               PVOID widths, ULONG count) {
    const DeviceRecord* device = QueriedDevice(handle);
    if (device == nullptr)
        return FALSE;
    return QueryAdvanceWidths(*device, font, mode, glyphs, widths, count);
}
