// The sample document's pictures.
#include "sample_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kelm::print {
namespace {

using test::engine::SceneImage;

constexpr int kByteBits = 8;
constexpr int kOneBit = 1;
constexpr int kEightBits = 8;
constexpr int kPaletteEntries = 256;  // of an 8-bit image
constexpr int kFourBits = 4;
constexpr int kHighColourBits = 16;  // 5 bits each of red, green and blue
constexpr unsigned kFiveBitMax = 31;
constexpr std::uint8_t kOpaque = 0xFF;
constexpr double kThirdTurn = 2 * std::numbers::pi / 3;

const std::vector<RGBQUAD> kBlackAndWhite{{0, 0, 0, 0}, {255, 255, 255, 0}};

// Sets the depth and sizes before asking for stride(), which sizes the buffer. The zeroed bits
// matter: the 1-bit and 4-bit writers only OR into them. Rows run top-down unless the caller
// changes the flag.
SceneImage BlankImage(int bitsPerPixel, int width, int height) {
    SceneImage image;
    image.bitsPerPixel = bitsPerPixel;
    image.width = width;
    image.height = height;
    image.topDown = true;
    image.bits.assign(static_cast<std::size_t>(image.stride()) * height, 0);
    return image;
}

// Clamps before the cast, since converting a double outside the byte's range is undefined.
// Fractions are cut off: 64.5 becomes 64, 270 becomes 255.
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

// The leftmost pixel is the highest bit: x = 10 goes to byte 1 with 0x80 >> 2 = 0x20. It can set a
// bit but never clear one.
void PutBit(SceneImage& image, int x, int y) {
    image.bits[static_cast<std::size_t>(y) * image.stride() + x / kByteBits] |=
        static_cast<std::uint8_t>(0x80 >> (x % kByteBits));
}

}  // namespace

SceneImage PhotoImage(int width, int height, int bitsPerPixel) {
    SceneImage image = BlankImage(bitsPerPixel, width, height);
    // Positions are fractions of the image, so the scene keeps its composition at any size.
    const double sunX = 0.7 * width;
    const double sunY = 0.45 * height;
    const double sunRadius = 0.12 * height;
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            // The horizon, as a fraction of the height, stays within 0.62 ± 0.09, that is 0.53 to
            // 0.71. So 1.0 - hill below is never zero.
            const double hill = 0.62 + 0.06 * std::sin(x * 6.0 / width) + 0.03 * std::sin(x * 17.0 / width);
            // Tested before the sun, so the hills hide the part of the disc that dips behind them.
            if (t > hill) {
                const double depth = (t - hill) / (1.0 - hill);
                // The ripple in green counts pixels, not fractions, so its waves stay about 126
                // pixels long however wide the image is.
                PutBgr(image, x, y, 40 + 60 * depth, 110 - 50 * depth + 20 * std::sin(x * 0.05), 40);
                continue;
            }
            // Distance from the sun's centre in sun radii: below 1 is the disc itself.
            const double glow = std::hypot(x - sunX, y - sunY) / sunRadius;
            if (glow < 1.0) {
                PutBgr(image, x, y, 255, 240 - 40 * glow, 120 - 80 * glow);
                continue;
            }
            // Fades from 1 at the rim to 0 at four radii; at 2.5 radii it is 1 - 1.5 / 3 = 0.5.
            const double halo = std::max(0.0, 1.0 - (glow - 1.0) / 3.0);
            PutBgr(image, x, y, 30 + 220 * t + 40 * halo, 40 + 110 * t + 60 * halo,
                   120 + 40 * t - 80 * t * t);
        }
    }
    return image;
}

SceneImage SpiralImage(int size) {
    SceneImage image = BlankImage(kEightBits, size, size);
    image.palette.resize(kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i) {
        // The hues make one full turn, so entry 255 leads back into entry 0 and a wrapped index
        // shows no seam. The channels are a third of a turn apart: entry 0 has red 255 and green
        // and blue about 64.
        const double hue = i * 2 * std::numbers::pi / kPaletteEntries;
        image.palette[i] = {Channel(128 + 127 * std::cos(hue + 2 * kThirdTurn)),
                            Channel(128 + 127 * std::cos(hue + kThirdTurn)),
                            Channel(128 + 127 * std::cos(hue)), 0};
    }
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Moves the range of atan2 from -pi..pi to 0..2 pi, so the index is not negative.
            const double angle = std::atan2(y - centre, x - centre) + std::numbers::pi;
            const double radius = std::hypot(x - centre, y - centre);
            // Adding the radius to the angle bends the rays into a spiral. Straight right of the
            // centre the angle gives 128; at radius 100 the sum is 278, and the mask wraps it to
            // 22.
            const int index =
                static_cast<int>(angle * kPaletteEntries / (2 * std::numbers::pi) + radius * 1.5) & 0xFF;
            image.bits[static_cast<std::size_t>(y) * image.stride() + x] = static_cast<std::uint8_t>(index);
        }
    }
    return image;
}

