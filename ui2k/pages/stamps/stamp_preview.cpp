// The stamp and copy-guard overlays. Each is drawn on a bitmap of the page's size (at most 66 x 67
// pixels) and laid into the preview composition once.
#include "pages/stamps/stamp_preview.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "pages/stamps/stamp_geometry.h"
#include "preview/gdi_owners.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

constexpr DWORD kMergeWithPattern = 0xFA0089;  // destination OR brush
constexpr DWORD kMaskWithPattern = 0xA000C9;   // destination AND brush
constexpr int kStampDensityLevels = 100;
constexpr int kCopyGuardDensityLevels = 5;
constexpr int kHalfTurn = 1800;  // tenths of a degree
constexpr int kTenthsPerDegree = 10;
constexpr int kCopyGuardPitchUnit = 70;
constexpr BYTE kStampCharSet = DEFAULT_CHARSET;

namespace StampKind {
enum : std::uint32_t { Text = 1, Image = 2 };
}
namespace StampEffect {
enum : std::uint32_t { Frame = 1, Circle = 2, Outline = 3 };
}
namespace FontStyle {
enum : std::uint32_t { Bold = 1, Italic = 2 };
}

// Which of the fourteen stamp items of the preview's extra record is where.
namespace StampItem {
// These values index the items array of StampItems, so their order must match the order in which
// that array is filled.
enum : std::size_t {
    Text,
    FontName,
    FontStyle,
    Effect,
    Colour,
    Density,
    Angle,
    FontPoint,
    Image,
    Scale,
    Position,
    Tiling,
    Opaque,
    Pages
};
}

// The stamp items of the control as bound, or of its row when no page holds it.
const StampItems* StampItemsOf(const ControlState* control, const ControlRecord* record) {
    // A control on a page supplies its own items; otherwise the record's extra is used, and get_if
    // gives null when it holds some other type.
    if (control != nullptr)
        return GetControlExtra<StampItems>(*control);
    return record != nullptr && record->extra != nullptr ? std::get_if<StampItems>(record->extra) : nullptr;
}

// The page's geometry on the preview: the drawing's size and where it goes.
struct PageArea {
    int width;
    int height;
    RECT target;
};

// Takes one pixel off each side of the page and centres the result in the rectangle, moved left
// and up by the biases. A 50 x 70 page in a rectangle from 0 to 100 with biases 1, 2, 3 gives a 48
// x 68 drawing: left is 50 - 24 - 1 = 25 and top is 50 - 34 - 2 = 14. A square page takes the wide
// bias.
PageArea StampArea(int pageWidth, int pageHeight, const RECT& rectangle, int leftBias, int tallBias,
                   int wideBias) {
    const int width = pageWidth - 2;
    const int height = pageHeight - 2;
    const int left = (rectangle.left + rectangle.right) / 2 - width / 2 - leftBias;
    const int top =
        (rectangle.top + rectangle.bottom) / 2 - height / 2 - (width < height ? tallBias : wideBias);
    return {width, height, {left, top, left + width, top + height}};
}

// A bitmap of the page's size compatible with the preview buffer.
class Drawing {
public:
    Drawing(HDC preview, const PageArea& area)
        : bitmap_(CreateCompatibleBitmap(preview, std::max(area.width, 1), std::max(area.height, 1))),
          dc_(preview) {
        if (dc_ && bitmap_)
            dc_.Select(bitmap_.get());
    }
    // To be checked before dc() is drawn on: a memory DC without the page bitmap selected has only
    // a single monochrome pixel.
    bool ready() const { return dc_ && bitmap_; }
    HDC dc() const { return dc_.get(); }

private:
    GdiObject<HBITMAP> bitmap_;  // outlives the DC that it is selected into
    MemoryDC dc_;
};

void FillWith(HDC dc, int width, int height, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush.get());
}

