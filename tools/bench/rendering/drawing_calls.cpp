/*
 * Lays out texts, fills and strokes for a page and replays them by call number in two ways.
 * DriverCalls turns a plan into engine objects and calls the driver's entry points directly;
 * MetafileCalls turns it into GDI objects and records them in a memory metafile. Both choose the
 * kind and place of a call through KindOf, or take every call as text when the plan has no fills,
 * so equal counts give matching work. Fonts, brushes, pens and paths are made in the constructors,
 * outside the replay. Check ready() first, because the replay does not test them for null.
 */
#include "drawing_calls.h"

#include <type_traits>

#include "rendering_library.h"

namespace kelm::bench {
namespace {

using test::engine::EngineBrush;
using test::engine::EngineClip;
using test::engine::EngineFont;
using test::engine::EnginePath;
using test::engine::EngineString;
using test::engine::EngineTransform;
using test::engine::RenderingLibrary;
using test::engine::StringLayout;

// The mix of ten calls: four strings, three fills, three strokes.
constexpr std::size_t kMixLength = 10;
constexpr std::size_t kTextsInMix = 4;
constexpr std::size_t kFillsInMix = 3;
constexpr std::size_t kStrokesInMix = 3;
// KindOf gives strokes whatever slots the first two kinds leave, so the three shares must add up
// to the mix.
static_assert(kTextsInMix + kFillsInMix + kStrokesInMix == kMixLength);

// A page of 100,000 calls has 40,000 strings, so each of the 240 texts is drawn 166 or 167 times.
constexpr std::size_t kPlaces = 240;  // of each kind of call, spread over the page
constexpr LONG kResolution = 600;
constexpr std::uint16_t kPatternCopy = 0xF0F0;
constexpr int kMixBits = 8;
// The low byte is the foreground mix and the high byte the background mix; R2_NOP leaves the
// background alone, as TRANSPARENT does in Record.
constexpr MIX kTransparentText = R2_COPYPEN | (R2_NOP << kMixBits);
constexpr MIX kCopyPen = R2_COPYPEN | (R2_COPYPEN << kMixBits);
constexpr LONG kFixOne = 16;  // 28.4 fixed point
constexpr XFORM kIdentity{1, 0, 0, 1, 0, 0};
constexpr std::size_t kGlyphFonts = 4;
constexpr std::size_t kGlyphsInString = 5;
constexpr wchar_t kFirstGlyph = 3;  // glyphs 0 to 2 of a face are the missing glyph and spaces

const wchar_t* const kWords[] = {L"Total", L"page", L"42",  L"KELM", L"ok",
                                 L"Sum:",  L"x=3",  L"net", L"Mo",   L"A4"};

enum class Kind { Text, Fill, Stroke };

// The kind of call `index` and which of its places it draws.
Kind KindOf(std::size_t index, std::size_t& place) {
    // Call 25 has slot 5 and round 2, so it is a fill with place 2 * 3 + 5 - 4 = 7; call 27 has
    // slot 7, a stroke with place 2 * 3 + 7 - 4 - 3 = 6. The places of each kind thus run on
    // without gaps, and the callers wrap them to the length of their list.
    const std::size_t slot = index % kMixLength;
    const std::size_t round = index / kMixLength;
    if (slot < kTextsInMix) {
        place = round * kTextsInMix + slot;
        return Kind::Text;
    }
    if (slot < kTextsInMix + kFillsInMix) {
        place = round * kFillsInMix + slot - kTextsInMix;
        return Kind::Fill;
    }
    place = round * kStrokesInMix + slot - kTextsInMix - kFillsInMix;
    return Kind::Stroke;
}

// The i-th of `count` places on a grid over the page within a margin.
POINTL GridPlace(std::size_t i, std::size_t count, LONG width, LONG height) {
    constexpr std::size_t kColumns = 12;
    constexpr LONG kMargin = 200;
    // Rounded up so that a partly filled last row has room: 240 places give 20 rows, 241 would
    // give 21.
    const std::size_t rows = (count + kColumns - 1) / kColumns;
    // On a page 4,000 wide, place 25 falls in column 1 and row 2, with x = 200 + 1 * 3600 / 12 =
    // 500. Multiplying before dividing keeps the rounding loss under a pixel.
    const LONG x =
        kMargin + static_cast<LONG>(i % kColumns) * (width - 2 * kMargin) / static_cast<LONG>(kColumns);
    const LONG y =
        kMargin + static_cast<LONG>(i / kColumns) * (height - 2 * kMargin) / static_cast<LONG>(rows);
    return {x, y};
}

// Path coordinates count sixteenths of a pixel, so 60 pixels become 960.
LONG ToFix(LONG pixels) { return pixels * kFixOne; }

template <typename Pfn>
Pfn EntryOf(ULONG index) {
    // The PFN types are pointers while Entry is given the function type, so the pointer is
    // stripped first.
    return RenderingLibrary::Instance().Entry<std::remove_pointer_t<Pfn>>(index);
}

}  // namespace

// Puts one string, one fill and one stroke at each grid place, stacked downwards: the text origin
// at 60, the fill from 80 to 110, the stroke between 125 and 150. Fonts, words, widths and colours
// cycle with different remainders of the index, so neighbouring calls vary.
DrawingPlan MixedPlan(LONG pageWidth, LONG pageHeight) {
    DrawingPlan plan;
    plan.fonts = {{L"Liberation Sans", 42}, {L"Liberation Serif", 46}, {L"Liberation Mono", 38}};
    plan.colours = {RGB(0x20, 0x40, 0xA0), RGB(0xC0, 0x30, 0x20), RGB(0x30, 0x90, 0x40)};
    for (std::size_t i = 0; i < kPlaces; ++i) {
        const POINTL at = GridPlace(i, kPlaces, pageWidth, pageHeight);
        plan.texts.push_back({i % plan.fonts.size(), kWords[i % std::size(kWords)], {at.x, at.y + 60}});
        plan.fills.push_back({{at.x + 100, at.y + 80, at.x + 140 + static_cast<LONG>(i % 5) * 10, at.y + 110},
                              i % plan.colours.size()});
        plan.strokes.push_back({{{at.x, at.y + 130},
                                 {at.x + 60, at.y + 150},
                                 {at.x + 120 + static_cast<LONG>(i % 7), at.y + 125}},
                                (i + 1) % plan.colours.size()});
    }
    return plan;
}

// Both divisions drop remainders, so distinctGlyphs should be a multiple of 20, four fonts by five
// glyphs. With 1,000 there are 250 glyphs and 50 strings to a font, 200 strings in all, and 1,600
// calls at 8 repeats. Below 20 the plan has no texts, which the replay cannot take.
DrawingPlan GlyphPlan(LONG pageWidth, LONG pageHeight, std::size_t distinctGlyphs, std::size_t repeats) {
    DrawingPlan plan;
    plan.glyphIndexes = true;
    // One face at heights 36, 40, 44 and 48: the same glyph index at another size is another
    // bitmap, so it counts as distinct.
    for (std::size_t font = 0; font < kGlyphFonts; ++font)
        plan.fonts.push_back({L"Liberation Sans", static_cast<LONG>(36 + 4 * font)});
    plan.colours = {RGB(0, 0, 0)};
    const std::size_t glyphsOfFont = distinctGlyphs / kGlyphFonts;
    const std::size_t stringsOfFont = glyphsOfFont / kGlyphsInString;
    const std::size_t strings = stringsOfFont * kGlyphFonts;
    const std::size_t calls = strings * repeats;
    for (std::size_t call = 0; call < calls; ++call) {
        // The whole set of strings goes by before one returns, so a glyph comes back only after
        // all the others have been drawn.
        const std::size_t string = call % strings;
        const std::size_t font = string % kGlyphFonts;
        std::wstring glyphs;
        // The glyph range moves on once all four fonts have used it: string 9 takes font 1 and
        // glyphs 3 + 2 * 5 = 13 to 17.
        for (std::size_t g = 0; g < kGlyphsInString; ++g)
            glyphs += static_cast<wchar_t>(kFirstGlyph + (string / kGlyphFonts) * kGlyphsInString + g);
        const POINTL at = GridPlace(call % kPlaces, kPlaces, pageWidth, pageHeight);
        plan.texts.push_back({font, std::move(glyphs), {at.x, at.y + 60}});
    }
    return plan;
}

DriverCalls::DriverCalls(test::engine::EngineDevice& device, const DrawingPlan& plan)
    : device_(device), plan_(plan) {
    // Fonts come before strings, because each string is built on the font that its text names by
    // index.
    for (const DrawingPlan::Font& font : plan.fonts)
        fonts_.push_back(std::make_unique<EngineFont>(font.face, font.emHeight, kResolution));
    const StringLayout layout{.glyphIndexes = plan.glyphIndexes};
    for (const DrawingPlan::Text& text : plan.texts)
        strings_.push_back(
            std::make_unique<EngineString>(*fonts_[text.font], text.characters, text.origin, layout));
    for (COLORREF colour : plan.colours)
        brushes_.push_back(std::make_unique<EngineBrush>(device.DeviceColour(colour)));
    for (const DrawingPlan::Stroke& stroke : plan.strokes) {
        auto path = std::make_unique<EnginePath>();
        path->MoveTo({ToFix(stroke.points[0].x), ToFix(stroke.points[0].y)});
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            path->LineTo({ToFix(stroke.points[i].x), ToFix(stroke.points[i].y)});
        paths_.push_back(std::move(path));
    }
    const SURFOBJ* surface = device.surface();
    // Without a surface the rectangle is empty and construction still completes; ready() then asks
    // the device itself.
    const RECTL page{0, 0, surface != nullptr ? surface->sizlBitmap.cx : 0,
                     surface != nullptr ? surface->sizlBitmap.cy : 0};
    clip_ = std::make_unique<EngineClip>(page, page);
    identity_ = std::make_unique<EngineTransform>(kIdentity);
    line_.iJoin = JOIN_ROUND;
    line_.iEndCap = ENDCAP_ROUND;
    // A cosmetic line takes its width from the integer member: one pixel, to match the zero-width
    // pens of MetafileCalls.
    line_.elWidth.l = 1;
    textOut_ = EntryOf<PFN_DrvTextOut>(INDEX_DrvTextOut);
    bitBlt_ = EntryOf<PFN_DrvBitBlt>(INDEX_DrvBitBlt);
    strokePath_ = EntryOf<PFN_DrvStrokePath>(INDEX_DrvStrokePath);
}

bool DriverCalls::ready() const {
    bool fontsReady = true;
    for (const auto& font : fonts_)
        fontsReady = fontsReady && font->ready();
    return device_.ready() && fontsReady && textOut_ != nullptr && bitBlt_ != nullptr &&
           strokePath_ != nullptr;
}

// Draws calls first up to but not including end, and stops at the first one the driver refuses.
// What is drawn depends on the call number alone, so 0 to 50,000 followed by 50,000 to 100,000
// gives the same page as one run. The plan needs at least one text and one colour.
bool DriverCalls::Draw(std::size_t first, std::size_t end) {
    SURFOBJ* surface = device_.surface();
    BRUSHOBJ* textBrush = brushes_[0]->get();
    for (std::size_t call = first; call < end; ++call) {
        std::size_t place = call;
        const Kind kind = plan_.fills.empty() ? Kind::Text : KindOf(call, place);
        bool drawn = false;
        if (kind == Kind::Text) {
            const std::size_t i = place % strings_.size();
            drawn = textOut_(surface, strings_[i]->get(), fonts_[plan_.texts[i].font]->get(), clip_->get(),
                             nullptr, nullptr, textBrush, textBrush, &brushOrigin_, kTransparentText);
        } else if (kind == Kind::Fill) {
            const DrawingPlan::Fill& fill = plan_.fills[place % plan_.fills.size()];
            // The entry point takes a pointer to a rectangle it could write to, so it gets a copy
            // and the plan stays as it was.
            RECTL target = fill.target;
            drawn = bitBlt_(surface, nullptr, nullptr, clip_->get(), nullptr, &target, nullptr, nullptr,
                            brushes_[fill.colour]->get(), &brushOrigin_, kPatternCopy);
        } else {
            const std::size_t i = place % paths_.size();
            drawn = strokePath_(surface, paths_[i]->get(), clip_->get(), identity_->get(),
                                brushes_[plan_.strokes[i].colour]->get(), &brushOrigin_, &line_, kCopyPen);
        }
        if (!drawn)
            return false;
    }
    return true;
}

bool DriverCalls::Page(std::size_t count) {
    // Each step runs only if the one before succeeded, so a page with a refused call is not sent.
    return device_.StartPage() && Draw(0, count) && device_.SendPage();
}

MemoryMetafile::~MemoryMetafile() {
    if (handle_ != nullptr)
        DeleteEnhMetaFile(handle_);
}

MetafileCalls::MetafileCalls(const DrawingPlan& plan) : plan_(plan) {
    for (const DrawingPlan::Font& font : plan.fonts) {
        LOGFONTW logFont{};
        // A negative height asks GDI for the em height; a positive one would mean the cell height
        // and give smaller letters than the driver draws.
        logFont.lfHeight = -font.emHeight;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfQuality = NONANTIALIASED_QUALITY;
        // At most 31 characters are copied, and the zeroed structure supplies the terminator.
        font.face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
        fonts_.push_back(CreateFontIndirectW(&logFont));
    }
    for (COLORREF colour : plan.colours) {
        brushes_.push_back(CreateSolidBrush(colour));
        // Width 0 makes a cosmetic pen, one pixel wide. Pens and brushes are added in pairs, which
        // lets ready() test both lists with one index.
        pens_.push_back(CreatePen(PS_SOLID, 0, colour));
    }
}

MetafileCalls::~MetafileCalls() {
    // Record closes its device context before it returns, so none of these objects is still
    // selected when deleted.
    for (HFONT font : fonts_)
        DeleteObject(font);
    for (HBRUSH brush : brushes_)
        DeleteObject(brush);
    for (HPEN pen : pens_)
        DeleteObject(pen);
}

bool MetafileCalls::ready() const {
    for (HFONT font : fonts_)
        if (font == nullptr)
            return false;
    for (std::size_t i = 0; i < brushes_.size(); ++i)
        if (brushes_[i] == nullptr || pens_[i] == nullptr)
            return false;
    return true;
}

MemoryMetafile MetafileCalls::Record(std::size_t count) const {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (dc == nullptr)
        return MemoryMetafile(nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, plan_.colours[0]);
    const UINT options = plan_.glyphIndexes ? ETO_GLYPH_INDEX : 0;
    // One past the last index matches no font, so the first text always selects its own. After
    // that only a change selects, which keeps needless records out of the metafile; the pen works
    // the same way.
    std::size_t font = fonts_.size();
    std::size_t pen = pens_.size();
    for (std::size_t call = 0; call < count; ++call) {
        std::size_t place = call;
        const Kind kind = plan_.fills.empty() ? Kind::Text : KindOf(call, place);
        if (kind == Kind::Text) {
            const DrawingPlan::Text& text = plan_.texts[place % plan_.texts.size()];
            if (text.font != font)
                SelectObject(dc, fonts_[font = text.font]);
            ExtTextOutW(dc, text.origin.x, text.origin.y, options, nullptr, text.characters.data(),
                        static_cast<UINT>(text.characters.size()), nullptr);
        } else if (kind == Kind::Fill) {
            const DrawingPlan::Fill& fill = plan_.fills[place % plan_.fills.size()];
            const RECT target{fill.target.left, fill.target.top, fill.target.right, fill.target.bottom};
            FillRect(dc, &target, brushes_[fill.colour]);
        } else {
            const DrawingPlan::Stroke& stroke = plan_.strokes[place % plan_.strokes.size()];
            if (stroke.colour != pen)
                SelectObject(dc, pens_[pen = stroke.colour]);
            // POINTL and POINT are both two LONGs, so the plan's points can be passed without a
            // copy.
            Polyline(dc, reinterpret_cast<const POINT*>(stroke.points.data()),
                     static_cast<int>(stroke.points.size()));
        }
    }
    // Closing the context yields the metafile handle, and the returned object deletes it.
    return MemoryMetafile(CloseEnhMetaFile(dc));
}

}  // namespace kelm::bench
