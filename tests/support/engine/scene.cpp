/*
 * Builds the test scenes and compares the pictures drawn from them. A scene keeps its images in
 * one list and its drawing steps in another, and the steps refer to images by index, so joining
 * two scenes means renumbering the indexes of the second. Test images get a computed pattern that
 * depends only on position and format, which makes them repeatable. Paths, brushes and pens are
 * plain descriptions put together by small builders.
 */
#include "scene.h"

#include <algorithm>
#include <cstring>

namespace kelm::test::engine {
namespace {

constexpr int kByteBits = 8;
constexpr int kFiveBits = 31;
constexpr std::uint8_t kOpaque = 0xFF;

std::vector<RGBQUAD> MakePalette(int bitsPerPixel, PaletteKind kind) {
    // Deeper pixels hold their colour directly and need no table.
    if (bitsPerPixel > kByteBits)
        return {};
    const int entries = 1 << bitsPerPixel;
    std::vector<RGBQUAD> palette(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        if (kind == PaletteKind::Grey) {
            // Spreads the entries evenly from 0 to 255: at 4 bits, entry 5 is 5 * 255 / 15 = 85;
            // at 1 bit the two are black and white.
            const auto grey = static_cast<BYTE>(i * 255 / (entries - 1));
            palette[static_cast<std::size_t>(i)] = {grey, grey, grey, 0};
        } else {
            // The multipliers are odd, so each channel takes 256 different values over 256 entries
            // and no two entries are alike. Entry 1 is blue 189, green 231, red 267 % 256 = 11.
            palette[static_cast<std::size_t>(i)] = {static_cast<BYTE>((i * 29 + 160) % 256),
                                                    static_cast<BYTE>((i * 151 + 80) % 256),
                                                    static_cast<BYTE>((i * 67 + 200) % 256), 0};
        }
    }
    return palette;
}

void PutIndex(std::uint8_t* row, int x, int bitsPerPixel, unsigned index) {
    const int bit = x * bitsPerPixel;
    const int shift = kByteBits - bitsPerPixel - bit % kByteBits;
    // The index is combined with what the byte already holds, so the row must start out zeroed and
    // each pixel be written once. At 4 bits, x = 3 starts at bit 12: byte 1, shift 0.
    row[bit / kByteBits] = static_cast<std::uint8_t>(row[bit / kByteBits] | (index << shift));
}

void PutPixel(std::uint8_t* row, int x, int y, int bitsPerPixel) {
    if (bitsPerPixel <= kByteBits) {
        const unsigned entries = 1u << bitsPerPixel;
        // The remainder keeps the index within the palette: x = 4, y = 1 gives 28 + 13 + 1 = 42,
        // which at 4 bits is 42 % 16 = 10.
        PutIndex(row, x, bitsPerPixel, static_cast<unsigned>(x * 7 + y * 13 + x / 3) % entries);
        return;
    }
    if (bitsPerPixel == 16) {
        // Three fields of five bits with the top bit clear. The mask wraps each one, so x = 11
        // puts 33 & 31 = 1 in the highest field instead of spilling over.
        const auto value = static_cast<std::uint16_t>((((x * 3) & kFiveBits) << 10) |
                                                      (((y * 5) & kFiveBits) << 5) | ((x + y) & kFiveBits));
        std::memcpy(row + 2 * x, &value, sizeof value);
        return;
    }
    const int bytes = bitsPerPixel / kByteBits;
    std::uint8_t* pixel = row + bytes * x;
    // The casts wrap at 256: x = 52 gives 260, stored as 4.
    pixel[0] = static_cast<std::uint8_t>(x * 5);
    pixel[1] = static_cast<std::uint8_t>(y * 7);
    pixel[2] = static_cast<std::uint8_t>((x + y) * 3);
    // Only 32-bit pixels have a fourth byte; writing it at 24 bits would land in the next pixel.
    if (bytes == 4)
        pixel[3] = kOpaque;
}

}  // namespace

SceneImage MakeTestImage(int bitsPerPixel, int width, int height, bool topDown, PaletteKind palette) {
    SceneImage image;
    image.bitsPerPixel = bitsPerPixel;
    image.width = width;
    image.height = height;
    image.topDown = topDown;
    image.palette = MakePalette(bitsPerPixel, palette);
    const int stride = image.stride();
    // The zeros serve PutIndex, which only sets bits, and give the padding at the end of each row
    // a fixed value.
    image.bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    for (int memoryRow = 0; memoryRow < height; ++memoryRow) {
        // The pattern follows the row of the picture, not that of memory, so both orders show the
        // same image. With height 4 stored bottom-up, memory row 0 holds y = 3.
        const int y = topDown ? memoryRow : height - 1 - memoryRow;
        std::uint8_t* row = image.bits.data() + static_cast<std::size_t>(memoryRow) * stride;
        for (int x = 0; x < width; ++x)
            PutPixel(row, x, y, bitsPerPixel);
    }
    return image;
}

std::size_t Scene::AddImage(SceneImage image) {
    images.push_back(std::move(image));
    // Operations store this index to name the image, so the order of the list must not change
    // afterwards.
    return images.size() - 1;
}

void Scene::Add(SceneOperation operation, std::optional<RECTL> clip) {
    // A step made here has at most a rectangle as its clip; AddClipped fills the path clip instead
    // and leaves the rectangle empty.
    steps.push_back({std::move(operation), clip, std::nullopt});
}

void Scene::AddClipped(SceneOperation operation, SceneClipPath clipPath) {
    steps.push_back({std::move(operation), std::nullopt, std::move(clipPath)});
}

namespace {

// Moves the image indexes of an operation by the images placed before the scene's own.
struct ImageShift {
    std::size_t by;

