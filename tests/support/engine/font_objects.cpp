/*
 * Turns installed fonts and device font metrics into the FONTOBJ, glyph and STROBJ data a driver
 * reads. EngineFont measures a GDI font at device size for glyphs and at design size for its
 * IFIMETRICS, then builds glyph data on demand and caches it by glyph and mode. EngineString takes
 * advances from the font or the caller, places the glyphs in Lay and hands them out whole or in
 * batches. Both objects register themselves as the last step of their set-up, and the pointers
 * they give out lead into their own members.
 */
#include "font_objects.h"

#include "object_registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelm::test::engine {
namespace {

constexpr LONG kFixShift = 4;    // 28.4 fixed point
constexpr int kFixedToFix = 12;  // 16.16 outline points to 28.4
// Half of a 28.4 step, added before the shift so that it rounds to the nearest instead of down.
constexpr LONG kFixedHalfFix = 1 << (kFixedToFix - 1);
constexpr int kQuadShift = 32;  // POINTQF is 32.32
constexpr ULONG kGlyphBitsHeader = offsetof(GLYPHBITS, aj);
constexpr LONG kWeightBold = FW_BOLD;
constexpr LONG kWeightNormal = FW_NORMAL;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTenthsInHalfTurn = 1800.0;
constexpr std::size_t kOneBatch = 24;  // glyphs of a string that GDI hands in one batch
constexpr std::size_t kBatch = 10;     // glyphs of each batch of a longer string

// The font transform: notional units to device pixels, the baseline turned counter-clockwise.
XFORM RotatedScale(float scale, LONG escapement) {
    const double radians = static_cast<double>(escapement) * kPi / kTenthsInHalfTurn;
    // An escapement of 900 tenths of a degree gives c = 0 and s = scale. A step along the baseline
    // then maps to (0, -scale), which is upwards because device y grows downwards.
    const auto c = static_cast<float>(std::cos(radians)) * scale;
    const auto s = static_cast<float>(std::sin(radians)) * scale;
    return {c, -s, s, c, 0.0f, 0.0f};
}

ULONG NextFontUnique() {
    // Starts at 0 and is raised before use, so no registered font has the number 0.
    static ULONG unique = 0;
    const EngineLock lock;
    return ++unique;
}

// A FIXED lists its fraction first, so {0, 1} is 1.0.
const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// A DC with the font selected, for the measurements of one call.
class FontDc {
public:
    explicit FontDc(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_ != nullptr)
            previous_ = SelectObject(dc_, font);
    }
    ~FontDc() {
        if (dc_ != nullptr) {
            // The font must be out of the DC before its owner deletes it, since GDI keeps a font
            // that is still selected.
            SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

std::vector<std::uint8_t> OutlineMetrics(HFONT font) {
    const FontDc dc(font);
    // The first call asks only for the size, which includes the name strings behind the structure.
    // It is 0 for a font without outline metrics, and callers take the empty result as that.
    const UINT size = GetOutlineTextMetricsW(dc.get(), 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    if (size == 0 ||
        GetOutlineTextMetricsW(dc.get(), size, reinterpret_cast<OUTLINETEXTMETRICW*>(bytes.data())) == 0)
        return {};
    return bytes;
}

std::wstring TextAt(const std::vector<std::uint8_t>& metrics, PSTR offset) {
    // The otmp members are declared as pointers but hold byte offsets from the start of the
    // structure. An offset past the block gives an empty name.
    const auto at = reinterpret_cast<std::size_t>(offset);
    return at < metrics.size() ? std::wstring(reinterpret_cast<const wchar_t*>(metrics.data() + at))
                               : std::wstring();
}

// The nearest 28.4 point, y turned downwards.
POINTFIX ToDevice(const POINTFX& point) {
    const auto value = [](const FIXED& f) {
        // 1.5 is 0x18000; with the half added, shifted right by 12, it is 24, which is 1.5 in
        // sixteenths.
        return ((static_cast<LONG>(f.value) << 16 | f.fract) + kFixedHalfFix) >> kFixedToFix;
    };
    return {value(point.x), -value(point.y)};
}

POINTFIX TwoThirds(POINTFIX from, POINTFIX to) {
    // A cubic equals the quadratic when its control points lie two thirds of the way from each end
    // to the quadratic's control point. Multiplying first keeps the precision: from 0 to 48 gives
    // 96 / 3 = 32.
    return {from.x + (to.x - from.x) * 2 / 3, from.y + (to.y - from.y) * 2 / 3};
}

// A quadratic spline of the outline format as cubic Béziers: on-curve points lie between
// consecutive control points.
void AddQuadraticSpline(EnginePath& path, POINTFIX& current, const POINTFX* points, WORD count) {
    // Each point but the last is a control point, so count points make count - 1 curves.
    for (WORD i = 0; i + 1 < count; ++i) {
        const POINTFIX control = ToDevice(points[i]);
        const POINTFIX next = ToDevice(points[i + 1]);
        // With three points, the first curve ends midway between points 0 and 1, and the second
        // ends at point 2 itself.
        const POINTFIX end =
            i + 2 < count ? POINTFIX{(control.x + next.x) / 2, (control.y + next.y) / 2} : next;
        path.BezierTo(TwoThirds(current, control), TwoThirds(end, control), end);
        current = end;
    }
}

// The buffer is a run of polygons, each a header followed by curve records of varying length. `at`
// steps from polygon to polygon, `curve` from record to record within one.
void ReadOutline(EnginePath& path, const std::vector<std::uint8_t>& buffer) {
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
        const auto* header = reinterpret_cast<const TTPOLYGONHEADER*>(buffer.data() + at);
        // The length is cut to the buffer, so that a polygon's curves aren't read past its end.
        const std::size_t end = std::min<std::size_t>(at + header->cb, buffer.size());
        POINTFIX current = ToDevice(header->pfxStart);
        path.MoveTo(current);
        for (std::size_t curve = at + sizeof(TTPOLYGONHEADER); curve + sizeof(TTPOLYCURVE) <= end;) {
            const auto* polyCurve = reinterpret_cast<const TTPOLYCURVE*>(buffer.data() + curve);
            if (polyCurve->wType == TT_PRIM_LINE) {
                // `current` follows every line point, because a spline after the lines starts from
                // there.
                for (WORD i = 0; i < polyCurve->cpfx; ++i)
                    path.LineTo(current = ToDevice(polyCurve->apfx[i]));
            } else {
                AddQuadraticSpline(path, current, polyCurve->apfx, polyCurve->cpfx);
            }
            // sizeof(TTPOLYCURVE) already includes one point, hence the offset of the array: 3
            // points take 4 + 3 * 8 = 28 bytes.
            curve += offsetof(TTPOLYCURVE, apfx) + sizeof(POINTFX) * polyCurve->cpfx;
        }
        path.Close();
        // At least a header's length, so that the loop moves on even when cb is 0.
        at += std::max<std::size_t>(header->cb, sizeof(TTPOLYGONHEADER));
    }
}

}  // namespace

// Measures in three passes: the font as asked for, an upright twin for line metrics and advances,
// and a twin at design size for the IFIMETRICS. If outline metrics can't be had, the constructor
// returns early, before the transform is made and the FONTOBJ registered.
EngineFont::EngineFont(const std::wstring& face, LONG emHeight, LONG resolution, bool bold, bool italic,
                       LONG escapement) {
    // A negative height asks GDI for this em height; a positive one would mean the cell height.
    logFont_.lfHeight = -emHeight;
    logFont_.lfEscapement = escapement;
    logFont_.lfOrientation = escapement;
    logFont_.lfWeight = bold ? kWeightBold : kWeightNormal;
    logFont_.lfItalic = italic ? TRUE : FALSE;
    logFont_.lfCharSet = DEFAULT_CHARSET;
    logFont_.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    logFont_.lfQuality = NONANTIALIASED_QUALITY;
    face.copy(logFont_.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logFont_);
    const std::vector<std::uint8_t> device =
        font_ != nullptr ? OutlineMetrics(font_) : std::vector<std::uint8_t>{};
    if (device.empty())
        return;
    // Refers into `device`, which must stay alive until cxMax is taken from it near the end.
    const auto& deviceMetrics = *reinterpret_cast<const OUTLINETEXTMETRICW*>(device.data());
    LOGFONTW upright = logFont_;
    upright.lfEscapement = upright.lfOrientation = 0;
    // upright_ stays null for a font that isn't turned, and MeasureLines and Advance then measure
    // with font_ itself.
    if (escapement != 0)
        upright_ = CreateFontIndirectW(&upright);
    MeasureLines();
    LOGFONTW design = upright;
    // At an em height equal to the em square, one pixel is one design unit, so this font's metrics
    // come out in the notional units IFIMETRICS wants. For an em square of 2048 the height is
    // -2048.
    design.lfHeight = -static_cast<LONG>(deviceMetrics.otmEMSquare);
    HFONT designFont = CreateFontIndirectW(&design);
    const std::vector<std::uint8_t> units = OutlineMetrics(designFont);
    DeleteObject(designFont);
    if (units.empty())
        return;
    const auto& m = *reinterpret_cast<const OUTLINETEXTMETRICW*>(units.data());
    const std::wstring family = TextAt(units, m.otmpFamilyName);
    const std::wstring faceName = TextAt(units, m.otmpFaceName);
    const std::wstring style = TextAt(units, m.otmpStyleName);
    // The 3 is for the terminators; the total is in bytes.
    const std::size_t names = (family.size() + faceName.size() + style.size() + 3) * sizeof(wchar_t);
    // Rounded up to whole BlockUnits, so that the structure and the names behind it fit an aligned
    // block.
    metrics_.resize((sizeof(IFIMETRICS) + names + sizeof(BlockUnit) - 1) / sizeof(BlockUnit));
    IFIMETRICS& ifi = *metrics();
    ifi.cjThis = static_cast<ULONG>(sizeof(IFIMETRICS) + names);
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<std::uint8_t*>(&ifi) + sizeof(IFIMETRICS));
    // Notes where a name starts, counted in bytes from the start of the structure, then copies it
    // and moves `text` past its terminator for the next one. The three names therefore must add up
    // to the size reserved above.
    const auto place = [&](const std::wstring& name, PTRDIFF& offset) {
        offset = reinterpret_cast<std::uint8_t*>(text) - reinterpret_cast<std::uint8_t*>(&ifi);
        text = std::copy(name.begin(), name.end(), text);
        *text++ = L'\0';
    };
    place(family, ifi.dpwszFamilyName);
    place(style, ifi.dpwszStyleName);
    place(faceName, ifi.dpwszFaceName);
    // Shares the face name's bytes; no further string was reserved.
    ifi.dpwszUniqueName = ifi.dpwszFaceName;
    ifi.jWinCharSet = m.otmTextMetrics.tmCharSet;
    ifi.jWinPitchAndFamily = m.otmTextMetrics.tmPitchAndFamily;
    ifi.usWinWeight = static_cast<USHORT>(m.otmTextMetrics.tmWeight);
    ifi.fwdUnitsPerEm = static_cast<FWORD>(m.otmEMSquare);
    ifi.fwdWinAscender = static_cast<FWORD>(m.otmTextMetrics.tmAscent);
    ifi.fwdWinDescender = static_cast<FWORD>(m.otmTextMetrics.tmDescent);
    ifi.fwdTypoAscender = static_cast<FWORD>(m.otmAscent);
    ifi.fwdTypoDescender = static_cast<FWORD>(m.otmDescent);
    ifi.fwdAveCharWidth = static_cast<FWORD>(m.otmTextMetrics.tmAveCharWidth);
    ifi.fwdMaxCharInc = static_cast<FWORD>(m.otmTextMetrics.tmMaxCharWidth);
    ifi.wcFirstChar = m.otmTextMetrics.tmFirstChar;
    ifi.wcLastChar = m.otmTextMetrics.tmLastChar;
    ifi.wcDefaultChar = m.otmTextMetrics.tmDefaultChar;
    ifi.wcBreakChar = m.otmTextMetrics.tmBreakChar;
    ifi.rclFontBox = {m.otmrcFontBox.left, m.otmrcFontBox.top, m.otmrcFontBox.right, m.otmrcFontBox.bottom};
    // For an em height of 40 and an em square of 2048 the scale is 0.01953125 pixels a unit.
    const float scale = static_cast<float>(emHeight) / static_cast<float>(m.otmEMSquare);
    transform_ = std::make_unique<EngineTransform>(RotatedScale(scale, escapement));
    object_.iUniq = NextFontUnique();
    object_.cxMax = static_cast<ULONG>(deviceMetrics.otmTextMetrics.tmMaxCharWidth);
    object_.flFontType = FO_TYPE_TRUETYPE | (bold ? FO_SIM_BOLD : 0) | (italic ? FO_SIM_ITALIC : 0);
    object_.iTTUniq = object_.iUniq;
    object_.sizLogResPpi = {resolution, resolution};
    object_.ulStyleSize = static_cast<ULONG>(emHeight);
    // Registered last, so that Find can't lead to a font that is only half filled.
    ObjectRegistry<FONTOBJ, EngineFont>::Add(&object_, this);
}

// A font of the driver's own: the metrics are the driver's, copied, and the line metrics are
// scaled from them rather than measured. Measure refuses a font for which deviceFont() holds, so
// strings in one need the EngineString constructor that is given the advances.
EngineFont::EngineFont(const IFIMETRICS& deviceMetrics, ULONG deviceFace, const std::wstring& face,
                       LONG emHeight, LONG resolution) {
    logFont_.lfHeight = -emHeight;
    logFont_.lfWeight = kWeightNormal;
    logFont_.lfCharSet = DEFAULT_CHARSET;
    logFont_.lfQuality = NONANTIALIASED_QUALITY;
    face.copy(logFont_.lfFaceName, LF_FACESIZE - 1);
    font_ = CreateFontIndirectW(&logFont_);
    // The driver's block may go on after the structure, with names for instance, so cjThis bytes
    // are copied; they must all be readable. The room is never less than a whole IFIMETRICS.
    const std::size_t bytes = std::max<std::size_t>(deviceMetrics.cjThis, sizeof(IFIMETRICS));
    metrics_.resize((bytes + sizeof(BlockUnit) - 1) / sizeof(BlockUnit));
    std::memcpy(metrics_.data(), &deviceMetrics, deviceMetrics.cjThis);
    // At least 1, as it is a divisor below.
    const LONG units = std::max<LONG>(deviceMetrics.fwdUnitsPerEm, 1);
    // Multiplies first and cuts towards zero: 800 units of 1000 at an em height of 50 give 40
    // pixels, and -133 units give -6.
    const auto scaled = [&](LONG value) { return value * emHeight / units; };
    lines_ = {scaled(deviceMetrics.fwdWinAscender),
              scaled(deviceMetrics.fwdWinDescender),
              scaled(deviceMetrics.fwdUnderscorePosition),
              std::max<LONG>(scaled(deviceMetrics.fwdUnderscoreSize), 1),
              scaled(deviceMetrics.fwdStrikeoutPosition),
              std::max<LONG>(scaled(deviceMetrics.fwdStrikeoutSize), 1)};
    const float scale = static_cast<float>(emHeight) / static_cast<float>(units);
    transform_ = std::make_unique<EngineTransform>(RotatedScale(scale, 0));
    object_.iUniq = NextFontUnique();
    object_.iFace = deviceFace;
    object_.cxMax = static_cast<ULONG>(scaled(deviceMetrics.fwdMaxCharInc));
    object_.flFontType = DEVICE_FONTTYPE;
    object_.sizLogResPpi = {resolution, resolution};
    object_.ulStyleSize = static_cast<ULONG>(emHeight);
    ObjectRegistry<FONTOBJ, EngineFont>::Add(&object_, this);
}

EngineFont::~EngineFont() {
    // Taken out of the registry first, before the resources the font needs are freed.
    ObjectRegistry<FONTOBJ, EngineFont>::Remove(&object_);
    if (font_ != nullptr)
        DeleteObject(font_);
    if (upright_ != nullptr)
        DeleteObject(upright_);
}

void EngineFont::MeasureLines() {
    // Runs after upright_ is made: a turned font is measured by its upright twin, so ascent and
    // descent are distances across the baseline.
    const std::vector<std::uint8_t> bytes = OutlineMetrics(upright_ != nullptr ? upright_ : font_);
    if (bytes.empty())
        return;
    const auto& m = *reinterpret_cast<const OUTLINETEXTMETRICW*>(bytes.data());
    // In the order ascent, descent, underline top and size, strike-out top and size. A size is at
    // least 1 pixel, so that a small font's lines don't vanish.
    lines_ = {m.otmTextMetrics.tmAscent, m.otmTextMetrics.tmDescent,
              m.otmsUnderscorePosition,  std::max<LONG>(static_cast<LONG>(m.otmsUnderscoreSize), 1),
              m.otmsStrikeoutPosition,   std::max<LONG>(static_cast<LONG>(m.otmsStrikeoutSize), 1)};
}

LONG EngineFont::Advance(HGLYPH glyph) {
    if (upright_ == nullptr) {
        const GLYPHDATA* data = Glyph(glyph, FO_GLYPHBITS);
        // From 28.4 back to whole pixels. A glyph that can't be measured advances by 0.
        return data != nullptr ? data->fxD >> kFixShift : 0;
    }
    const FontDc dc(upright_);
    GLYPHMETRICS metrics{};
    // The turned font's gmCellIncX is only the horizontal part of the step, 0 for text that runs
    // straight up. The upright twin gives the length along the baseline, which Lay then turns. No
    // buffer is passed, since only the metrics are wanted.
    if (GetGlyphOutlineW(dc.get(), static_cast<UINT>(glyph), GGO_BITMAP | GGO_GLYPH_INDEX, &metrics, 0,
                         nullptr, &kIdentity) == GDI_ERROR)
        return 0;
    return metrics.gmCellIncX;
}

EngineFont* EngineFont::Find(const FONTOBJ* object) {
    return ObjectRegistry<FONTOBJ, EngineFont>::Find(object);
}

GLYPHDATA* EngineFont::Glyph(HGLYPH glyph, ULONG mode) {
    // Bitmap and outline of one glyph are separate entries. A failed measurement leaves the entry
    // empty, so the next call tries again.
    auto& entry = glyphs_[{glyph, mode}];
    if (!entry) {
        auto made = std::make_unique<GlyphEntry>();
        if (!Measure(glyph, mode, *made))
            return nullptr;
        entry = std::move(made);
    }
    // The entry is held by pointer and stays in place as the cache grows, so a driver may keep
    // this address while the font lives.
    return &entry->data;
}

bool EngineFont::Measure(HGLYPH glyph, ULONG mode, GlyphEntry& entry) {
    const FontDc dc(font_);
    const UINT index = static_cast<UINT>(glyph);
    GLYPHMETRICS metrics{};
    // The index flag makes GDI take the number as a glyph index and not as a character code.
    const UINT format = (mode == FO_PATHOBJ ? GGO_NATIVE : GGO_BITMAP) | GGO_GLYPH_INDEX;
    // Asks for the size and the metrics. A size of 0 isn't a failure but a glyph without ink, such
    // as a space.
    const DWORD size = GetGlyphOutlineW(dc.get(), index, format, &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR || deviceFont())
        return false;
    std::vector<std::uint8_t> buffer(size);
    if (size != 0 &&
        GetGlyphOutlineW(dc.get(), index, format, &metrics, size, buffer.data(), &kIdentity) == GDI_ERROR)
        return false;
    ABC widths{};
    GetCharABCWidthsI(dc.get(), index, 1, nullptr, &widths);
    GLYPHDATA& data = entry.data;
    data.hg = glyph;
    data.fxD = metrics.gmCellIncX << kFixShift;
    data.fxA = widths.abcA << kFixShift;
    // From the origin to the right edge of the ink: A and B added, without the C space.
    data.fxAB = (widths.abcA + static_cast<LONG>(widths.abcB)) << kFixShift;
    // A glyph without ink gets a blank box of 1 by 1, so that its bitmap still has a row.
    const LONG width = size != 0 ? static_cast<LONG>(metrics.gmBlackBoxX) : 1;
    const LONG height = size != 0 ? static_cast<LONG>(metrics.gmBlackBoxY) : 1;
    data.fxInkTop = metrics.gmptGlyphOrigin.y << kFixShift;
    // Ink top and bottom are measured upwards from the baseline, rclInk downwards. An origin y of
    // 10 and a height of 12 give 160 and -32 in 28.4, and -10 to 2 in rclInk.
    data.fxInkBottom = (metrics.gmptGlyphOrigin.y - height) << kFixShift;
    data.rclInk = {metrics.gmptGlyphOrigin.x, -metrics.gmptGlyphOrigin.y, metrics.gmptGlyphOrigin.x + width,
                   height - metrics.gmptGlyphOrigin.y};
    data.ptqD.x.QuadPart = static_cast<LONGLONG>(metrics.gmCellIncX) << kQuadShift;
    // Negated because GDI's cell step counts y upwards and the device downwards.
    data.ptqD.y.QuadPart = -(static_cast<LONGLONG>(metrics.gmCellIncY) << kQuadShift);
    if (mode == FO_PATHOBJ) {
        entry.outline = std::make_unique<EnginePath>();
        ReadOutline(*entry.outline, buffer);
        // The path belongs to the entry, which therefore has to outlive the driver's use of the
        // pointer.
        data.gdf.ppo = entry.outline->get();
        return true;
    }
    // Rows of whole bytes without padding, from the outline format's rows of whole DWORDs.
    const std::size_t rowBytes = static_cast<std::size_t>(width + 7) / 8;
    // A width of 10 has 2 bytes a row here but 4 in the source, so the rows are copied one by one.
    const std::size_t sourceStride = (rowBytes + 3) & ~std::size_t{3};
    entry.bits.assign(kGlyphBitsHeader + rowBytes * static_cast<std::size_t>(height), 0);
    auto* bits = reinterpret_cast<GLYPHBITS*>(entry.bits.data());
    bits->ptlOrigin = {metrics.gmptGlyphOrigin.x, -metrics.gmptGlyphOrigin.y};
    bits->sizlBitmap = {width, height};
    // Without ink the buffer is empty while height is 1, hence the test of size; the bits stay
    // zero.
    for (LONG row = 0; size != 0 && row < height; ++row) {
        std::memcpy(bits->aj + row * rowBytes, buffer.data() + row * sourceStride, rowBytes);
    }
    data.gdf.pgb = bits;
    return true;
}

EngineString::EngineString(EngineFont& font, const std::wstring& text, POINTL origin)
    : EngineString(font, text, origin, StringLayout{}) {}

EngineString::EngineString(EngineFont& font, const std::wstring& text, POINTL origin, StringLayout layout)
    : text_(text) {
    // With layout.glyphIndexes the text's units are glyph indexes already and are used as they
    // are; otherwise GDI maps the characters below.
    std::vector<HGLYPH> handles(text_.begin(), text_.end());
    if (!layout.glyphIndexes) {
        const FontDc dc(font.font());
        std::vector<WORD> indexes(text_.size());
        GetGlyphIndicesW(dc.get(), text_.c_str(), static_cast<int>(text_.size()), indexes.data(), 0);
        handles.assign(indexes.begin(), indexes.end());
    }
    std::vector<LONG> advances;
    for (HGLYPH handle : handles)
        advances.push_back(font.Advance(handle));
    Lay(font, origin, layout, handles, advances);
}

// For callers that know the glyphs and advances, so the font isn't asked to measure any.
EngineString::EngineString(EngineFont& font, const std::wstring& text, POINTL origin, StringLayout layout,
                           const std::vector<HGLYPH>& handles, const std::vector<LONG>& advances)
    : text_(text) {
    Lay(font, origin, layout, handles, advances);
}

// Places each glyph by its distance along the baseline, grows the background box by each glyph's
// cell and fills in the STROBJ. It appends to glyphs_ and registers the object, so it is called
// once, from a constructor.
void EngineString::Lay(EngineFont& font, POINTL origin, StringLayout layout,
                       const std::vector<HGLYPH>& handles, const std::vector<LONG>& advances) {
    lines_ = font.lineMetrics();
    const double radians = static_cast<double>(font.escapement()) * kPi / kTenthsInHalfTurn;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const bool vertical = layout.layout == TextLayout::Vertical;
    // Vertical text has a fixed pitch only when one is given; with a pitch of 0 it steps by the
    // advances.
    const bool fixed = layout.layout == TextLayout::FixedPitch || layout.layout == TextLayout::Reversed ||
                       (vertical && layout.pitch != 0);
    LONG along = 0;
    // Starts as the bare origin, so an empty string has an empty box.
    RECTL box{origin.x, origin.y, origin.x, origin.y};
    const auto cover = [&](double u, double v) {  // u along the baseline, v down from it
        // At an escapement of 900, c is 0 and s is 1, so a point 10 along the baseline lies 10
        // above the origin.
        const LONG x = origin.x + std::lround(u * c + v * s);
        const LONG y = origin.y + std::lround(v * c - u * s);
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    };
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const auto index = static_cast<LONG>(i);
        // With a pitch of 12, the glyph at index 2 is at 24, or at -24 when reversed. Otherwise it
        // starts at the sum of the advances before it.
        const LONG offset = layout.layout == TextLayout::FixedPitch ? index * layout.pitch
                            : layout.layout == TextLayout::Reversed ? -index * layout.pitch
                            : vertical && fixed                     ? index * layout.pitch
                                                                    : along;
        // Glyphs beyond the end of the advances count as 0 wide.
        const LONG advance = i < advances.size() ? advances[i] : 0;
        along += advance;
        // Glyphs go straight down from the origin; the font's escapement plays no part here.
        if (vertical) {
            glyphs_.push_back({handles[i], nullptr, {origin.x, origin.y + offset}});
            box = {std::min(box.left, origin.x), std::min(box.top, origin.y + offset - lines_.ascent),
                   std::max(box.right, origin.x + advance),
                   std::max(box.bottom, origin.y + offset + lines_.descent)};
            continue;
        }
        glyphs_.push_back(
            {handles[i], nullptr, {origin.x + std::lround(offset * c), origin.y - std::lround(offset * s)}});
        // All four corners of the cell go into the box, since for turned text any of them may be
        // the outermost.
        for (double u : {static_cast<double>(offset), static_cast<double>(offset + advance)}) {
            cover(u, -static_cast<double>(lines_.ascent));
            cover(u, static_cast<double>(lines_.descent));
        }
    }
    object_.cGlyphs = static_cast<ULONG>(glyphs_.size());
    object_.flAccel = SO_FLAG_DEFAULT_PLACEMENT | (vertical ? SO_VERTICAL : 0) |
                      (!vertical && font.escapement() == 0 ? SO_HORIZONTAL : 0) |
                      (layout.layout == TextLayout::Reversed ? SO_REVERSED : 0) |
                      (layout.glyphIndexes ? SO_GLYPHINDEX_TEXTOUT : 0);
    // Non-zero tells the driver to step by this pitch; 0 sends it to the positions of the glyphs.
    object_.ulCharInc = fixed ? static_cast<ULONG>(layout.pitch) : 0;
    object_.rclBkGround = box;
    // Taken only after the last glyph is added, since growth moves the array. A null pgp makes the
    // driver enumerate the string in batches.
    object_.pgp = glyphs_.size() <= kOneBatch ? glyphs_.data() : nullptr;
    object_.pwszOrg = text_.data();
    ObjectRegistry<STROBJ, EngineString>::Add(&object_, this);
}