// The place where text goes: the drawing itself when it shows the colour exactly, else a second
// white bitmap on which the text is black, coloured when it is laid onto the drawing.
class TextInk {
public:
    // Decides once whether text can go straight onto the drawing. GetNearestColor returns the
    // colour itself only if the device can show it unchanged; otherwise the shapes are collected
    // in black on white and Finish colours them.
    TextInk(HDC drawing, int width, int height, COLORREF colour)
        : drawing_(drawing),
          width_(width),
          height_(height),
          colour_(colour),
          exact_(GetNearestColor(drawing, colour) == colour),
          mask_(drawing) {
        if (!exact_) {
            // The drawing's page bitmap is already selected, so the mask gets its colour format.
            // Made from a bare memory DC it would be monochrome and could not hold the stamp
            // colour.
            maskBitmap_ =
                GdiObject<HBITMAP>(CreateCompatibleBitmap(drawing, std::max(width, 1), std::max(height, 1)));
            if (mask_ && maskBitmap_) {
                mask_.Select(maskBitmap_.get());
                FillWith(mask_.get(), width, height, RGB(255, 255, 255));
            }
        }
        const COLORREF ink = exact_ ? colour : RGB(0, 0, 0);
        pen_ = GdiObject<HPEN>(CreatePen(PS_SOLID, 1, ink));
        SetTextColor(dc(), ink);
        // Transparent text leaves the background between the letters alone, and inside a path it
        // yields the letter shapes instead of their surrounding boxes.
        SetBkMode(dc(), TRANSPARENT);
        keptPen_ = SelectObject(dc(), pen_.get());
        keptBrush_ = SelectObject(dc(), GetStockObject(NULL_BRUSH));
    }
    // Runs before the members are destroyed, so the pen has left the DC by the time it is deleted;
    // GDI does not delete a pen that is still selected.
    ~TextInk() {
        SelectObject(dc(), keptPen_);
        SelectObject(dc(), keptBrush_);
    }
    TextInk(const TextInk&) = delete;
    TextInk& operator=(const TextInk&) = delete;

    // Without a mask bitmap drawing goes directly to the page, and Finish has nothing to transfer.
    HDC dc() const { return exact_ || !maskBitmap_ ? drawing_ : mask_.get(); }

    // Lays black text of the second bitmap onto the drawing in the colour.
    void Finish(bool opaque) {
        if (exact_ || !maskBitmap_)
            return;
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour_));
        HDC mask = mask_.get();
        HGDIOBJ keptBrush = SelectObject(mask, brush.get());
        // OR with the brush leaves the white ground white and turns black text into the colour.
        // The AND that follows keeps the drawing under white and, where the drawing is white,
        // leaves the plain colour under the text.
        if (!opaque) {
            PatBlt(mask, 0, 0, width_, height_, kMergeWithPattern);
            BitBlt(drawing_, 0, 0, width_, height_, mask, 0, 0, SRCAND);
        } else {
            // Three steps replace whatever lies under the text. The AND cuts the letters out in
            // black; the inverted mask, ANDed with the brush, holds coloured letters on black; the
            // OR then fills the cut-out letters and leaves the rest as it was. The cut must come
            // first, because the inversion destroys the mask it needs.
            BitBlt(drawing_, 0, 0, width_, height_, mask, 0, 0, SRCAND);
            PatBlt(mask, 0, 0, width_, height_, DSTINVERT);
            PatBlt(mask, 0, 0, width_, height_, kMaskWithPattern);
            BitBlt(drawing_, 0, 0, width_, height_, mask, 0, 0, SRCPAINT);
        }
        SelectObject(mask, keptBrush);
    }

private:
    HDC drawing_;
    int width_;
    int height_;
    COLORREF colour_;
    bool exact_;
    GdiObject<HBITMAP> maskBitmap_;  // outlives the DC that it is selected into
    MemoryDC mask_;
    GdiObject<HPEN> pen_;
    HGDIOBJ keptPen_ = nullptr;
    HGDIOBJ keptBrush_ = nullptr;
};

struct FontRequest {
    std::wstring face;
    std::uint32_t points;
    int tenths;  // escapement
    std::uint32_t style;
};