// square must not be zero, as the pixel position is divided by it.
SceneImage CheckerImage(int width, int height, int square) {
    SceneImage image = BlankImage(kOneBit, width, height);
    image.palette = kBlackAndWhite;
    const double radius = 0.35 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool checker = ((x / square) + (y / square)) % 2 == 0;
            const bool inside = std::hypot(x - width / 2.0, y - height / 2.0) < radius;
            // Works as an exclusive or: outside the disc the checker squares are set, inside it
            // the others are.
            if (checker != inside)
                PutBit(image, x, y);
        }
    }
    return image;
}

SceneImage DiscMask(int width, int height) {
    SceneImage image = BlankImage(kOneBit, width, height);
    image.palette = kBlackAndWhite;
    // Slightly under half the shorter side, so the disc clears the edges: 980 x 640 gives a radius
    // of 288.
    const double radius = 0.45 * std::min(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::hypot(x - width / 2.0, y - height / 2.0) < radius)
                PutBit(image, x, y);
    return image;
}

SceneImage GreyBarsImage(int width, int height) {
    SceneImage image = BlankImage(kFourBits, width, height);
    image.topDown = false;
    constexpr int kLevels = 1 << kFourBits;
    for (int i = 0; i < kLevels; ++i) {
        // Sixteen levels spread evenly over 0 to 255 in steps of 17, so the last is full white.
        const auto grey = static_cast<BYTE>(i * 255 / (kLevels - 1));
        image.palette.push_back({grey, grey, grey, 0});
    }
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // memory holds the picture's rows from the bottom
        for (int x = 0; x < width; ++x) {
            // The lower half is moved on by eight levels and wraps: at the left edge the upper
            // half has level 0 and the lower half 8; at the right edge they have 15 and 7.
            const int level = (x * kLevels / width + (y < height / 2 ? 0 : kLevels / 2)) % kLevels;
            // Two pixels share a byte, the left one in the high half: level 5 is stored as 0x50 at
            // an even x and 0x05 at an odd one.
            image.bits[static_cast<std::size_t>(row) * image.stride() + x / 2] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? level << kFourBits : level);
        }
    }
    return image;
}

SceneImage HighColourImage(int width, int height) {
    constexpr int kRedShift = 10;
    constexpr int kGreenShift = 5;
    SceneImage image = BlankImage(kHighColourBits, width, height);
    image.topDown = false;
    for (int row = 0; row < height; ++row) {
        // Colours follow the picture's row y while the bytes go to the memory row, so green still
        // grows downwards on paper.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // Reaches exactly 31 in the last column and never more, so no channel spills into its
            // neighbour. The max avoids a division by zero for an image one pixel wide.
            const unsigned red = x * kFiveBitMax / std::max(1, width - 1);
            const unsigned green = y * kFiveBitMax / std::max(1, height - 1);
            const unsigned blue = kFiveBitMax - red;
            const auto value = static_cast<std::uint16_t>(red << kRedShift | green << kGreenShift | blue);
            std::uint8_t* pixel = image.bits.data() + static_cast<std::size_t>(row) * image.stride() + 2 * x;
            // Low byte first: pure red is 31 << 10 = 0x7C00, stored as 0x00, 0x7C.
            pixel[0] = static_cast<std::uint8_t>(value);
            pixel[1] = static_cast<std::uint8_t>(value >> kByteBits);
        }
    }
    return image;
}

SceneImage TileImage() {
    constexpr int kWidth = 64;
    constexpr int kHeight = 40;
    SceneImage image = BlankImage(kTrueColourBits, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool frame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
            // The corner-to-corner line x * 40 = y * 64, tested without division. At x = 8, y = 5
            // the difference is 0 and the pixel is white; at y = 6 it is 64, just outside.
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

SceneImage BrickPattern() {
    constexpr int kSide = 24;
    constexpr int kCourse = kSide / 2;  // the height of a row of bricks
    SceneImage image = BlankImage(kTrueColourBits, kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        // Every other course moves by half a brick. The tile holds exactly two courses, so it
        // repeats without a seam.
        const int shift = (y / kCourse) % 2 == 0 ? 0 : kSide / 2;
        for (int x = 0; x < kSide; ++x) {
            // Joints are two pixels thick: the top rows of a course, and columns 0 and 1, or 12
            // and 13 in a shifted course.
            const bool mortar = y % kCourse < 2 || (x + shift) % kSide < 2;
            if (mortar)
                PutBgr(image, x, y, 235, 225, 210);
            else
                PutBgr(image, x, y, 170 + (x * 3 + y * 5) % 30, 60, 40);
        }
    }
    return image;
}

SceneImage DotPattern(RGBQUAD ink, RGBQUAD paper) {
    constexpr int kSide = 16;
    constexpr int kCell = kSide / 2;  // one dot a cell, every other row of cells moved by half a cell
    constexpr double kRadius = 2.6;
    SceneImage image = BlankImage(kOneBit, kSide, kSide);
    // A clear bit is paper and a set bit is ink, so PutBit draws the dots.
    image.palette = {paper, ink};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The second row of cells is shifted by 4 pixels: x = 0, y = 11 becomes column 4 of
            // its cell, close to the centre at 3.5, and is inked.
            const int column = (x + (y / kCell) * (kCell / 2)) % kCell;
            if (std::hypot(column - (kCell - 1) / 2.0, y % kCell - (kCell - 1) / 2.0) < kRadius)
                PutBit(image, x, y);
        }
    }
    return image;
}

}  // namespace kelm::print
