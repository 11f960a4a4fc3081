/*
 * Measures a font on the page and walks a string's glyphs to their positions. Sizes are the
 * lengths of font distances sent through the transform, so they hold for rotated text too. A walk
 * takes the engine's position array when the string has one and otherwise fetches batch after
 * batch, while the glyph index and the first position carry on across batches. Coordinates that
 * are computed here are clamped instead of wrapping.
 */
#include "text/text_layout.h"

#include <algorithm>
#include <limits>

#include "text/text_geometry.h"

namespace kelm::rendering {
namespace {

constexpr std::int32_t kTenths = 10;
constexpr int kSineShift = 14;  // Sine14 and Cosine14 are 1.0 at 1 << 14
static_assert(kSineOne == 1 << kSineShift);

// The length of a vector given in tenths of a pixel, each part rounded to whole pixels first.
std::int32_t LengthOfTenths(std::int32_t x, std::int32_t y) {
    const auto whole = [](std::int32_t tenths) {
        return static_cast<std::int32_t>((std::int64_t{tenths} + kTenths / 2) / kTenths);
    };
    const std::uint32_t length = IntegerHypot(whole(x), whole(y));
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(length, std::numeric_limits<std::int32_t>::max()));
}

// The length of a distance of `units` font units along the transform's column of (m1, m2).
std::int32_t ScaledLength(FLOATL m1, FLOATL m2, std::int32_t units) {
    // Scaling to tenths first leaves a digit to round by: 1000 units at 0.0625 give 625 tenths and
    // so 63 pixels, where truncated whole pixels would give 62.
    return LengthOfTenths(ScaleByFloat(FloatOf(m1), kTenths * units),
                          ScaleByFloat(FloatOf(m2), kTenths * units));
}

}  // namespace

TextSizes TextSizesOf(const IFIMETRICS& metrics, const XFORML& transform) {
    TextSizes sizes;
    sizes.emWidth = ScaledLength(transform.eM11, transform.eM12, metrics.fwdUnitsPerEm);
    sizes.ascent = ScaledLength(transform.eM21, transform.eM22, metrics.fwdWinAscender);
    sizes.descent = ScaledLength(transform.eM21, transform.eM22, metrics.fwdWinDescender);
    sizes.emHeight = ScaledLength(transform.eM21, transform.eM22, metrics.fwdUnitsPerEm);
    // Negative when ascent and descent together are smaller than the em, which the clamp turns
    // into 0.
    const std::int64_t leading = std::int64_t{sizes.ascent} + sizes.descent - sizes.emHeight;
    sizes.internalLeading = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(leading, 0, std::numeric_limits<std::int32_t>::max()));
    return sizes;
}

LONG Moved(LONG from, std::int64_t by) {
    return static_cast<LONG>(std::clamp<std::int64_t>(from + by, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

POINTL CellTop(POINTL position, std::int32_t ascent, int escapement) {
    // Page y grows downwards, so up is subtracted. An ascent of 100 at 30 degrees gives upX 50 and
    // upY 86, and the point (100, 200) moves to (50, 114).
    const std::int64_t upX = (std::int64_t{ascent} * Sine14(escapement)) >> kSineShift;
    const std::int64_t upY = (std::int64_t{ascent} * Cosine14(escapement)) >> kSineShift;
    return {Moved(position.x, -upX), Moved(position.y, -upY)};
}

bool IsFixedPitch(const STROBJ& string) {
    return (string.flAccel & SO_FLAG_DEFAULT_PLACEMENT) != 0 && string.ulCharInc != 0;
}

GlyphWalk::GlyphWalk(STROBJ& string) : string_(string), fixedPitch_(IsFixedPitch(string)) {
    if (string_.pgp != nullptr) {
        batch_ = string_.pgp;
        batchCount_ = string_.cGlyphs;
    } else {
        // No batch is held yet, so the first Next goes straight to NextBatch.
        STROBJ_vEnumStart(&string_);
        moreBatches_ = true;
    }
}

bool GlyphWalk::NextBatch() {
    while (moreBatches_) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        // The engine answers TRUE while more glyphs remain, so the last batch arrives with another
        // answer; its count has to be looked at before the loop may end. Empty batches are
        // skipped.
        moreBatches_ = STROBJ_bEnum(&string_, &count, &glyphs) == TRUE;
        if (count != 0 && glyphs != nullptr) {
            batch_ = glyphs;
            batchCount_ = count;
            inBatch_ = 0;
            return true;
        }
    }
    return false;
}

std::optional<PlacedGlyph> GlyphWalk::Next() {
    if (inBatch_ >= batchCount_ && !NextBatch()) {
        return std::nullopt;
    }
    PlacedGlyph placed;
    placed.glyph = &batch_[inBatch_++];
    placed.index = index_++;
    placed.position = placed.glyph->ptl;
    if (placed.index == 0) {
        first_ = placed.position;
    } else if (fixedPitch_) {
        // Computed from the first glyph each time, as the entry's own position is not used at a
        // fixed pitch. With x = 100 and an increment of 12, glyph 3 stands at 136, or at 64 when
        // reversed.
        const std::int64_t step = static_cast<std::int64_t>(placed.index) * string_.ulCharInc;
        const std::int64_t offset = (string_.flAccel & SO_REVERSED) != 0 ? -step : step;
        placed.position = first_;
        if ((string_.flAccel & SO_HORIZONTAL) != 0) {
            placed.position.x = Moved(first_.x, offset);
        } else {
            placed.position.y = Moved(first_.y, offset);
        }
    }
    if (string_.pwszOrg != nullptr && placed.index < string_.cGlyphs) {
        placed.character = string_.pwszOrg[placed.index];
    }
    return placed;
}

}  // namespace kelm::rendering