// The font of the control's dialog with the stamp's face, size, angle and style.
GdiObject<HFONT> MakeFont(PrinterContext& context, const ControlState* control, const FontRequest& request) {
    // The dialog's font supplies the fields not set below, such as quality and precision; without
    // a dialog, or when its font cannot be read, the stock GUI font does.
    LOGFONTW font{};
    HWND dialog = control != nullptr && control->window != nullptr ? GetParent(control->window) : nullptr;
    HFONT dialogFont =
        dialog != nullptr ? reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)) : nullptr;
    if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof(font), &font) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfCharSet = kStampCharSet;
    // Clears the dialog font's pitch and family so that they do not steer the font mapper away
    // from the requested face.
    font.lfPitchAndFamily = 0;
    // LOGFONTW holds 32 characters with the closing zero, so a longer face name is cut to 31; the
    // fill before the copy provides the zero.
    const std::size_t length = std::min(request.face.size(), std::size(font.lfFaceName) - 1);
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    std::copy_n(request.face.begin(), length, font.lfFaceName);
    int height = PreviewFontHeight(request.points,
                                   std::min(GetItemValue(context, Item::kdmDstPaperWidthDot),
                                            GetItemValue(context, Item::kdmDstPaperLengthDot)),
                                   GetItemValue(context, Item::kdmDstResolutionW));
    // A small font on a large page could round down to nothing, and a height of 0 would make GDI
    // pick its default size.
    height = std::max(height, request.tenths != 0 ? 3 : 2);
    // A positive height asks for the cell height, including internal leading; a negative one would
    // mean the character height.
    font.lfHeight = height;
    font.lfWidth = 0;
    font.lfEscapement = request.tenths;
    // In GDI's compatible graphics mode the orientation must equal the escapement for the letters
    // to turn with the line.
    font.lfOrientation = request.tenths;
    font.lfWeight = (request.style & FontStyle::Bold) != 0 ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (request.style & FontStyle::Italic) != 0 ? TRUE : FALSE;
    return GdiObject<HFONT>(CreateFontIndirectW(&font));
}

// The text's extent, widened to the ink of its first and last characters.
std::optional<SIZE> MeasureText(HDC dc, const std::wstring& text) {
    // Needs the font already selected into the DC. GDI measures as if the line were horizontal, so
    // the result ignores the font's angle and TurnTextBox has to apply it.
    SIZE extent{};
    if (text.empty() || !GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent) ||
        extent.cx <= 0 || extent.cy <= 0)
        return std::nullopt;
    long inked = 0;
    ABC first{};
    ABC last{};
    bool measured = true;
    for (std::size_t index = 0; index < text.size() && measured; ++index) {
        ABC widths{};
        // Fails for fonts that are not TrueType; the loop then stops and the plain extent is
        // returned.
        measured = GetCharABCWidthsW(dc, text[index], text[index], &widths) != FALSE;
        inked += widths.abcA + static_cast<long>(widths.abcB) + widths.abcC;
        if (index == 0)
            first = widths;
        last = widths;
    }
    if (measured) {
        // A negative A or C width is ink that sticks out of the character cell. With advances
        // adding up to 40, a first A of -2 and a last C of -3, the width becomes 45; positive side
        // bearings add nothing.
        inked -= std::min(first.abcA, 0) + std::min(last.abcC, 0);
        extent.cx = std::max(extent.cx, inked);
    }
    return extent;
}

// The density sets how pale the colour is. Red (code 1) at full density has the base 0 and gives
// RGB(255, 0, 0); at density 0 the base is 255 and the result is white.
COLORREF StampColourOf(PrinterContext& context, ItemId colourItem, std::uint32_t density, int levels) {
    return static_cast<COLORREF>(
        StampColour(GetItemValue(context, colourItem), StampStrength(density, levels)));
}

