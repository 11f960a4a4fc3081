// A scene: drawing operations on one page, written once and drawn twice, through the driver
// (EngineDevice::Draw) and by GDI into a bitmap of the page (DrawSceneWithGdi), so that the two
// pictures can be compared.
//
// Coordinates are device pixels of the page, y downwards, rectangles with exclusive right and
// bottom edges. Colours are GDI colours (COLORREF). Every operation may carry a rectangle clip.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelm::test::engine {

// A device-independent bitmap as an application hands it to GDI: rows in memory order (the
// bottom row first unless top-down), each padded to 4 bytes with zeros.
struct SceneImage {
    int bitsPerPixel = 24;  // 1, 4, 8 (with a palette), 16 (5-5-5), 24 or 32
    int width = 0;
    int height = 0;
    bool topDown = true;
    std::vector<RGBQUAD> palette;  // 2, 16 or 256 entries for 1, 4 and 8 bits
    std::vector<std::uint8_t> bits;

    int stride() const { return ((width * bitsPerPixel + 31) / 32) * 4; }
};

enum class PaletteKind { Colour, Grey };

// An image whose pixels change from each to the next in a way each depth can show: indexes that
// step along rows and columns, or colour ramps (32-bit pixels with an opaque fourth byte). A
// Colour palette has entries of distinct colours, a Grey palette is the grey ramp from black to
// white. Top-down and bottom-up images of one size look the same.
SceneImage MakeTestImage(int bitsPerPixel, int width, int height, bool topDown,
                         PaletteKind palette = PaletteKind::Colour);

// A fill of the target with a ROP3 of pattern and destination (PATCOPY 0xF0, BLACKNESS 0x00,
// WHITENESS 0xFF, PATINVERT 0x5A, DSTINVERT 0x55 ...), the pattern a solid brush of the colour.
struct SolidFill {
    RECTL target;
    COLORREF colour;
    std::uint8_t rop3 = 0xF0;
};

// An image placed unscaled: its pixels from the source point on cover the target, combined by
// the ROP3 (SRCCOPY 0xCC, SRCPAINT 0xEE, SRCAND 0x88, SRCINVERT 0x66, MERGECOPY 0xC0 with the
// brush colour ...).
struct ImageCopy {
    std::size_t image;  // index into Scene::images
    RECTL target;
    POINTL source{0, 0};
    std::uint8_t rop3 = 0xCC;
    COLORREF brushColour = RGB(0, 0, 0);
};

// An image through a 1-bit mask of the same placement: where the mask bit is 1 the foreground
// ROP3 (low byte of the ROP4) applies, elsewhere the background one (0xAACC: copy where set).
struct MaskedCopy {
    std::size_t image;
    std::size_t mask;  // a 1-bit image
    RECTL target;
    POINTL source{0, 0};
    POINTL maskSource{0, 0};
    std::uint16_t rop4 = 0xAACC;
};

// An image scaled from a source rectangle to the target, colour on colour; a target whose edges
// are exchanged mirrors the image.
struct StretchedCopy {
    std::size_t image;
    RECTL target;
    RECTL source;
};

// A plain copy of image pixels, as GDI makes when it copies a bitmap onto the page.
struct BitsCopy {
    std::size_t image;
    RECTL target;
    POINTL source{0, 0};
};

// A string on a baseline in a TrueType face at an em height in device pixels, without
// antialiasing, over an optional opaque rectangle.
struct TextRun {
    std::wstring text;
    POINTL origin{0, 0};  // the first glyph's baseline origin
    std::wstring face = L"Liberation Sans";
    LONG emHeight = 40;
    COLORREF colour = RGB(0, 0, 0);
    std::optional<RECTL> opaque;
    COLORREF opaqueColour = RGB(0xFF, 0xFF, 0xFF);
};

using SceneOperation = std::variant<SolidFill, ImageCopy, MaskedCopy, StretchedCopy, BitsCopy, TextRun>;

struct SceneStep {
    SceneOperation operation;
    std::optional<RECTL> clip;
};

struct Scene {
    std::vector<SceneImage> images;
    std::vector<SceneStep> steps;

    std::size_t AddImage(SceneImage image);
    void Add(SceneOperation operation, std::optional<RECTL> clip = std::nullopt);
};

// A scene of every kind of operation on a page of the size (at least 400 x 400 pixels): fills
// with several ROP3s, images of every depth top-down and bottom-up, with grey and colour
// palettes, copies with other ROP3s and from inside a larger image, a masked copy, stretched and
// mirrored images, a plain bits copy and clipped operations, spread over the whole page so that
// they cross band edges, and some reaching out of the page.
Scene SampleScene(int width, int height);

// Text runs in several faces, sizes and colours, with and without an opaque rectangle.
Scene TextScene(int width, int height);

// A page's picture: 24-bit pixels, red, green and blue a pixel, rows top-down without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::array<std::uint8_t, 3> Pixel(int x, int y) const;
};

// Empty when the pictures are equal; else what differs: their sizes, or how many pixels differ
// and where the first one is with both colours.
std::string PictureDifference(const Picture& expected, const Picture& actual);

// The scene drawn by GDI on a white page of the size, at 24 bits or at 1 bit (a black-and-white
// bitmap like the raster monochrome band, whose solid colours are the nearer of black and white
// as a two-colour palette gives them).
Picture DrawSceneWithGdi(const Scene& scene, int width, int height, int bitsPerPixel);

}  // namespace kelm::test::engine
