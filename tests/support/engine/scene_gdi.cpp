// The GDI picture of a scene: every operation drawn by Wine's GDI on a DIB section of the page,
// the calls an application makes for it.
#include <algorithm>
#include <cstring>

#include "font_objects.h"
#include "gdi_drawing.h"
#include "gdi_objects.h"
#include "palette_colours.h"
#include "scene.h"

namespace kelm::test::engine {
namespace {

constexpr int kByteBits = 8;

// GDI keeps the ROP3 in bits 16 to 23, so 0xF0 becomes 0x00F00000.
DWORD GdiRop(std::uint8_t rop3) { return DWORD{rop3} << 16; }

// A DIB section with a memory DC on it, for the page and for each image.
class DibCanvas {
public:
    // If the bitmap or the DC can't be made, nothing is selected. DrawSceneWithGdi checks both for
    // the page before it draws.
    DibCanvas(int width, int height, int bitsPerPixel, bool topDown, std::span<const RGBQUAD> palette) {
        bitmap_ = CreateDib(width, height, bitsPerPixel, topDown, palette, &bits_);
        dc_ = CreateCompatibleDC(nullptr);
        if (bitmap_ != nullptr && dc_ != nullptr)
            previous_ = SelectObject(dc_, bitmap_);
    }
    explicit DibCanvas(const SceneImage& image)
        : DibCanvas(image.width, image.height, image.bitsPerPixel, image.topDown, image.palette) {
        // The pixels are copied as one block, which works because scene images and DIB sections
        // pad their rows to 4 bytes alike and both have the same row order here.
        if (bits_ != nullptr)
            std::memcpy(bits_, image.bits.data(), image.bits.size());
    }
    ~DibCanvas() {
        if (dc_ != nullptr) {
            // The order matters: GDI does not delete a bitmap that is selected into a DC, so the
            // DC gives it up and goes first. After Release this selection changes nothing.
            SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
    }
    // The object owns its handles; a copy would delete them a second time.
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    const std::uint8_t* bits() const { return static_cast<const std::uint8_t*>(bits_); }
    // Lets GDI take the bitmap itself (MaskBlt's mask), which must not be in a DC.
    void Release() { SelectObject(dc_, previous_); }

private:
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Index 0 is black and 1 is white. Both the 1-bit page and the masks use this table.
const RGBQUAD kBlackAndWhite[] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};

// Paints one operation in page coordinates, so unlike the driver's side it moves nothing. The clip
// is already set in the DC, and the DC state that an operation changes is undone by the caller's
// RestoreDC.
class StepPainter {
public:
    StepPainter(HDC page, const Scene& scene, bool monochrome)
        : page_(page), scene_(scene), monochrome_(monochrome) {}

    void operator()(const SolidFill& fill) {
        const SelectedBrush brush(page_, Colour(fill.colour));
        const RECTL& r = fill.target;
        PatBlt(page_, r.left, r.top, r.right - r.left, r.bottom - r.top, GdiRop(fill.rop3));
    }

    void operator()(const ImageCopy& copy) {
        const DibCanvas image(scene_.images[copy.image]);
        const SelectedBrush brush(page_, Colour(copy.brushColour));
        const RECTL& r = copy.target;
        BitBlt(page_, r.left, r.top, r.right - r.left, r.bottom - r.top, image.dc(), copy.source.x,
               copy.source.y, GdiRop(copy.rop3));
    }

