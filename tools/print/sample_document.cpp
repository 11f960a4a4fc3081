// The sample document's pages. Sizes are dots at 600 dpi on a page of about A4; a smaller page
// scales the whole layout down.
#include "sample_document.h"

#include "driver_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace kelm::print {
namespace {

using test::engine::BitsCopy;
using test::engine::ImageCopy;
using test::engine::MaskedCopy;
using test::engine::Scene;
using test::engine::SceneImage;
using test::engine::SolidFill;
using test::engine::StretchedCopy;

namespace Rop3 {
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

// The nominal layout: margin, gap between items, the width all rows share, and each page's height.
constexpr int kMargin = 150;
constexpr int kGap = 120;
constexpr int kContentWidth = 4160;
constexpr int kSwatchWidth = 560;
constexpr int kSwatchHeight = 420;
constexpr int kSwatchGap = 40;
constexpr int kOperationsHeight = 560;
constexpr SIZE kPhotoSize{2400, 1500};
constexpr int kSpiralSide = 1500;
constexpr SIZE kCheckerSize{1200, 1000};
constexpr SIZE kStretchSize{1360, 850};
constexpr SIZE kCellSize{1200, 800};  // the items of page 2
constexpr int kPage1Height = kSwatchHeight + kOperationsHeight + kPhotoSize.cy + kCheckerSize.cy + 3 * kGap;
constexpr int kPage2Height = 3 * kCellSize.cy + 2 * kGap;
constexpr int kByteBits = 8;
constexpr int kTrueColourBits = 24;
constexpr int kOneBit = 1;
constexpr int kEightBits = 8;
constexpr int kPaletteEntries = 256;  // of an 8-bit image
constexpr int kFourBits = 4;
constexpr int kHighColourBits = 16;  // 5 bits each of red, green and blue
constexpr int kFullColourBits = 32;
constexpr unsigned kFiveBitMax = 31;
constexpr std::uint8_t kOpaque = 0xFF;
constexpr double kThirdTurn = 2 * std::numbers::pi / 3;

// Places items left to right and rows top to bottom, every length multiplied by the scale.
class Layout {
public:
    explicit Layout(double scale) : scale_(scale), y_(kMargin) {}

    int Scaled(int length) const { return std::max(1, static_cast<int>(length * scale_)); }
    RECTL Next(SIZE size, int gap = kGap) {
        const RECTL box{x_, y_, x_ + Scaled(static_cast<int>(size.cx)),
                        y_ + Scaled(static_cast<int>(size.cy))};
        x_ = box.right + Scaled(gap);
        rowHeight_ = std::max(rowHeight_, static_cast<int>(box.bottom - box.top));
        return box;
    }
    void NewRow() {
        y_ += rowHeight_ + Scaled(kGap);
        x_ = kMargin;
        rowHeight_ = 0;
    }

private:
    double scale_;
    int x_ = kMargin;
    int y_;
    int rowHeight_ = 0;
};

double FitScale(int width, int height, int contentHeight) {
    const double across = static_cast<double>(width - 2 * kMargin) / kContentWidth;
    const double down = static_cast<double>(height - 2 * kMargin) / contentHeight;
    return std::clamp(std::min(across, down), 0.05, 1.0);
}

int Width(const RECTL& box) { return box.right - box.left; }
int Height(const RECTL& box) { return box.bottom - box.top; }

const std::vector<RGBQUAD> kBlackAndWhite{{0, 0, 0, 0}, {255, 255, 255, 0}};

SceneImage BlankImage(int bitsPerPixel, int width, int height) {
    SceneImage image;
    image.bitsPerPixel = bitsPerPixel;
    image.width = width;
    image.height = height;
    image.topDown = true;
    image.bits.assign(static_cast<std::size_t>(image.stride()) * height, 0);
    return image;
}

std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

// A pixel of a 24- or 32-bit image: blue, green, red and, at 32 bits, an opaque fourth byte.
void PutBgr(SceneImage& image, int x, int y, double red, double green, double blue) {
    const int bytes = image.bitsPerPixel / kByteBits;
    std::uint8_t* pixel = image.bits.data() + static_cast<std::size_t>(y) * image.stride() + bytes * x;
    pixel[0] = Channel(blue);
    pixel[1] = Channel(green);
    pixel[2] = Channel(red);
    if (image.bitsPerPixel == kFullColourBits)
        pixel[3] = kOpaque;
}

void PutBit(SceneImage& image, int x, int y) {
    image.bits[static_cast<std::size_t>(y) * image.stride() + x / kByteBits] |=
        static_cast<std::uint8_t>(0x80 >> (x % kByteBits));
}

// A landscape at sunset: a sky from deep blue to orange, a sun, hills and a darker field; 24 or
// 32 bits a pixel.
SceneImage PhotoImage(int width, int height, int bitsPerPixel = kTrueColourBits) {
    SceneImage image = BlankImage(bitsPerPixel, width, height);
    const double sunX = 0.7 * width;
    const double sunY = 0.45 * height;
    const double sunRadius = 0.12 * height;
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double hill = 0.62 + 0.06 * std::sin(x * 6.0 / width) + 0.03 * std::sin(x * 17.0 / width);
            if (t > hill) {
                const double depth = (t - hill) / (1.0 - hill);
                PutBgr(image, x, y, 40 + 60 * depth, 110 - 50 * depth + 20 * std::sin(x * 0.05), 40);
                continue;
            }
            const double glow = std::hypot(x - sunX, y - sunY) / sunRadius;
            if (glow < 1.0) {
                PutBgr(image, x, y, 255, 240 - 40 * glow, 120 - 80 * glow);
                continue;
            }
            const double halo = std::max(0.0, 1.0 - (glow - 1.0) / 3.0);
            PutBgr(image, x, y, 30 + 220 * t + 40 * halo, 40 + 110 * t + 60 * halo,
                   120 + 40 * t - 80 * t * t);
        }
    }
    return image;
}

