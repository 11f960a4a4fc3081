#include "text/glyph_outlines.h"

#include <new>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "display_list/path_records.h"
#include "text/text_buffers.h"
#include "text/text_layout.h"

namespace kelm::rendering {
namespace {

constexpr int kFixShift = 4;  // 28.4 to whole pixels
constexpr std::size_t kOutlineBytesPerCurve = 40;
constexpr std::size_t kOutlineBytesBeyondCurves = 16;

// The cell of a glyph standing at `position`: its bounds in whole pixels from there.
RECTL CellOf(const RECTFX& bounds, POINTL position) {
    RECTL cell;
    cell.left = Moved(position.x, bounds.xLeft >> kFixShift);
    cell.top = Moved(position.y, bounds.yTop >> kFixShift);
    cell.right = Moved(cell.left, (std::int64_t{bounds.xRight} - bounds.xLeft) >> kFixShift);
    cell.bottom = Moved(cell.top, (std::int64_t{bounds.yBottom} - bounds.yTop) >> kFixShift);
    return cell;
}

// The move that takes a 28.4 coordinate's whole pixels, rounded down, to 0: an outline's points
// are relative to the whole-pixel corner of its bounds, so that the fraction of the corner stays
// in the body, where the cell's whole pixels do not carry it. Wraps as 32-bit coordinates do.
FIX ToWholePixelCorner(FIX value) {
    constexpr std::uint32_t kFractionBits = (1u << kFixShift) - 1;
    return static_cast<FIX>(0u - (static_cast<std::uint32_t>(value) & ~kFractionBits));
}

bool WriteOutline(DeviceRecord& device, FONTOBJ& font, const PlacedGlyph& placed) {
    HGLYPH handle = placed.glyph->hg;
    GLYPHDATA* data = nullptr;
    if (FONTOBJ_cGetGlyphs(&font, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 ||
        data == nullptr || data->gdf.ppo == nullptr) {
        return false;
    }
    PATHOBJ& path = *data->gdf.ppo;
    RECTFX bounds{};
    PATHOBJ_vGetBounds(&path, &bounds);

    std::vector<std::uint8_t>& body = device.textBuffers.outline;
    body.assign(kOutlineBytesPerCurve * path.cCurves + kOutlineBytesBeyondCurves, 0);
    bool closed = false;
    const std::size_t length =
        WritePathBody(path, closed, body, ToWholePixelCorner(bounds.xLeft), ToWholePixelCorner(bounds.yTop));
    if (length == 0) {
        return true;
    }
    GlyphPlacement glyph;
    glyph.cell = CellOf(bounds, placed.position);
    glyph.x = glyph.cell.left;
    glyph.y = glyph.cell.top;
    glyph.character = placed.character;
    return WriteGlyphOutlineRecord(device.output, glyph, std::span(body.data(), length)) != nullptr;
}

}  // namespace

bool WriteGlyphOutlines(DeviceRecord& device, FONTOBJ& font, STROBJ& string) {
    try {
        GlyphWalk walk(string);
        while (const std::optional<PlacedGlyph> glyph = walk.Next()) {
            if (!WriteOutline(device, font, *glyph)) {
                return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
}

}  // namespace kelm::rendering