    // The mask's bits count, not its colours: 1 is white in a black-and-white table.
    void operator()(const MaskedCopy& copy) {
        const DibCanvas image(scene_.images[copy.image]);
        const SceneImage& maskImage = scene_.images[copy.mask];
        // The mask is built with the black-and-white table in place of the image's own palette,
        // and its bits are then copied in unchanged.
        DibCanvas mask(maskImage.width, maskImage.height, 1, maskImage.topDown, kBlackAndWhite);
        std::memcpy(const_cast<std::uint8_t*>(mask.bits()), maskImage.bits.data(), maskImage.bits.size());
        // Has to come before MaskBlt, and after it the mask is used only through its bitmap
        // handle.
        mask.Release();
        const SelectedBrush brush(page_, RGB(0, 0, 0));
        const RECTL& r = copy.target;
        const auto foreground = static_cast<std::uint8_t>(copy.rop4 & 0xFF);
        const auto background = static_cast<std::uint8_t>(copy.rop4 >> kByteBits);
        // MAKEROP4 moves the background code up by 8 bits. From 0xAACC the foreground is
        // 0x00CC0000 and the background 0x00AA0000, which combine to 0xAACC0000.
        MaskBlt(page_, r.left, r.top, r.right - r.left, r.bottom - r.top, image.dc(), copy.source.x,
                copy.source.y, mask.bitmap(), copy.maskSource.x, copy.maskSource.y,
                MAKEROP4(GdiRop(foreground), GdiRop(background)));
    }

    void operator()(const StretchedCopy& copy) {
        const DibCanvas image(scene_.images[copy.image]);
        SetStretchBltMode(page_, COLORONCOLOR);
        StretchRectangles(page_, copy.target, image.dc(), copy.source, SRCCOPY);
    }

    void operator()(const BitsCopy& copy) {
        const DibCanvas image(scene_.images[copy.image]);
        const RECTL& r = copy.target;
        BitBlt(page_, r.left, r.top, r.right - r.left, r.bottom - r.top, image.dc(), copy.source.x,
               copy.source.y, SRCCOPY);
    }

    void operator()(const TextRun& run) {
        EngineFont font(run.face, run.emHeight, 0, false, false, run.escapement);
        // The rectangle is painted first, since afterwards it would cover the glyphs. The text
        // itself is then drawn with a transparent background, so that GDI fills no cells of its
        // own.
        if (run.opaque) {
            const SelectedBrush brush(page_, Colour(run.opaqueColour));
            const RECTL& r = *run.opaque;
            PatBlt(page_, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
        }
        const HGDIOBJ previous = SelectObject(page_, font.font());
        SetTextColor(page_, Colour(run.colour));
        SetBkMode(page_, TRANSPARENT);
        // The run's origin is a point on the baseline, whereas a new DC aligns text by its top.
        SetTextAlign(page_, TA_BASELINE | TA_LEFT);
        if (IsPlain(run)) {
            ExtTextOutW(page_, run.origin.x, run.origin.y, 0, nullptr, run.text.c_str(),
                        static_cast<UINT>(run.text.size()), nullptr);
        } else {
            // Other runs are laid out by EngineString, as on the driver's side, and drawn glyph by
            // glyph at its positions. GDI's own spacing then plays no part.
            EngineString string = LaidOut(font, run);
            for (const GLYPHPOS& glyph : string.glyphs()) {
                const auto index = static_cast<WCHAR>(glyph.hg);
                ExtTextOutW(page_, glyph.ptl.x, glyph.ptl.y, ETO_GLYPH_INDEX, nullptr, &index, 1, nullptr);
            }
            const SelectedBrush lines(page_, Colour(run.colour));
            // The list ends at a rectangle of zero width, or is null when there are no lines.
            for (const RECTL* r = string.Extra(run.underline, run.strikeOut);
                 r != nullptr && r->right != r->left; ++r)
                PatBlt(page_, r->left, r->top, r->right - r->left, r->bottom - r->top, PATCOPY);
        }
        // The DC has to let go of the font before `font` leaves scope.
        SelectObject(page_, previous);
    }

    void operator()(const PathDrawing& drawing) {
        PaintPathDrawing(page_, scene_, drawing, {0, 0}, monochrome_);
    }

private:
    // The pitch is not tested, because it only concerns layouts that are already excluded.
    static bool IsPlain(const TextRun& run) {
        return run.escapement == 0 && run.layout == TextLayout::Proportional && !run.glyphIndexes &&
               !run.underline && !run.strikeOut && run.deviceFace == 0;
    }

    // The run's glyphs where GDI places them; a device font's characters at the cells of the
    // printer's fonts, half an em for single-byte and half-width characters, else a whole em.
    static EngineString LaidOut(EngineFont& font, const TextRun& run) {
        const StringLayout layout{run.layout, run.pitch, run.glyphIndexes};
        if (run.deviceFace == 0)
            return EngineString(font, run.text, run.origin, layout);
        // The first layout only serves to turn characters into glyph indexes of the face. Its
        // positions are dropped, and the second layout places the same glyphs by the cell
        // advances.
        EngineString indexed(font, run.text, run.origin, layout);
        std::vector<HGLYPH> handles;
        std::vector<LONG> advances;
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            handles.push_back(indexed.glyphs()[i].hg);
            // At an em height of 40, "A" advances by 20 pixels and a full-width character by 40.
            advances.push_back(IsHalfWidth(run.text[i]) ? run.emHeight / 2 : run.emHeight);
        }
        return EngineString(font, run.text, run.origin, layout, handles, advances);
    }