// An 8-bit image of a spiral through a palette of 256 hues.
SceneImage SpiralImage(int size) {
    SceneImage image = BlankImage(kEightBits, size, size);
    image.palette.resize(kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i) {
        const double hue = i * 2 * std::numbers::pi / kPaletteEntries;
        image.palette[i] = {Channel(128 + 127 * std::cos(hue + 2 * kThirdTurn)),
                            Channel(128 + 127 * std::cos(hue + kThirdTurn)),
                            Channel(128 + 127 * std::cos(hue)), 0};
    }
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double angle = std::atan2(y - centre, x - centre) + std::numbers::pi;
            const double radius = std::hypot(x - centre, y - centre);
            const int index =
                static_cast<int>(angle * kPaletteEntries / (2 * std::numbers::pi) + radius * 1.5) & 0xFF;
            image.bits[static_cast<std::size_t>(y) * image.stride() + x] = static_cast<std::uint8_t>(index);
        }
    }
    return image;
}

// A 1-bit image: a checkerboard of squares whose colours swap inside a disc; palette black and
// white, so a set bit is white.
SceneImage CheckerImage(int width, int height, int square) {
    SceneImage image = BlankImage(kOneBit, width, height);
    image.palette = kBlackAndWhite;
    const double radius = 0.35 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool checker = ((x / square) + (y / square)) % 2 == 0;
            const bool inside = std::hypot(x - width / 2.0, y - height / 2.0) < radius;
            if (checker != inside)
                PutBit(image, x, y);
        }
    }
    return image;
}

// A 1-bit mask whose set bits form a disc.
SceneImage DiscMask(int width, int height) {
    SceneImage image = BlankImage(kOneBit, width, height);
    image.palette = kBlackAndWhite;
    const double radius = 0.45 * std::min(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::hypot(x - width / 2.0, y - height / 2.0) < radius)
                PutBit(image, x, y);
    return image;
}

// A 4-bit image of the grey ramp from black to white in bars, stored bottom-up.
SceneImage GreyBarsImage(int width, int height) {
    SceneImage image = BlankImage(kFourBits, width, height);
    image.topDown = false;
    constexpr int kLevels = 1 << kFourBits;
    for (int i = 0; i < kLevels; ++i) {
        const auto grey = static_cast<BYTE>(i * 255 / (kLevels - 1));
        image.palette.push_back({grey, grey, grey, 0});
    }
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // memory holds the picture's rows from the bottom
        for (int x = 0; x < width; ++x) {
            const int level = (x * kLevels / width + (y < height / 2 ? 0 : kLevels / 2)) % kLevels;
            image.bits[static_cast<std::size_t>(row) * image.stride() + x / 2] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? level << kFourBits : level);
        }
    }
    return image;
}

// A 16-bit image of red rising across, green down and blue falling across, stored bottom-up.
SceneImage HighColourImage(int width, int height) {
    constexpr int kRedShift = 10;
    constexpr int kGreenShift = 5;
    SceneImage image = BlankImage(kHighColourBits, width, height);
    image.topDown = false;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const unsigned red = x * kFiveBitMax / std::max(1, width - 1);
            const unsigned green = y * kFiveBitMax / std::max(1, height - 1);
            const unsigned blue = kFiveBitMax - red;
            const auto value = static_cast<std::uint16_t>(red << kRedShift | green << kGreenShift | blue);
            std::uint8_t* pixel = image.bits.data() + static_cast<std::size_t>(row) * image.stride() + 2 * x;
            pixel[0] = static_cast<std::uint8_t>(value);
            pixel[1] = static_cast<std::uint8_t>(value >> kByteBits);
        }
    }
    return image;
}