// Gives the underline and strike-out rectangles as a list that ends with an all-zero one, or null
// when there is none to draw. The list is rebuilt on each call, so an earlier pointer no longer
// counts.
RECTL* EngineString::Extra(bool underline, bool strikeOut) {
    extra_.clear();
    if (!glyphs_.empty()) {
        const RECTL& box = object_.rclBkGround;
        const LONG baseline = glyphs_.front().ptl.y;
        if (underline) {
            // The top is measured upwards from the baseline and is negative below it: a baseline
            // at 100, a top of -3 and a size of 2 give rows 103 to 105, the last one excluded.
            const LONG top = baseline - lines_.underlineTop;
            extra_.push_back({box.left, top, box.right, top + lines_.underlineSize});
        }
        if (strikeOut) {
            const LONG top = baseline - lines_.strikeOutTop;
            extra_.push_back({box.left, top, box.right, top + lines_.strikeOutSize});
        }
    }
    if (extra_.empty())
        return nullptr;
    extra_.push_back({0, 0, 0, 0});
    return extra_.data();
}

EngineString::~EngineString() { ObjectRegistry<STROBJ, EngineString>::Remove(&object_); }

EngineString* EngineString::Find(const STROBJ* object) {
    return ObjectRegistry<STROBJ, EngineString>::Find(object);
}

bool EngineString::Enumerate(ULONG& count, GLYPHPOS*& glyphs) {
    // Up to 24 glyphs go out in one batch. 25 go out as 10, 10 and 5, with the results true, true
    // and false.
    const std::size_t batch = glyphs_.size() <= kOneBatch ? glyphs_.size() : kBatch;
    // The inner min keeps the unsigned subtraction from wrapping. Once all glyphs are out, a call
    // gives a count of 0, a null pointer and false.
    const std::size_t taken = std::min(batch, glyphs_.size() - std::min(cursor_, glyphs_.size()));
    count = static_cast<ULONG>(taken);
    glyphs = taken != 0 ? glyphs_.data() + cursor_ : nullptr;
    cursor_ += taken;
    return cursor_ < glyphs_.size();
}

}  // namespace kelm::test::engine
