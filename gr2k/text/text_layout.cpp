#include "text/text_layout.h"

#include <algorithm>
#include <limits>

namespace kelm::rendering {
namespace {

LONG ClampToLong(std::int64_t value) {
    return static_cast<LONG>(
        std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

bool IsFixedPitch(const STROBJ& string) {
    return (string.flAccel & SO_FLAG_DEFAULT_PLACEMENT) != 0 && string.ulCharInc != 0;
}

GlyphWalk::GlyphWalk(STROBJ& string) : string_(string), fixedPitch_(IsFixedPitch(string)) {
    if (string_.pgp != nullptr) {
        batch_ = string_.pgp;
        batchCount_ = string_.cGlyphs;
    } else {
        STROBJ_vEnumStart(&string_);
        moreBatches_ = true;
    }
}

bool GlyphWalk::NextBatch() {
    while (moreBatches_) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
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
        const std::int64_t step = static_cast<std::int64_t>(placed.index) * string_.ulCharInc;
        const std::int64_t offset = (string_.flAccel & SO_REVERSED) != 0 ? -step : step;
        placed.position = first_;
        if ((string_.flAccel & SO_HORIZONTAL) != 0) {
            placed.position.x = ClampToLong(first_.x + offset);
        } else {
            placed.position.y = ClampToLong(first_.y + offset);
        }
    }
    if (string_.pwszOrg != nullptr && placed.index < string_.cGlyphs) {
        placed.character = string_.pwszOrg[placed.index];
    }
    return placed;
}

}  // namespace kelm::rendering