// A small 24-bit image with a frame and a diagonal, so that stretching shows its pixels.
SceneImage TileImage() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 40;
    SceneImage image = BlankImage(kTrueColourBits, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool frame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
            const bool diagonal = std::abs(x * kHeight - y * kWidth) < kWidth;
            if (frame)
                PutBgr(image, x, y, 0, 0, 0);
            else if (diagonal)
                PutBgr(image, x, y, 255, 255, 255);
            else
                PutBgr(image, x, y, x * 4, y * 6, 255 - x * 4);
        }
    }
    return image;
}

RECTL Mirrored(RECTL box) {
    std::swap(box.left, box.right);
    return box;
}

void AddColourSwatches(Scene& scene, Layout& layout) {
    constexpr COLORREF kColours[] = {RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 255), RGB(0, 200, 220),
                                     RGB(230, 0, 140), RGB(255, 220, 0), RGB(0, 0, 0)};
    for (COLORREF colour : kColours)
        scene.Add(
            SolidFill{layout.Next({kSwatchWidth, kSwatchHeight}, kSwatchGap), colour, Rop3::PatternCopy});
    layout.NewRow();
}

// A grey band with fills over it by operations that read what lies beneath.
void AddRasterOperations(Scene& scene, Layout& layout) {
    const RECTL band = layout.Next({kContentWidth, kOperationsHeight});
    scene.Add(SolidFill{band, RGB(160, 160, 160), Rop3::PatternCopy});
    const int step = Width(band) / 8;
    const auto part = [&](int from, int to, int inset) {
        return RECTL{band.left + from * step, band.top + inset, band.left + to * step, band.bottom - inset};
    };
    scene.Add(SolidFill{part(0, 2, 0), RGB(0, 0, 255), Rop3::PatternInvert});
    scene.Add(SolidFill{part(1, 3, Height(band) / 4), RGB(0, 0, 0), Rop3::DestinationInvert});
    scene.Add(SolidFill{part(3, 4, 0), RGB(0, 0, 0), Rop3::Blackness});
    scene.Add(SolidFill{part(3, 4, Height(band) / 3), RGB(0, 0, 0), Rop3::Whiteness});
    scene.Add(SolidFill{part(5, 6, 0), RGB(255, 220, 0), Rop3::PatternAndDestination});
    scene.Add(SolidFill{part(6, 8, Height(band) / 5), RGB(200, 0, 0), Rop3::PatternOrDestination});
    layout.NewRow();
}

Scene FirstPage(int width, int height) {
    Scene scene;
    Layout layout(FitScale(width, height, kPage1Height));
    AddColourSwatches(scene, layout);
    AddRasterOperations(scene, layout);

    const RECTL photoBox = layout.Next(kPhotoSize);
    const std::size_t photo = scene.AddImage(PhotoImage(Width(photoBox), Height(photoBox)));
    scene.Add(ImageCopy{.image = photo, .target = photoBox});
    const RECTL spiralBox = layout.Next({kSpiralSide, kSpiralSide});
    const std::size_t spiral = scene.AddImage(SpiralImage(std::min(Width(spiralBox), Height(spiralBox))));
    scene.Add(ImageCopy{.image = spiral, .target = spiralBox});
    layout.NewRow();

    const RECTL checkerBox = layout.Next(kCheckerSize);
    const std::size_t checker =
        scene.AddImage(CheckerImage(Width(checkerBox), Height(checkerBox), layout.Scaled(100)));
    scene.Add(ImageCopy{.image = checker, .target = checkerBox});
    const std::size_t tile = scene.AddImage(TileImage());
    const RECTL tileSource{0, 0, scene.images[tile].width, scene.images[tile].height};
    scene.Add(StretchedCopy{.image = tile, .target = layout.Next(kStretchSize), .source = tileSource});
    scene.Add(
        StretchedCopy{.image = tile, .target = Mirrored(layout.Next(kStretchSize)), .source = tileSource});
    return scene;
}

// Images of the depths page 1 leaves out, unscaled, the 4- and 16-bit ones bottom-up; the 32-bit
// one as a plain copy of bits.
void AddOtherDepths(Scene& scene, Layout& layout) {
    RECTL box = layout.Next(kCellSize);
    const std::size_t grey = scene.AddImage(GreyBarsImage(Width(box), Height(box)));
    scene.Add(ImageCopy{.image = grey, .target = box});
    box = layout.Next(kCellSize);
    const std::size_t highColour = scene.AddImage(HighColourImage(Width(box), Height(box)));
    scene.Add(ImageCopy{.image = highColour, .target = box});
    box = layout.Next(kCellSize);
    const std::size_t fullColour = scene.AddImage(PhotoImage(Width(box), Height(box), kFullColourBits));
    scene.Add(BitsCopy{.image = fullColour, .target = box});
    layout.NewRow();
}