// Every place where a box of `width` x `height` stands: a tiling of the drawing, or one place.
template <typename Draw>
void ForEachPlace(bool tiled, std::uint32_t position, int width, int height, int stepX, int stepY,
                  const PageArea& area, Draw draw) {
    if (!tiled) {
        draw(PlaceStampBox(position, width, height, area.width, area.height));
        return;
    }
    // A step of 0 would keep the loops below from ever ending.
    stepX = std::max(stepX, 1);
    stepY = std::max(stepY, 1);
    // Tiles start at the top-left corner and ignore the position. On a drawing 48 wide, a step of
    // 21 gives x = 0, 21 and 42, and the bitmap's edge cuts the last one.
    for (int y = 0; y < area.height; y += stepY)
        for (int x = 0; x < area.width; x += stepX)
            draw(StampPoint{x, y});
}

struct StampSettings {
    const StampItems* items;
    bool opaque;
    bool tiled;
    std::uint32_t position;
};

void DrawTextStamp(PrinterContext& context, const ControlState* control, const StampSettings& stamp,
                   HDC drawing, const PageArea& area) {
    const auto& items = stamp.items->items;
    const std::uint32_t effect = GetItemValue(context, items[StampItem::Effect]);
    // The remainder is taken on the unsigned value, so the angle lies between 0 and 359 and the
    // escapement reaches at most 3590.
    const int angle = static_cast<int>(GetItemValue(context, items[StampItem::Angle]) % 360);
    const COLORREF colour =
        StampColourOf(context, items[StampItem::Colour], GetItemValue(context, items[StampItem::Density]),
                      kStampDensityLevels);
    TextInk ink(drawing, area.width, area.height, colour);
    HDC dc = ink.dc();
    GdiObject<HFONT> font =
        MakeFont(context, control,
                 {ReadItemText(context, items[StampItem::FontName]),
                  GetItemValue(context, items[StampItem::FontPoint]), angle * kTenthsPerDegree,
                  GetItemValue(context, items[StampItem::FontStyle])});
    HGDIOBJ keptFont = SelectObject(dc, font.get());
    const std::wstring text = ReadItemText(context, items[StampItem::Text]);
    if (const std::optional<SIZE> extent = MeasureText(dc, text)) {
        const bool circle = effect == StampEffect::Circle;
        // Adds one pixel left and right and five above and below: a text of 30 x 8 gets a box of
        // 32 x 18 and starts at (1, 5) in it. As a circle, that box gives a square of side 44.
        const TurnedBox box = TurnTextBox(extent->cx + 2, extent->cy + 10, angle, {1, 5},
                                          circle ? BoxShape::Circle : BoxShape::Plain);
        const bool outline = effect == StampEffect::Outline;
        // From here on the text calls only collect letter shapes; all places share one path, and
        // nothing appears until StrokePath draws the outlines with the pen.
        if (outline)
            BeginPath(dc);
        ForEachPlace(stamp.tiled, stamp.position, box.width, box.height, box.width + 1, box.height + 1, area,
                     [&](StampPoint at) {
                         TextOutW(dc, at.x + box.origin.x, at.y + box.origin.y, text.c_str(),
                                  static_cast<int>(text.size()));
                         if (effect == StampEffect::Frame) {
                             // Starting at the last corner lets the four LineTo calls draw all
                             // four edges and end where they began.
                             MoveToEx(dc, at.x + box.corners[3].x, at.y + box.corners[3].y, nullptr);
                             for (const StampPoint& corner : box.corners)
                                 LineTo(dc, at.x + corner.x, at.y + corner.y);
                         } else if (circle) {
                             const int right = at.x + box.width;
                             const int middle = at.y + box.height / 2;
                             // Arc draws the whole ellipse when its start and end points coincide.
                             Arc(dc, at.x, at.y, right, at.y + box.height, right, middle, right, middle);
                         }
                     });
        if (outline) {
            CloseFigure(dc);
            EndPath(dc);
            StrokePath(dc);
        }
    }
    // The font is taken out of the DC before it is deleted at the end of the function, and before
    // the text is transferred.
    SelectObject(dc, keptFont);
    ink.Finish(stamp.opaque);
}

