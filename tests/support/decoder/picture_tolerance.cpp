/*
 * Forgives a colour difference when both colours of the differing pixel turn up near the same
 * place in the opposite picture. DifferenceBeyond first rejects unequal sizes and buffers of the
 * wrong length, because ColourAt indexes without a bounds check. For each differing pixel it runs
 * NearestOf in both directions and keeps the larger distance. Pixels beyond the reach are counted,
 * and the worst one is described in the message.
 */
#include "decoder/picture_tolerance.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace test::decoder {
namespace {

constexpr unsigned kFarthestSearch = 16;  // how far the report looks for the nearest match

using Colour = std::array<std::uint8_t, 3>;

Colour ColourAt(const PixelView& view, std::int64_t x, std::int64_t y) {
    const std::size_t at = (static_cast<std::size_t>(y) * view.width + static_cast<std::size_t>(x)) * 3;
    return {view.rgb[at], view.rgb[at + 1], view.rgb[at + 2]};
}

// The distance (the larger of across and down) to the nearest pixel of `view` in `colour` around
// (x, y), up to `limit`; limit + 1 when none is that near.
unsigned NearestOf(const PixelView& view, std::int64_t x, std::int64_t y, const Colour& colour,
                   unsigned limit) {
    // Square rings of growing distance are searched, so the first match is also the nearest.
    // Distance 0 is the pixel itself.
    for (unsigned distance = 0; distance <= limit; ++distance) {
        const std::int64_t d = distance;
        for (std::int64_t row = std::max<std::int64_t>(y - d, 0);
             row <= std::min<std::int64_t>(y + d, view.height - 1); ++row) {
            // Smaller distances have covered the inside, so only the ring's border is compared.
            // The unclamped y - d matters: for y = 0 and d = 1, row 0 is no edge row and only its
            // side columns count.
            const bool edgeRow = row == y - d || row == y + d;
            for (std::int64_t column = std::max<std::int64_t>(x - d, 0);
                 column <= std::min<std::int64_t>(x + d, view.width - 1); ++column) {
                if ((edgeRow || column == x - d || column == x + d) && ColourAt(view, column, row) == colour)
                    return distance;
            }
        }
    }
    return limit + 1;
}

std::string Describe(const Colour& colour) {
    return "rgb(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " +
           std::to_string(colour[2]) + ")";
}

}  // namespace

std::string DifferenceBeyond(PixelView expected, PixelView actual, unsigned reach) {
    const std::size_t bytes = static_cast<std::size_t>(expected.width) * expected.height * 3;
    if (expected.width != actual.width || expected.height != actual.height || expected.rgb.size() != bytes ||
        actual.rgb.size() != bytes) {
        return "sizes differ: " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
               " and " + std::to_string(actual.width) + " x " + std::to_string(actual.height);
    }
    std::size_t failing = 0;
    unsigned worst = 0;
    std::int64_t worstX = 0, worstY = 0;
    // Searching at least as far as the reach keeps allowed matches from being cut off: a reach of
    // 20 searches to 20, and a miss returns 21.
    const unsigned limit = std::max(reach, kFarthestSearch);
    for (std::int64_t y = 0; y < expected.height; ++y) {
        for (std::int64_t x = 0; x < expected.width; ++x) {
            const Colour wanted = ColourAt(expected, x, y), got = ColourAt(actual, x, y);
            if (wanted == got)
                continue;
            // One direction is not enough: when a red dot on white is lost, its white replacement
            // is found beside the dot in expected, but the red is nowhere in actual.
            const unsigned distance =
                std::max(NearestOf(actual, x, y, wanted, limit), NearestOf(expected, x, y, got, limit));
            if (distance <= reach)
                continue;
            ++failing;
            // On equal distances the first pixel in row order stays the worst.
            if (distance > worst) {
                worst = distance;
                worstX = x;
                worstY = y;
            }
        }
    }
    if (failing == 0)
        return {};
    const std::string far = worst > limit ? "more than " + std::to_string(limit) : std::to_string(worst);
    return std::to_string(failing) + " pixels differ beyond " + std::to_string(reach) + "; the worst at (" +
           std::to_string(worstX) + ", " + std::to_string(worstY) +
           "): " + Describe(ColourAt(expected, worstX, worstY)) + " expected, " +
           Describe(ColourAt(actual, worstX, worstY)) + " found, the nearest match " + far + " away";
}

}  // namespace test::decoder
