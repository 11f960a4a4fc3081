#include "text/glyph_codes.h"

#include <limits>
#include <new>

#include "device/device_record.h"
#include "text/text_buffers.h"

namespace kelm::rendering {
namespace {

bool FitsShort(std::int64_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Every glyph's character and position, in the device's reused buffers.
void CollectGlyphs(STROBJ& string, TextBuffers& buffers) {
    buffers.characters.clear();
    buffers.positions.clear();
    GlyphWalk walk(string);
    while (const std::optional<PlacedGlyph> glyph = walk.Next()) {
        buffers.characters.push_back(glyph->character);
        buffers.positions.push_back(glyph->position);
    }
}

// One cell record a character, its cell hanging from the baseline by the ascent turned through
// the escapement.
bool WriteGlyphCells(DeviceRecord& device, const TextBuffers& buffers, const TextSizes& sizes,
                     std::uint16_t escapement) {
    for (std::size_t i = 0; i < buffers.characters.size(); ++i) {
        const POINTL top = CellTop(buffers.positions[i], sizes.ascent, escapement);
        GlyphPlacement glyph;
        glyph.x = top.x;
        glyph.y = top.y;
        glyph.cell = RECTL{glyph.x, glyph.y, Moved(glyph.x, sizes.emWidth), Moved(glyph.y, sizes.emHeight)};
        glyph.character = buffers.characters[i];
        if (WriteGlyphCellRecord(device.output, glyph) == nullptr) {
            return false;
        }
    }
    return true;
}

// The distances from each glyph to the next along the writing direction, the last 0; false when
// one does not fit the record's 16 bits.
bool CollectAdvances(TextBuffers& buffers, bool vertical) {
    buffers.advances.clear();
    const std::vector<POINTL>& at = buffers.positions;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const std::int64_t advance =
            vertical ? std::int64_t{at[i + 1].y} - at[i].y : std::int64_t{at[i + 1].x} - at[i].x;
        if (!FitsShort(advance)) {
            return false;
        }
        buffers.advances.push_back(static_cast<std::int16_t>(advance));
    }
    if (!at.empty()) {
        buffers.advances.push_back(0);
    }
    return true;
}

bool WriteCodes(DeviceRecord& device, STROBJ& string, const TextSizes& sizes,
                const FontDescriptor& descriptor) {
    TextBuffers& buffers = device.textBuffers;
    CollectGlyphs(string, buffers);
    // More characters than a string record can count go one cell record a character.
    if (buffers.characters.size() > kLargestGlyphCount) {
        return WriteGlyphCells(device, buffers, sizes, descriptor.escapement);
    }
    const RECTL& background = string.rclBkGround;
    if (IsFixedPitch(string)) {
        const std::int64_t increment = (string.flAccel & SO_REVERSED) != 0 ? -std::int64_t{string.ulCharInc}
                                                                           : std::int64_t{string.ulCharInc};
        if (FitsShort(increment)) {
            const std::int16_t advance = static_cast<std::int16_t>(increment);
            return WriteGlyphStringRecord(device.output, background, background.left, background.top,
                                          buffers.characters, std::span(&advance, 1)) != nullptr;
        }
        return WriteGlyphCells(device, buffers, sizes, descriptor.escapement);
    }
    const bool alongAxis = (string.flAccel & (SO_HORIZONTAL | SO_VERTICAL)) != 0;
    if (descriptor.escapement != 0 || !alongAxis) {
        return WriteGlyphCells(device, buffers, sizes, descriptor.escapement);
    }
    if (!CollectAdvances(buffers, (string.flAccel & SO_HORIZONTAL) == 0)) {
        return WriteGlyphCells(device, buffers, sizes, 0);
    }
    const std::int32_t x = buffers.positions.empty() ? background.left : buffers.positions.front().x;
    return WriteGlyphStringRecord(device.output, background, x, background.top, buffers.characters,
                                  buffers.advances) != nullptr;
}

}  // namespace

bool WriteGlyphCodes(DeviceRecord& device, FONTOBJ&, STROBJ& string, const TextSizes& sizes,
                     const FontDescriptor& descriptor) {
    try {
        return WriteCodes(device, string, sizes, descriptor);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
}

}  // namespace kelm::rendering