void DrawImageStamp(PrinterContext& context, const StampSettings& stamp, HDC drawing, const PageArea& area) {
    const auto& items = stamp.items->items;
    SIZE size{};
    // The bitmap stays with the cache and must not be deleted here.
    HBITMAP picture = GetStampPicture(context, ReadItemText(context, items[StampItem::Image]), size);
    if (picture == nullptr)
        return;
    const std::uint32_t shortSide = std::min(GetItemValue(context, Item::kdmDstPaperWidthDot),
                                             GetItemValue(context, Item::kdmDstPaperLengthDot));
    const std::uint32_t resolution = GetItemValue(context, Item::kdmDstResolutionW);
    const std::uint32_t scale = GetItemValue(context, items[StampItem::Scale]);
    const int width = PreviewImageSide(size.cx, scale, shortSide, resolution);
    const int height = PreviewImageSide(size.cy, scale, shortSide, resolution);
    // Covers a page without a size as well as an empty picture, for which the side comes out as 0.
    if (width <= 0 || height <= 0)
        return;
    MemoryDC source(drawing);
    source.Select(picture);
    // Drops surplus rows and columns when the picture shrinks; the default mode would AND them
    // together and darken it.
    SetStretchBltMode(drawing, COLORONCOLOR);
    if (!stamp.tiled) {
        const StampPoint at = PlaceStampBox(stamp.position, width, height, area.width, area.height);
        StretchBlt(drawing, at.x, at.y, width, height, source.get(), 0, 0, size.cx, size.cy, SRCCOPY);
        return;
    }
    // No more of a tile than the drawing's size is ever seen, so a picture scaled far past the
    // page still makes a small tile.
    const int tileWidth = std::min(width, area.width);
    const int tileHeight = std::min(height, area.height);
    GdiObject<HBITMAP> tileBitmap(CreateCompatibleBitmap(drawing, tileWidth, tileHeight));
    MemoryDC tile(drawing);
    if (!tile || !tileBitmap)
        return;
    tile.Select(tileBitmap.get());
    SetStretchBltMode(tile.get(), COLORONCOLOR);
    // Stretches to the full size and lets the smaller tile bitmap cut off the rest. A picture
    // scaled to 200 x 30 on a 48 x 68 drawing needs a 48 x 30 tile, copied at y = 0, 30 and 60.
    StretchBlt(tile.get(), 0, 0, width, height, source.get(), 0, 0, size.cx, size.cy, SRCCOPY);
    ForEachPlace(true, 0, width, height, width, height, area, [&](StampPoint at) {
        BitBlt(drawing, at.x, at.y, tileWidth, tileHeight, tile.get(), 0, 0, SRCCOPY);
    });
}

// One font of the copy guard's pattern text and the box it draws in.
struct PatternFont {
    GdiObject<HFONT> font;
    TurnedBox box;
    // Stays false for an empty or unmeasurable text; the box is then all zeros and must not be
    // used for stepping.
    bool measured = false;
};

// Builds the font for the angle in tenths of a degree and measures the text with it. The DC gets
// its earlier font back, so the new one can be moved to the caller and deleted there later.
PatternFont MakePatternFont(PrinterContext& context, const ControlState* control, HDC dc,
                            const std::wstring& text, int tenths) {
    PatternFont made;
    made.font = MakeFont(context, control,
                         {ReadItemText(context, Item::kdmCopyProtectFontName),
                          GetItemValue(context, Item::kdmCopyProtectFontPoint), tenths,
                          GetItemValue(context, Item::kdmCopyProtectFontStyle)});
    HGDIOBJ kept = SelectObject(dc, made.font.get());
    if (const std::optional<SIZE> extent = MeasureText(dc, text)) {
        made.box = TurnTextBox(extent->cx, extent->cy, tenths / kTenthsPerDegree, {0, 0}, BoxShape::Plain);
        made.measured = true;
    }
    SelectObject(dc, kept);
    return made;
}

// Selects the font for one line only, because upright and turned rows alternate and neither font
// may still be in the DC when it is deleted.
void DrawPatternLine(HDC dc, const PatternFont& font, int x, int y, const std::wstring& text) {
    HGDIOBJ kept = SelectObject(dc, font.font.get());
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, kept);
}