// Images combined with what lies beneath: a 1-bit image ANDed onto red, a spiral XORed onto
// green, and a photo through a disc mask.
void AddCombinedImages(Scene& scene, Layout& layout) {
    RECTL box = layout.Next(kCellSize);
    scene.Add(SolidFill{box, RGB(220, 0, 0), Rop3::PatternCopy});
    const std::size_t checker = scene.AddImage(CheckerImage(Width(box), Height(box), layout.Scaled(80)));
    scene.Add(ImageCopy{.image = checker, .target = box, .rop3 = Rop3::SourceAnd});
    box = layout.Next(kCellSize);
    scene.Add(SolidFill{box, RGB(0, 180, 0), Rop3::PatternCopy});
    const int side = std::min(Width(box), Height(box));
    const std::size_t spiral = scene.AddImage(SpiralImage(side));
    const RECTL spiralBox{box.left + (Width(box) - side) / 2, box.top, box.left + (Width(box) + side) / 2,
                          box.bottom};
    scene.Add(ImageCopy{.image = spiral, .target = spiralBox, .rop3 = Rop3::SourceInvert});
    box = layout.Next(kCellSize);
    const std::size_t photo = scene.AddImage(PhotoImage(Width(box), Height(box)));
    const std::size_t mask = scene.AddImage(DiscMask(Width(box), Height(box)));
    scene.Add(MaskedCopy{.image = photo, .mask = mask, .target = box});
    layout.NewRow();
}

// Drawing cut by clip rectangles: a fill, a 1-bit image ORed onto blue, and a stretched image.
void AddClippedDrawing(Scene& scene, Layout& layout) {
    RECTL box = layout.Next(kCellSize);
    const RECTL inner{box.left + Width(box) / 6, box.top + Height(box) / 6, box.right - Width(box) / 6,
                      box.bottom - Height(box) / 6};
    scene.Add(SolidFill{box, RGB(230, 0, 140), Rop3::PatternCopy}, inner);
    box = layout.Next(kCellSize);
    scene.Add(SolidFill{box, RGB(0, 0, 200), Rop3::PatternCopy});
    const std::size_t checker = scene.AddImage(CheckerImage(Width(box), Height(box), layout.Scaled(60)));
    const RECTL top{box.left, box.top, box.right, box.top + Height(box) / 2};
    scene.Add(ImageCopy{.image = checker, .target = box, .rop3 = Rop3::SourcePaint}, top);
    box = layout.Next(kCellSize);
    const std::size_t tile = scene.AddImage(TileImage());
    const RECTL tileSource{0, 0, scene.images[tile].width, scene.images[tile].height};
    const RECTL left{box.left, box.top, box.left + Width(box) * 2 / 3, box.bottom};
    scene.Add(StretchedCopy{.image = tile, .target = box, .source = tileSource}, left);
}

Scene SecondPage(int width, int height) {
    Scene scene;
    Layout layout(FitScale(width, height, kPage2Height));
    AddOtherDepths(scene, layout);
    AddCombinedImages(scene, layout);
    AddClippedDrawing(scene, layout);
    return scene;
}

}  // namespace

Scene SamplePage(int page, int width, int height) {
    return page == 1 ? FirstPage(width, height) : SecondPage(width, height);
}

bool PrintSamplePages(test::engine::EngineDevice& device, HANDLE printer, const std::wstring& printerName,
                      const std::vector<std::uint8_t>& devmode, std::string& fault) {
    std::vector<std::uint8_t> turned;
    for (int page = 1; page <= kSamplePages; ++page) {
        const std::string number = std::to_string(page);
        if (ChangesSettingsBefore(page)) {
            turned = TurnedDevmode(printer, printerName, devmode, fault);
            if (turned.empty())
                return false;
            if (!device.Reset(reinterpret_cast<const DEVMODEW*>(turned.data()))) {
                fault = "the change of settings before page " + number;
                return false;
            }
        }
        const GDIINFO& info = device.gdiInfo();
        const Scene scene =
            SamplePage(page, static_cast<int>(info.ulHorzRes), static_cast<int>(info.ulVertRes));
        const char* failed = !device.StartPage()   ? "did not start"
                             : !device.Draw(scene) ? "was not drawn"
                             : !device.SendPage()  ? "was not sent"
                                                   : nullptr;
        if (failed != nullptr) {
            fault = "page " + number + " " + failed;
            return false;
        }
    }
    return true;
}

}  // namespace kelm::print
