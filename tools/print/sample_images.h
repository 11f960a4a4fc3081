// The pictures of the sample document, made pixel by pixel at the size they are printed.
#pragma once

#include "scene.h"

namespace kelm::print {

inline constexpr int kTrueColourBits = 24;
inline constexpr int kFullColourBits = 32;

// A landscape at sunset: a sky from deep blue to orange, a sun, hills and a darker field; 24 or
// 32 bits a pixel.
test::engine::SceneImage PhotoImage(int width, int height, int bitsPerPixel = kTrueColourBits);
// An 8-bit image of a spiral through a palette of 256 hues.
test::engine::SceneImage SpiralImage(int size);
// A 1-bit image: a checkerboard of squares whose colours swap inside a disc; palette black and
// white, so a set bit is white.
test::engine::SceneImage CheckerImage(int width, int height, int square);
// A 1-bit mask whose set bits form a disc.
test::engine::SceneImage DiscMask(int width, int height);
// A 4-bit image of the grey ramp from black to white in bars, stored bottom-up.
test::engine::SceneImage GreyBarsImage(int width, int height);
// A 16-bit image of red rising across, green down and blue falling across, stored bottom-up.
test::engine::SceneImage HighColourImage(int width, int height);
// A small 24-bit image with a frame and a diagonal, so that stretching shows its pixels.
test::engine::SceneImage TileImage();
// Brush patterns: a 24-bit tile of bricks and mortar, and a 1-bit tile of dots in two colours.
test::engine::SceneImage BrickPattern();
test::engine::SceneImage DotPattern(RGBQUAD ink, RGBQUAD paper);

}  // namespace kelm::print