// The pattern text, tiled in rows (every second row turned about when reversed) or in one place.
void DrawPatternText(PrinterContext& context, const ControlState* control, HDC dc, const PageArea& area) {
    const std::wstring text = ReadItemText(context, Item::kdmCopyProtectChar);
    const int tenths =
        static_cast<int>(GetItemValue(context, Item::kdmCopyProtectAngle) % 360) * kTenthsPerDegree;
    const PatternFont font = MakePatternFont(context, control, dc, text, tenths);
    if (!font.measured)
        return;
    const bool reverse = GetItemValue(context, Item::kdmCopyProtectFuncSelectReverse) == 1;
    // Adds or subtracts half a turn so that the angle stays below 3600: 450 becomes 2250 and 2700
    // becomes 900. Without reversal an empty, unmeasured font takes its place.
    const PatternFont turned =
        reverse ? MakePatternFont(context, control, dc, text,
                                  tenths < kHalfTurn ? tenths + kHalfTurn : tenths - kHalfTurn)
                : PatternFont{};
    const bool outline = GetItemValue(context, Item::kdmCopyProtectFuncSelectOutline) != 0;
    // Begun only after both fonts have been made and measured, so the path collects nothing but
    // the pattern lines.
    if (outline)
        BeginPath(dc);
    if (GetItemValue(context, Item::kdmCopyProtectFuncSelectRepeat) != 1) {
        const StampPoint at = PlaceStampBox(GetItemValue(context, Item::kdmCopyProtectPosi), font.box.width,
                                            font.box.height, area.width, area.height);
        DrawPatternLine(dc, font, at.x + font.box.origin.x, at.y + font.box.origin.y, text);
    } else {
        // Whole-number division: a line pitch of 150 adds two pixels between rows, and one below
        // 70 adds none.
        const int pitch =
            static_cast<int>(GetItemValue(context, Item::kdmCopyProtectLinePitch)) / kCopyGuardPitchUnit;
        int row = 1;
        // Rows count from 1 and the even ones are turned. The count is raised in the loop header,
        // so the continue below does not skip it, and the step of at least 1 guarantees an end.
        for (int y = 0; y < area.height; y += std::max(font.box.height + pitch, 1), ++row) {
            if (reverse && turned.measured && row % 2 == 0) {
                // Turned rows run from the right edge to the left. At angle 0 the upright origin
                // is (0, 0), so the turned text starts at x itself and reads leftwards, upside
                // down, while its own origin supplies the lower edge of the row.
                for (int x = area.width; x > 0; x -= turned.box.width + 1)
                    DrawPatternLine(dc, turned, x - font.box.origin.x, y + turned.box.origin.y, text);
                continue;
            }
            for (int x = 0; x < area.width; x += font.box.width + 1)
                DrawPatternLine(dc, font, x + font.box.origin.x, y + font.box.origin.y, text);
        }
    }
    if (outline) {
        EndPath(dc);
        StrokePath(dc);
    }
}

}  // namespace

// Keeps the last picture, so repeated painting with the same path does not read the file again.
// The bitmap belongs to the cache and is valid until another path is asked for; the size is 0 x 0
// when there is none.
HBITMAP GetStampPicture(PrinterContext& context, const std::wstring& path, SIZE& size) {
    StampPictureCache& cache = Sheet(context).preview.stampPicture;
    if (cache.path != path || (path.empty() && cache.bitmap)) {
        // The path is stored before loading, so a file that cannot be loaded is not tried again at
        // each repaint.
        cache.path = path;
        cache.size = {};
        int width = 0;
        int height = 0;
        cache.bitmap = GdiObject<HBITMAP>(path.empty() ? nullptr : LoadBmpFile(path, width, height));
        if (cache.bitmap)
            cache.size = {width, height};
    }
    size = cache.size;
    return cache.bitmap.get();
}

