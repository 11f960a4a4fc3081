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

// The unit of the blocks that the engine hands the driver as records of the driver's own (brush
// realisations, font metrics, path and glyph buffers): 8 bytes, all that those records need and
// all that a heap block is aligned to on the 32-bit build, where std::max_align_t asks for 16.
using BlockUnit = std::uint64_t;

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

// How the glyphs of a run follow each other: by the font's advances along the baseline, at a
// fixed pitch (a character increment; reversed: leftwards), or down the page by their advances.
enum class TextLayout { Proportional, FixedPitch, Reversed, Vertical };

// A string on a baseline in a TrueType face at an em height in device pixels, without
// antialiasing, over an optional opaque rectangle. The baseline may be rotated (escapement in
// tenths of a degree, counter-clockwise). The text may hold glyph indexes of the face in place
// of characters. Underline and strike-out are the extra rectangles GDI hands with the string (of
// unrotated text only). A run in a device font of the driver (deviceFace 1 to its count) is
// measured by the driver's own metrics; GDI draws `face` at the same glyph positions for it.
struct TextRun {
    std::wstring text;
    POINTL origin{0, 0};  // the first glyph's baseline origin
    std::wstring face = L"Liberation Sans";
    LONG emHeight = 40;
    COLORREF colour = RGB(0, 0, 0);
    std::optional<RECTL> opaque;
    COLORREF opaqueColour = RGB(0xFF, 0xFF, 0xFF);
    LONG escapement = 0;
    TextLayout layout = TextLayout::Proportional;
    LONG pitch = 0;  // the character increment of a fixed-pitch run, in pixels
    bool glyphIndexes = false;
    bool underline = false;
    bool strikeOut = false;
    ULONG deviceFace = 0;
};

// A proportional run of `text` from the baseline origin, `emHeight` pixels an em, with no opaque
// rectangle.
TextRun Text(std::wstring text, POINTL origin, std::wstring face, LONG emHeight, COLORREF colour);

// The figures of a path as an application draws them: moves, lines, cubic Béziers (two control
// points and the end) and closes, in world coordinates (page pixels unless the drawing has a
// world transform).
enum class PathVerb { Move, Line, Bezier, Close };

struct PathCommand {
    PathVerb verb;
    std::array<POINTL, 3> points{};  // one point for a move or a line, three for a Bézier
};

struct ScenePath {
    std::vector<PathCommand> commands;

    ScenePath& MoveTo(LONG x, LONG y);
    ScenePath& LineTo(LONG x, LONG y);
    ScenePath& BezierTo(POINTL first, POINTL second, POINTL end);
    ScenePath& Close();
    // A closed figure through the corners in order.
    ScenePath& Polygon(std::initializer_list<POINTL> corners);
    // The pixels that hold every point of the figures, control points included; empty for a path
    // without points.
    RECTL Bounds() const;
};

enum class FillRule { Alternate, Winding };

// A brush: a solid colour, a hatch style (HS_HORIZONTAL .. HS_DIAGCROSS) of lines in the colour
// over an opaque background, or a pattern of a scene image (its pixels from the brush origin, the
// page's top left).
struct SceneBrush {
    enum class Kind { Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    COLORREF colour = RGB(0, 0, 0);
    COLORREF background = RGB(0xFF, 0xFF, 0xFF);
    int hatch = HS_HORIZONTAL;
    std::size_t image = 0;  // index into Scene::images

    static SceneBrush Solid(COLORREF colour);
    static SceneBrush Hatch(int style, COLORREF colour, COLORREF background = RGB(0xFF, 0xFF, 0xFF));
    static SceneBrush Pattern(std::size_t image);
};

// A pen. A cosmetic pen is one pixel wide whatever the transform, its style lengths in pixels; a
// geometric pen has a width and style lengths in world units, joins (PS_JOIN_ROUND, PS_JOIN_BEVEL,
// PS_JOIN_MITER), caps (PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT) and a miter limit. An
// empty style is a solid line; a style alternates dashes and gaps, starting with a dash.
struct ScenePen {
    bool geometric = false;
    float width = 1.0f;
    COLORREF colour = RGB(0, 0, 0);
    std::vector<DWORD> style;
    DWORD join = PS_JOIN_ROUND;
    DWORD cap = PS_ENDCAP_ROUND;
    float miterLimit = 10.0f;
    std::optional<SceneBrush> brush;  // a geometric pen's brush in place of the colour

    static ScenePen Cosmetic(COLORREF colour, std::vector<DWORD> style = {});
    static ScenePen Geometric(float width, COLORREF colour, DWORD join = PS_JOIN_ROUND,
                              DWORD cap = PS_ENDCAP_ROUND, std::vector<DWORD> style = {});
};

// A path filled by its rule with the brush, stroked with the pen, or both (the stroke over the
// fill), with copy-pen mixes. The world transform maps the path's points to page pixels and
// widens a geometric pen with them, as SetWorldTransform does.
struct PathDrawing {
    ScenePath path;
    std::optional<SceneBrush> fill;
    std::optional<ScenePen> pen;
    FillRule rule = FillRule::Alternate;
    std::optional<XFORM> transform;
};

using SceneOperation =
    std::variant<SolidFill, ImageCopy, MaskedCopy, StretchedCopy, BitsCopy, TextRun, PathDrawing>;

// A clip of any outline: the inside of the path (in page pixels) by its fill rule.
struct SceneClipPath {
    ScenePath path;
    FillRule rule = FillRule::Alternate;
};

// An operation with its clip: a rectangle, a path, or both (the drawing is then inside both).
struct SceneStep {
    SceneOperation operation;
    std::optional<RECTL> clip;
    std::optional<SceneClipPath> clipPath;
};

struct Scene {
    std::vector<SceneImage> images;
    std::vector<SceneStep> steps;

    std::size_t AddImage(SceneImage image);
    void Add(SceneOperation operation, std::optional<RECTL> clip = std::nullopt);
    void AddClipped(SceneOperation operation, SceneClipPath clipPath);
    // The other scene's images and then its steps, drawn after these.
    void Append(const Scene& other);
};

// A scene of every kind of operation on a page of the size (at least 400 x 400 pixels): fills
// with several ROP3s, images of every depth top-down and bottom-up, with grey and colour
// palettes, copies with other ROP3s and from inside a larger image, a masked copy, stretched and
// mirrored images, a plain bits copy and clipped operations, spread over the whole page so that
// they cross band edges, and some reaching out of the page.
Scene SampleScene(int width, int height);

// Text runs in several faces, sizes and colours, with and without an opaque rectangle; rotated,
// at a fixed pitch (also reversed), down the page, by glyph index, underlined and struck out, and
// clipped by a path.
Scene TextScene(int width, int height);

// Text in the driver's device fonts 1 to 3 (vector mode only: the driver offers them there),
// horizontal with single-byte, double-byte and half-width characters, underlined, and vertical.
Scene DeviceFontScene(int width, int height);

// Paths filled by both rules with solid brushes, stroked with cosmetic and geometric pens of every
// join, cap, several widths and styles, under rotating and scaling world transforms, curves,
// stroked and filled figures, and drawings clipped by paths.
Scene PathScene(int width, int height);

// Paths filled with every hatch style and with pattern brushes of 1, 4, 8, 16, 24 and 32 bits, of
// 8 x 8, 3 x 3 and 12 x 12 pixels, top-down and bottom-up, and a wide pen of a hatch brush.
Scene BrushScene(int width, int height);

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