    // Operations without an image still need an overload, since std::visit must be able to call
    // the visitor with every alternative.
    void operator()(SolidFill&) const {}
    void operator()(TextRun&) const {}
    void operator()(ImageCopy& copy) const { copy.image += by; }
    void operator()(MaskedCopy& copy) const {
        copy.image += by;
        copy.mask += by;
    }
    void operator()(StretchedCopy& copy) const { copy.image += by; }
    void operator()(BitsCopy& copy) const { copy.image += by; }
    void operator()(PathDrawing& drawing) const {
        // The index moves whatever the kind of brush; among the brush builders here, only Pattern
        // sets it.
        if (drawing.fill)
            drawing.fill->image += by;
        if (drawing.pen && drawing.pen->brush)
            drawing.pen->brush->image += by;
    }
};

}  // namespace

void Scene::Append(const Scene& other) {
    // The count has to be taken before the insertion. With two images already present, image 0 of
    // the other scene becomes image 2.
    const ImageShift shift{images.size()};
    images.insert(images.end(), other.images.begin(), other.images.end());
    // Each step is copied, so the shift leaves the other scene as it was.
    for (SceneStep step : other.steps) {
        std::visit(shift, step.operation);
        steps.push_back(std::move(step));
    }
}

ScenePath& ScenePath::MoveTo(LONG x, LONG y) {
    commands.push_back({PathVerb::Move, {POINTL{x, y}}});
    return *this;
}

ScenePath& ScenePath::LineTo(LONG x, LONG y) {
    commands.push_back({PathVerb::Line, {POINTL{x, y}}});
    return *this;
}

ScenePath& ScenePath::BezierTo(POINTL first, POINTL second, POINTL end) {
    commands.push_back({PathVerb::Bezier, {first, second, end}});
    return *this;
}

ScenePath& ScenePath::Close() {
    commands.push_back({PathVerb::Close, {}});
    return *this;
}

// The first corner starts the figure and the others draw lines; the closing edge comes from Close.
// An empty list adds nothing but the Close command.
ScenePath& ScenePath::Polygon(std::initializer_list<POINTL> corners) {
    bool first = true;
    for (const POINTL& corner : corners) {
        commands.push_back({first ? PathVerb::Move : PathVerb::Line, {corner}});
        first = false;
    }
    return Close();
}

RECTL ScenePath::Bounds() const {
    RECTL bounds{0, 0, 0, 0};
    bool first = true;
    for (const PathCommand& command : commands) {
        // Only the points the verb uses may count; the rest would distort the bounds. Bezier
        // control points are included, so the rectangle can be larger than the curve.
        const std::size_t used = command.verb == PathVerb::Bezier  ? 3
                                 : command.verb == PathVerb::Close ? 0
                                                                   : 1;
        for (std::size_t i = 0; i < used; ++i) {
            const POINTL& p = command.points[i];
            // Right and bottom are exclusive, hence the added 1: points (2, 3) and (10, 5) give 2,
            // 3, 11, 6. Without any point the result stays all zero.
            bounds = first ? RECTL{p.x, p.y, p.x + 1, p.y + 1}
                           : RECTL{std::min(bounds.left, p.x), std::min(bounds.top, p.y),
                                   std::max(bounds.right, p.x + 1), std::max(bounds.bottom, p.y + 1)};
            first = false;
        }
    }
    return bounds;
}

SceneBrush SceneBrush::Solid(COLORREF colour) {
    SceneBrush brush;
    brush.colour = colour;
    return brush;
}

SceneBrush SceneBrush::Hatch(int style, COLORREF colour, COLORREF background) {
    SceneBrush brush;
    brush.kind = Kind::Hatch;
    brush.colour = colour;
    brush.background = background;
    brush.hatch = style;
    return brush;
}

SceneBrush SceneBrush::Pattern(std::size_t image) {
    SceneBrush brush;
    brush.kind = Kind::Pattern;
    brush.image = image;
    return brush;
}

// An empty style is allowed; width, join and cap keep the defaults of ScenePen.
ScenePen ScenePen::Cosmetic(COLORREF colour, std::vector<DWORD> style) {
    ScenePen pen;
    pen.colour = colour;
    pen.style = std::move(style);
    return pen;
}

ScenePen ScenePen::Geometric(float width, COLORREF colour, DWORD join, DWORD cap, std::vector<DWORD> style) {
    ScenePen pen;
    pen.geometric = true;
    pen.width = width;
    pen.colour = colour;
    pen.style = std::move(style);
    pen.join = join;
    pen.cap = cap;
    return pen;
}

std::array<std::uint8_t, 3> Picture::Pixel(int x, int y) const {
    // Rows are packed, three bytes a pixel without padding: at width 10, pixel (2, 1) starts at
    // (10 + 2) * 3 = 36. The coordinates are not checked, so the caller must keep them inside the
    // picture.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::string PictureDifference(const Picture& expected, const Picture& actual) {
    // Comes first because the loops below use the expected size for both pictures.
    if (expected.width != actual.width || expected.height != actual.height) {
        return "sizes differ: " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
               " against " + std::to_string(actual.width) + " x " + std::to_string(actual.height);
    }
    std::size_t differing = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const auto want = expected.Pixel(x, y);
            const auto got = actual.Pixel(x, y);
            if (want == got)
                continue;
            // Every differing pixel is counted but only the first, in row order, is described.
            if (differing++ == 0) {
                const auto text = [](const std::array<std::uint8_t, 3>& c) {
                    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
                };
                first = " pixels differ, the first at (" + std::to_string(x) + ", " + std::to_string(y) +
                        "): " + text(want) + " expected, " + text(got) + " found";
            }
        }
    }
    // Equal pictures give an empty string. Otherwise the count goes in front of the text, which
    // begins with a space for it, as in "3 pixels differ, the first at (4, 0): ...".
    return differing == 0 ? std::string() : std::to_string(differing) + first;
}

}  // namespace kelm::test::engine