// Draws the current stamp on its own bitmap and lays that over the page in the preview buffer. It
// does nothing when the stamp function is off, the buffer is missing or the page is too small to
// leave an area.
void DrawStampPreview(PrinterContext& context, const ControlRecord* record, int pageWidth, int pageHeight,
                      const RECT& rectangle) {
    const ControlState* control = FindControlOnAnyPage(context, record).control;
    const StampItems* items = StampItemsOf(control, record);
    HDC preview = Sheet(context).preview.bufferDC;
    if (items == nullptr || preview == nullptr || GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0)
        return;
    const std::uint32_t kind = GetItemValue(context, Item::kdmWmKind);
    // Form overlays, kind 3, have no preview and leave the page as it is.
    if (kind != StampKind::Text && kind != StampKind::Image)
        return;
    const PageArea area = StampArea(pageWidth, pageHeight, rectangle, 1, 2, 3);
    if (area.width <= 0 || area.height <= 0)
        return;
    Drawing drawing(preview, area);
    if (!drawing.ready())
        return;
    const StampSettings stamp{items, GetItemValue(context, items->items[StampItem::Opaque]) != 0,
                              GetItemValue(context, items->items[StampItem::Tiling]) != 0,
                              GetItemValue(context, items->items[StampItem::Position])};
    // An opaque stamp is drawn over a copy of the page, which then goes back whole. Otherwise the
    // ground is white, which the final AND leaves without effect, so the page shows through.
    if (stamp.opaque)
        BitBlt(drawing.dc(), 0, 0, area.width, area.height, preview, area.target.left, area.target.top,
               SRCCOPY);
    else
        FillWith(drawing.dc(), area.width, area.height, RGB(255, 255, 255));
    if (kind == StampKind::Text)
        DrawTextStamp(context, control, stamp, drawing.dc(), area);
    else
        DrawImageStamp(context, stamp, drawing.dc(), area);
    BitBlt(preview, area.target.left, area.target.top, area.width, area.height, drawing.dc(), 0, 0,
           stamp.opaque ? SRCCOPY : SRCAND);
}

}  // namespace kelm::ui

namespace kelm::ui {

// Serves two controls, one that tints the page and one that writes the pattern text on it; any
// other record is ignored. Both work on a copy of the page that replaces the original at the end.
void DrawCopyGuardPreview(PrinterContext& context, const ControlRecord* record, int pageWidth, int pageHeight,
                          const RECT& rectangle) {
    if (record == nullptr ||
        (record->controlId != CopyGuardPreview::Tint && record->controlId != CopyGuardPreview::PatternText))
        return;
    HDC preview = Sheet(context).preview.bufferDC;
    if (preview == nullptr || GetItemValue(context, Item::kdmFuncSelectCopyProtect) == 0)
        return;
    const PageArea area = StampArea(pageWidth, pageHeight, rectangle, 2, 2, 1);
    if (area.width <= 0 || area.height <= 0)
        return;
    Drawing drawing(preview, area);
    if (!drawing.ready())
        return;
    // The copy keeps what is already on the preview wherever no tint or text is laid over it.
    BitBlt(drawing.dc(), 0, 0, area.width, area.height, preview, area.target.left, area.target.top, SRCCOPY);

    const bool patternText = record->controlId == CopyGuardPreview::PatternText;
    const bool copyGuard = GetItemValue(context, Item::kdmCopyProtectFuncSelectCopyGuard) != 0;
    const std::uint32_t density = patternText && copyGuard
                                      ? GetOptionDefault(context, Item::kdmCopyProtectDensity)
                                      : GetItemValue(context, Item::kdmCopyProtectDensity);
    const COLORREF colour =
        StampColourOf(context, Item::kdmCopyProtectColor, density, kCopyGuardDensityLevels);
    if (!patternText || copyGuard)
        FillWith(drawing.dc(), area.width, area.height, colour);
    if (patternText) {
        TextInk ink(drawing.dc(), area.width, area.height, colour);
        DrawPatternText(context, FindControlOnAnyPage(context, record).control, ink.dc(), area);
        // Opaque, because the ground here is the page or a tint and not plain white; an AND would
        // mix the text colour with it.
        ink.Finish(true);
    }
    BitBlt(preview, area.target.left, area.target.top, area.width, area.height, drawing.dc(), 0, 0, SRCCOPY);
}

}  // namespace kelm::ui