    // The single-byte range ends before 0x100, while the half-width range includes both of its
    // ends.
    static bool IsHalfWidth(wchar_t c) {
        constexpr wchar_t kSingleByteEnd = 0x100;
        constexpr wchar_t kHalfWidthFirst = 0xFF61;
        constexpr wchar_t kHalfWidthLast = 0xFF9F;
        return c < kSingleByteEnd || (c >= kHalfWidthFirst && c <= kHalfWidthLast);
    }

    COLORREF Colour(COLORREF colour) const { return PageColour(colour, monochrome_); }

    HDC page_;
    const Scene& scene_;
    bool monochrome_;
};

// Turns the rows of the DIB section into the unpadded red, green, blue order of a Picture. It
// counts on a top-down page, so that row 0 is the top one.
Picture ReadPicture(const DibCanvas& page, int width, int height, int bitsPerPixel) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // Rows are rounded up to 4 bytes: 10 pixels at 24 bits use 30 bytes of a 32-byte row.
    const std::size_t stride = static_cast<std::size_t>(((width * bitsPerPixel + 31) / 32) * 4);
    std::uint8_t* out = picture.rgb.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = page.bits() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x, out += 3) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted
                // down by 5.
                const bool white = (row[x / kByteBits] >> (kByteBits - 1 - x % kByteBits)) & 1;
                out[0] = out[1] = out[2] = white ? 0xFF : 0;
            } else {
                // A 24-bit DIB stores blue first, so the bytes are exchanged here.
                out[0] = row[3 * x + 2];
                out[1] = row[3 * x + 1];
                out[2] = row[3 * x];
            }
        }
    }
    return picture;
}

}  // namespace

Picture DrawSceneWithGdi(const Scene& scene, int width, int height, int bitsPerPixel) {
    const bool monochrome = bitsPerPixel == 1;
    // Any depth other than 1 is drawn at 24 bits, and ReadPicture is given this depth, not the one
    // asked for.
    const int depth = monochrome ? 1 : 24;
    const DibCanvas page(width, height, depth, true,
                         monochrome ? std::span<const RGBQUAD>(kBlackAndWhite) : std::span<const RGBQUAD>());
    // A page that can't be made gives a picture of size 0 x 0.
    if (page.dc() == nullptr || page.bits() == nullptr)
        return {};
    PatBlt(page.dc(), 0, 0, width, height, WHITENESS);
    for (const SceneStep& step : scene.steps) {
        // Saved and restored around each step, so that its clip, stretch mode and text settings
        // don't carry over to the next.
        const int saved = SaveDC(page.dc());
        if (step.clip) {
            HRGN region = CreateRectRgn(step.clip->left, step.clip->top, step.clip->right, step.clip->bottom);
            // SelectClipRgn uses a copy of the region, which can therefore be deleted at once. It
            // also replaces the clip in force, so the rectangle has to be set before the path.
            SelectClipRgn(page.dc(), region);
            DeleteObject(region);
        }
        if (step.clipPath)
            SelectScenePathClip(page.dc(), *step.clipPath, {0, 0});
        std::visit(StepPainter(page.dc(), scene, monochrome), step.operation);
        RestoreDC(page.dc(), saved);
    }
    // GDI may still hold drawing calls in its batch, and they must be carried out before the bits
    // are read directly from memory.
    GdiFlush();
    return ReadPicture(page, width, height, depth);
}

}  // namespace kelm::test::engine
