/*
 * Draws a decoded page by walking its records in order, each of which either changes the drawing
 * state or paints with the state as it then stands. State and glyph replay are created per page,
 * so clips, colours, brush and cached glyphs do not carry over to the next. Painting loops take
 * their bounds from `Reach`, fetch the brush pixel with `BrushAt` and hand both to `Paint`, which
 * applies transparency, the clip path and the raster operation. Records without a replay are noted
 * by index and the walk goes on.
 */
#include "decoder/page_replay.h"

#include <algorithm>

#include "decoder/display_list_records.h"
#include "decoder/glyph_replay.h"
#include "decoder/path_replay.h"
#include "decoder/replay_state.h"

namespace test::decoder {
namespace {

constexpr std::uint8_t kRopBlack = 0xFF;
constexpr std::uint8_t kRopWhite = 0x00;
constexpr std::uint8_t kRopPattern = 0xF0;
constexpr std::uint8_t kRopDestination = 0xAA;
constexpr std::uint8_t kRopSourceAndDestination = 0x88;
constexpr std::uint8_t kRopSourceOrDestination = 0xEE;
constexpr std::uint8_t kTransparent = 1;

// Treats the operation code as a truth table: bit `index` is the result for the pattern, source
// and destination bits that form the index as 4, 2 and 1. Each set entry adds the bit positions
// where that combination occurs. Code 0x5A has entries 1, 3, 4 and 6 set, which comes to pattern
// XOR destination.
std::uint8_t RopChannel(std::uint8_t rop, std::uint8_t pattern, std::uint8_t source,
                        std::uint8_t destination) {
    unsigned result = 0;
    for (unsigned index = 0; index < 8; ++index) {
        if ((rop >> index & 1) == 0)
            continue;
        const unsigned p = (index & 4) ? pattern : ~pattern;
        const unsigned s = (index & 2) ? source : ~source;
        const unsigned d = (index & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return static_cast<std::uint8_t>(result);
}

// The high half of the code holds the results for a set pattern bit, the low half those for a
// clear one; equal halves mean that the pattern has no influence. 0xF0 reads it, 0xCC does not.
bool ReadsPattern(std::uint8_t rop) { return (rop >> 4) != (rop & 0x0F); }
// Compares the entries with the source bit set, moved down by two, with those where it is clear.
// For 0xCC that is 0x33 against 0, so the source counts; for 0xF0 both are 0x30.
bool ReadsSource(std::uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }

Rgb ReadRgb(Bytes bytes, std::size_t at) { return {bytes[at], bytes[at + 1], bytes[at + 2]}; }

bool TakeColours(ReplayState& state, Bytes record) {
    const bool withBackground = (record[2] & kColourBackground) != 0;
    const bool withPen = (record[2] & kColourPen) != 0;
    // The pen colour follows whatever precedes it, 6 bytes after the first colour when a
    // background is present and 3 bytes otherwise.
    const std::size_t penAt = kColourFirst + (withBackground ? 6 : 3);
    if (record.size() < penAt + (withPen ? 3 : 0))
        return false;
    state.foreground = ReadRgb(record, kColourFirst);
    // An absent colour does not keep its earlier value: the background returns to white and the
    // pen is cleared.
    state.background = withBackground ? ReadRgb(record, kColourFirst + 3) : kWhite;
    state.pen = withPen ? std::optional(ReadRgb(record, penAt)) : std::nullopt;
    return true;
}

bool TakeBrush(ReplayState& state, Bytes record) {
    const std::uint8_t flags = record[1];
    const std::uint16_t count = U16(record, 4);
    if ((flags & kBrushHasPattern) == 0) {
        state.brush = {};
        return true;
    }
    const auto side = BrushPatternSide(flags, record[2], count);
    // Checked before the brush is touched, so a rejected pattern leaves the earlier brush in use.
    if (!side || record.size() < kBrushPatternAt + count)
        return false;
    state.brush.kind =
        (flags & kBrushColourPattern) != 0 ? ReplayBrush::Kind::Colour : ReplayBrush::Kind::OneBit;
    state.brush.side = *side;
    state.brush.pattern.assign(record.begin() + kBrushPatternAt, record.begin() + kBrushPatternAt + count);
    return true;
}

void FillRectangle(const ReplayState& state, const Box& target, Raster& raster) {
    const Box reach = state.Reach(target, raster);
    for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
        for (std::int64_t x = reach.left; x < reach.right; ++x) {
            const BrushPixel brush = state.BrushAt(x, y);
            state.Paint(raster, x, y, brush, brush.colour, true);
        }
    }
}

// Relies on the font and glyph opcodes forming one unbroken range between these two.
bool IsTextRecord(std::uint8_t opcode) {
    return opcode >= Opcode::FontSelect && opcode <= Opcode::GlyphBitmap;
}

// One record's effect; false for a record that is not replayed.
bool ReplayRecord(ReplayState& state, Bytes record, Raster& raster) {
    constexpr std::size_t kBoxedRecord = kRectangleAt + 16;
    switch (record[0]) {
        case Opcode::Rectangle:
            if (record.size() < kBoxedRecord)
                return false;
            // A new clip rectangle also drops the clip path, which would otherwise go on masking
            // pixels inside it. A rectangle that is neither clip nor fill has no effect but still
            // counts as replayed.
            if (record[2] == kRectangleClip) {
                state.clip = Box::Read(record, kRectangleAt);
                state.clipPath.reset();
            } else if (record[2] == kRectangleFill)
                FillRectangle(state, Box::Read(record, kRectangleAt), raster);
            return true;
        case Opcode::ClipOff:
            state.clip.reset();
            state.clipPath.reset();
            return true;
        case Opcode::Image:
            return ReplayImage(state, record, raster);
        case Opcode::Colours:
            return TakeColours(state, record);
        case Opcode::Rop:
            state.rop = record[1];
            return true;
        case Opcode::FillKind:
            state.transparent = record[1] == kTransparent;
            return true;
        case Opcode::Brush:
            return TakeBrush(state, record);
        case Opcode::BezierPath:
        case Opcode::LinePath:
            return ReplayPath(state, record, raster);
        case Opcode::LineWidth:
        case Opcode::DashOffset:
        case Opcode::LineCap:
        case Opcode::LineJoin:
            return TakeLineRecord(state, record);
        // These have nothing to paint; returning true keeps them out of the list of records not
        // replayed.
        case Opcode::PageBegin:
        case Opcode::PageEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Boxes that do not meet give a result whose left is not below its right, or top not below its
// bottom, so loops over it run no times.
Box Box::Intersect(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

// The corners may come in either order and are sorted here. They are widened to 64 bits.
Box Box::Read(Bytes bytes, std::size_t at) {
    const std::int64_t x1 = S32(bytes, at), y1 = S32(bytes, at + 4);
    const std::int64_t x2 = S32(bytes, at + 8), y2 = S32(bytes, at + 12);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Needs coordinates of zero or more, as a negative remainder would index outside the pattern;
// callers get this from `Reach`. The pattern is anchored at the page origin, so neighbouring
// shapes tile without a seam. For a one-bit side of 8, pixel (10, 3) reads byte 3 with a shift of
// 5.
BrushPixel ReplayState::BrushAt(std::int64_t x, std::int64_t y) const {
    if (brush.kind == ReplayBrush::Kind::Solid || brush.side == 0)
        return {foreground, false};
    const std::size_t column = static_cast<std::size_t>(x % brush.side);
    const std::size_t row = static_cast<std::size_t>(y % brush.side);
    if (brush.kind == ReplayBrush::Kind::Colour) {
        const std::size_t at = (row * brush.side + column) * 3;
        // Pattern bytes are stored blue, green, red, unlike those of the colour records, which
        // come red first.
        return {{brush.pattern[at + 2], brush.pattern[at + 1], brush.pattern[at]}, false};
    }
    const std::uint8_t byte = brush.pattern[row * (brush.side / 8) + column / 8];
    const bool set = (byte >> (7 - column % 8) & 1) != 0;
    return set ? BrushPixel{foreground, false} : BrushPixel{background, true};
}

// Bounds by page and clip rectangle only. A clip path can have any shape, so it is tested pixel by
// pixel in `Paint`.
Box ReplayState::Reach(const Box& target, const Raster& raster) const {
    Box reach = target.Intersect({0, 0, raster.width, raster.height});
    return clip ? reach.Intersect(*clip) : reach;
}

void ReplayState::Paint(Raster& raster, std::int64_t x, std::int64_t y, const BrushPixel& brushPixel,
                        Rgb source, bool fill) const {
    // Transparency drops a background pixel only if the operation uses the brush. In a fill the
    // source is the brush colour too, so reading the source counts; an image painted with 0xCC
    // keeps all its pixels.
    const bool readsBrush = ReadsPattern(rop) || (fill && ReadsSource(rop));
    if (transparent && brushPixel.background && readsBrush)
        return;
    if (clipPath && !clipPath->At(x, y))
        return;
    // The old pixel is an operand of the raster operation, so it is read before being overwritten.
    // The coordinates must lie within the raster, as `Reach` ensures.
    const auto column = static_cast<std::uint32_t>(x), row = static_cast<std::uint32_t>(y);
    raster.Set(column, row, ApplyRop(rop, brushPixel.colour, source, raster.At(column, row)));
}

Rgb ApplyRop(std::uint8_t rop, Rgb pattern, Rgb source, Rgb destination) {
    switch (rop) {
        case kRopBlack:
            return kBlack;
        case kRopWhite:
            return kWhite;
        case ReplayState::kSourceCopy:
            return source;
        case kRopPattern:
            return pattern;
        case kRopDestination:
            return destination;
        case kRopSourceAndDestination:
            return {static_cast<std::uint8_t>(source.red & destination.red),
                    static_cast<std::uint8_t>(source.green & destination.green),
                    static_cast<std::uint8_t>(source.blue & destination.blue)};
        case kRopSourceOrDestination:
            return {static_cast<std::uint8_t>(source.red | destination.red),
                    static_cast<std::uint8_t>(source.green | destination.green),
                    static_cast<std::uint8_t>(source.blue | destination.blue)};
        // Other codes are evaluated from their truth table, separately for each channel.
        default:
            return {RopChannel(rop, pattern.red, source.red, destination.red),
                    RopChannel(rop, pattern.green, source.green, destination.green),
                    RopChannel(rop, pattern.blue, source.blue, destination.blue)};
    }
}

Raster ReplayPage(const DecodedPage& page, const ReplayOptions& options) {
    Raster raster;
    const std::uint64_t pixels =
        page.begin ? static_cast<std::uint64_t>(page.begin->width) * page.begin->height : 0;
    // A page without a beginning, without area or above the pixel limit gives an empty raster, and
    // none of its records are replayed or listed.
    if (pixels == 0 || pixels > kMaxReplayPixels)
        return raster;
    raster.width = page.begin->width;
    raster.height = page.begin->height;
    // The page starts as white paper, 3 bytes a pixel, since operations that read the destination
    // need a defined value from the first record on.
    raster.pixels.assign(static_cast<std::size_t>(raster.width) * raster.height * 3, 0xFF);
    ReplayState state;
    GlyphReplay glyphs(options.faces);
    for (std::size_t index = 0; index < page.records.size(); ++index) {
        const DisplayListRecord& record = page.records[index];
        const Bytes bytes = page.RecordBytes(record);
        // Text records go to the object that holds the font and glyph cache; both paths share the
        // same state, so a colour or clip set by one record also applies to text after it.
        const bool replayed = IsTextRecord(record.opcode)
                                  ? glyphs.Replay(state, bytes, record.streamOffset, raster, raster.errors)
                                  : ReplayRecord(state, bytes, raster);
        if (!replayed)
            raster.notReplayed.push_back(index);
    }
    return raster;
}

}  // namespace test::decoder
