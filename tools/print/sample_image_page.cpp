// Page 3 of the sample document: fills by raster operations and images of every depth.
#include <algorithm>
#include <cstdint>

#include "sample_images.h"
#include "sample_layout.h"
#include "sample_pages.h"

namespace kelm::print {
namespace {

using test::engine::BitsCopy;
using test::engine::ImageCopy;
using test::engine::MaskedCopy;
using test::engine::Scene;
using test::engine::SolidFill;
using test::engine::StretchedCopy;

namespace Rop3 {
// Each code is the operation's own truth table, worked out on pattern 0xF0, source 0xCC and
// destination 0xAA: SourceAnd is 0xCC & 0xAA = 0x88, PatternInvert is 0xF0 ^ 0xAA = 0x5A.
inline constexpr std::uint8_t Blackness = 0x00;
inline constexpr std::uint8_t SourceAnd = 0x88;
inline constexpr std::uint8_t SourceInvert = 0x66;
inline constexpr std::uint8_t SourcePaint = 0xEE;
inline constexpr std::uint8_t DestinationInvert = 0x55;
inline constexpr std::uint8_t PatternInvert = 0x5A;
inline constexpr std::uint8_t PatternAndDestination = 0xA0;
inline constexpr std::uint8_t PatternOrDestination = 0xFA;
inline constexpr std::uint8_t PatternCopy = 0xF0;
inline constexpr std::uint8_t Whiteness = 0xFF;
}  // namespace Rop3

constexpr int kContentWidth = 6400;
constexpr int kContentHeight = 4400;
constexpr COLORREF kAccent = RGB(0x1E, 0x3C, 0x78);
constexpr COLORREF kMuted = RGB(0x60, 0x60, 0x68);
// Rows, nominal: swatches, the band of raster operations, large images, then two rows of cells.
constexpr double kSwatchTop = 420;
constexpr double kSwatchWidth = 820;
constexpr double kSwatchHeight = 300;
// Seven swatches fill the content width exactly: the last starts at 6 * 930 = 5580 and ends at
// 5580 + 820 = 6400.
constexpr double kSwatchStep = 930;
constexpr double kBandTop = 800;
constexpr double kBandHeight = 360;
constexpr double kLargeTop = 1280;
constexpr double kLargeHeight = 1100;
constexpr double kCellWidth = 980;
constexpr double kCellHeight = 640;
// Six cells fill the width too: 5 * 1084 + 980 = 6400. A change to the step or the cell width has
// to keep this sum.
constexpr double kCellStep = 1084;
constexpr double kFirstCellsTop = 2530;
// The first row of cells ends at 2530 + 640 = 3170, which leaves 160 units for its captions.
constexpr double kSecondCellsTop = 3330;

// The result has left greater than right, which asks a stretched copy to flip the picture from
// side to side. Its Width() is negative, so it must not be used to size an image.
RECTL Mirrored(RECTL box) {
    std::swap(box.left, box.right);
    return box;
}

RECTL Cell(const Scale& s, int column, double top) {
    return s.Box(column * kCellStep, top, kCellWidth, kCellHeight);
}

void AddColourSwatches(Scene& scene, const Scale& s) {
    constexpr COLORREF kColours[] = {RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 255), RGB(0, 200, 220),
                                     RGB(230, 0, 140), RGB(255, 220, 0), RGB(0, 0, 0)};
    double x = 0;
    for (COLORREF colour : kColours) {
        scene.Add(SolidFill{s.Box(x, kSwatchTop, kSwatchWidth, kSwatchHeight), colour, Rop3::PatternCopy});
        x += kSwatchStep;
    }
}

// A grey band with fills over it by operations that read what lies beneath.
void AddRasterOperations(Scene& scene, const Scale& s) {
    const RECTL band = s.Box(0, kBandTop, kContentWidth, kBandHeight);
    scene.Add(SolidFill{band, RGB(160, 160, 160), Rop3::PatternCopy});
    // Whole dots only: a band 6403 dots wide gives steps of 800, and the last 3 dots stay plain
    // grey.
    const int step = Width(band) / 8;
    // Takes a span in eighths of the band; inset trims the same number of dots off the top and the
    // bottom.
    const auto part = [&](int from, int to, int inset) {
        return RECTL{band.left + from * step, band.top + inset, band.left + to * step, band.bottom - inset};
    };
    // These fills depend on their order. In RGB terms, blue XORed onto grey 160 gives (160, 160,
    // 95); the inversion that follows overlaps it, turning the second eighth into (95, 95, 160)
    // and the bare third one into (95, 95, 95).
    scene.Add(SolidFill{part(0, 2, 0), RGB(0, 0, 255), Rop3::PatternInvert});
    scene.Add(SolidFill{part(1, 3, Height(band) / 4), RGB(0, 0, 0), Rop3::DestinationInvert});
    // Blackness, Whiteness and DestinationInvert read no pattern, so the colour passed with them
    // has no effect. The white goes on after the black and leaves black strips above and below.
    scene.Add(SolidFill{part(3, 4, 0), RGB(0, 0, 0), Rop3::Blackness});
    scene.Add(SolidFill{part(3, 4, Height(band) / 3), RGB(0, 0, 0), Rop3::Whiteness});
    // The fifth eighth is skipped and shows the untouched grey. Here yellow ANDed with 160 gives
    // (160, 128, 0); the next fill ORs red 200 with it and gives (232, 160, 160).
    scene.Add(SolidFill{part(5, 6, 0), RGB(255, 220, 0), Rop3::PatternAndDestination});
    scene.Add(SolidFill{part(6, 8, Height(band) / 5), RGB(200, 0, 0), Rop3::PatternOrDestination});
}

// A 24-bit photo, an 8-bit spiral, a 1-bit checkerboard and a small image stretched and mirrored.
void AddLargeImages(Scene& scene, const Scale& s) {
    const RECTL photoBox = s.Box(0, kLargeTop, 1760, kLargeHeight);
    // The picture is made with the target's size in dots, so the copy needs no scaling.
    const std::size_t photo = scene.AddImage(PhotoImage(Width(photoBox), Height(photoBox)));
    scene.Add(ImageCopy{.image = photo, .target = photoBox});
    // Square rather than Box, because SpiralImage takes a single side and the target must match it
    // both ways.
    const RECTL spiralBox = s.Square(1880, kLargeTop, kLargeHeight);
    const std::size_t spiral = scene.AddImage(SpiralImage(Width(spiralBox)));
    scene.Add(ImageCopy{.image = spiral, .target = spiralBox});
    const RECTL checkerBox = s.Box(3100, kLargeTop, 1300, kLargeHeight);
    // The scaled square is at least one dot on any paper, which CheckerImage needs because it
    // divides by it.
    const std::size_t checker = scene.AddImage(CheckerImage(Width(checkerBox), Height(checkerBox), s(100)));
    scene.Add(ImageCopy{.image = checker, .target = checkerBox});
    const std::size_t tile = scene.AddImage(TileImage());
    // Both stretched copies share one stored image and take its whole area as their source.
    const RECTL tileSource{0, 0, scene.images[tile].width, scene.images[tile].height};
    scene.Add(
        StretchedCopy{.image = tile, .target = s.Box(4520, kLargeTop, 1880, 520), .source = tileSource});
    // The mirrored copy starts 60 units under the first and ends at 580 + 520 = 1100, level with
    // the other large images.
    scene.Add(StretchedCopy{
        .image = tile, .target = Mirrored(s.Box(4520, kLargeTop + 580, 1880, 520)), .source = tileSource});
}

// Images of the other depths unscaled, the 4- and 16-bit ones bottom-up, the 32-bit one as a plain
// copy of bits; then images combined with what lies beneath.
void AddDepthsAndCombinations(Scene& scene, const Scale& s) {
    RECTL box = Cell(s, 0, kFirstCellsTop);
    scene.Add(ImageCopy{.image = scene.AddImage(GreyBarsImage(Width(box), Height(box))), .target = box});
    box = Cell(s, 1, kFirstCellsTop);
    scene.Add(ImageCopy{.image = scene.AddImage(HighColourImage(Width(box), Height(box))), .target = box});
    box = Cell(s, 2, kFirstCellsTop);
    scene.Add(BitsCopy{.image = scene.AddImage(PhotoImage(Width(box), Height(box), kFullColourBits)),
                       .target = box});

    box = Cell(s, 3, kFirstCellsTop);
    // The red has to be down before the AND: white pixels of the checkerboard keep it and black
    // ones turn it black.
    scene.Add(SolidFill{box, RGB(220, 0, 0), Rop3::PatternCopy});
    const std::size_t checker = scene.AddImage(CheckerImage(Width(box), Height(box), s(80)));
    scene.Add(ImageCopy{.image = checker, .target = box, .rop3 = Rop3::SourceAnd});
    box = Cell(s, 4, kFirstCellsTop);
    scene.Add(SolidFill{box, RGB(0, 180, 0), Rop3::PatternCopy});
    // The spiral is square, so it is centred across the cell. In a cell of 980 x 640 it runs from
    // 170 to 810. Both offsets round alike, so the width is exactly side; the height matches
    // because cells are wider than they are tall.
    const int side = std::min(Width(box), Height(box));
    const RECTL spiralBox{box.left + (Width(box) - side) / 2, box.top, box.left + (Width(box) + side) / 2,
                          box.bottom};
    scene.Add(ImageCopy{
        .image = scene.AddImage(SpiralImage(side)), .target = spiralBox, .rop3 = Rop3::SourceInvert});
    box = Cell(s, 5, kFirstCellsTop);
    const std::size_t photo = scene.AddImage(PhotoImage(Width(box), Height(box)));
    // The mask has the photo's size, so one mask bit answers to one pixel.
    const std::size_t mask = scene.AddImage(DiscMask(Width(box), Height(box)));
    scene.Add(MaskedCopy{.image = photo, .mask = mask, .target = box});
}

// Drawing cut by clip rectangles: a fill, a 1-bit image ORed onto blue, and a stretched image.
void AddClippedDrawing(Scene& scene, const Scale& s) {
    RECTL box = Cell(s, 0, kSecondCellsTop);
    const RECTL inner{box.left + Width(box) / 6, box.top + Height(box) / 6, box.right - Width(box) / 6,
                      box.bottom - Height(box) / 6};
    // The fill covers the whole cell and only the clip holds it back: 980 x 640 loses 163 dots at
    // each side and 106 at top and bottom.
    scene.Add(SolidFill{box, RGB(230, 0, 140), Rop3::PatternCopy}, inner);
    box = Cell(s, 1, kSecondCellsTop);
    scene.Add(SolidFill{box, RGB(0, 0, 200), Rop3::PatternCopy});
    const std::size_t checker = scene.AddImage(CheckerImage(Width(box), Height(box), s(60)));
    const RECTL top{box.left, box.top, box.right, box.top + Height(box) / 2};
    // ORed onto blue, white squares stay white and black ones let the blue through. Below the clip
    // the cell remains plain blue.
    scene.Add(ImageCopy{.image = checker, .target = box, .rop3 = Rop3::SourcePaint}, top);
    box = Cell(s, 2, kSecondCellsTop);
    const std::size_t tile = scene.AddImage(TileImage());
    const RECTL tileSource{0, 0, scene.images[tile].width, scene.images[tile].height};
    // The target stays the full cell, so the clip cuts the picture off at two thirds instead of
    // squeezing it.
    const RECTL left{box.left, box.top, box.left + Width(box) * 2 / 3, box.bottom};
    scene.Add(StretchedCopy{.image = tile, .target = box, .source = tileSource}, left);
}

void AddLabels(Scene& scene, const Scale& s, TextSetter& setter) {
    scene.Add(setter.RunBelow({kSerif, s(130), kAccent}, L"Images and raster operations", s.At(0, 0)));
    scene.Add(setter.RunBelow(
        {kSans, s(56), kMuted},
        L"Solid fills; fills that invert, AND and OR what lies beneath; images of 1, 4, 8, 16, 24 "
        L"and 32 bits, stretched, mirrored, masked, combined and clipped",
        s.At(0, 200)));
    const TextStyle caption{kNarrow, s(60), kMuted};
    constexpr const wchar_t* kFirst[] = {L"4 bits, bottom-up",     L"16 bits, bottom-up",
                                         L"32 bits, bits copied",  L"1 bit ANDed on red",
                                         L"8 bits XORed on green", L"through a disc mask"};
    constexpr const wchar_t* kSecond[] = {L"a fill inside a clip", L"1 bit ORed, upper half",
                                          L"stretched, left two thirds"};
    // The counts 6 and 3 in these loops must match the lengths of kFirst and kSecond.
    for (int column = 0; column < 6; ++column) {
        const RECTL box = Cell(s, column, kFirstCellsTop);
        scene.Add(
            setter.RunCentred(caption, kFirst[column], {(box.left + box.right) / 2, box.bottom + s(20)}));
    }
    for (int column = 0; column < 3; ++column) {
        const RECTL box = Cell(s, column, kSecondCellsTop);
        scene.Add(
            setter.RunCentred(caption, kSecond[column], {(box.left + box.right) / 2, box.bottom + s(20)}));
    }
    scene.Add(
        setter.RunCentred({kSans, s(56), kMuted}, L"page 3", s.At(kContentWidth / 2.0, kContentHeight - 70)));
}

}  // namespace

Scene ImagePage(int width, int height) {
    const Scale s(width, height, kContentWidth, kContentHeight);
    TextSetter setter;
    Scene scene;
    // The rows occupy separate bands of the page, so these calls could change places; the order of
    // the drawing inside a helper could not.
    AddColourSwatches(scene, s);
    AddRasterOperations(scene, s);
    AddLargeImages(scene, s);
    AddDepthsAndCombinations(scene, s);
    AddClippedDrawing(scene, s);
    AddLabels(scene, s, setter);
    return scene;
}

}  // namespace kelm::print
