/*
 * Builds display list records in the output context's buffer. A writer works out the record's
 * length, reserves it through StartRecord or StartSizedRecord, sets fields at fixed byte offsets
 * and returns the record's address. Both starters go through ReserveRecord, which zeroes the
 * space, so writers set only the bytes that carry a value. Lengths are settled before the
 * reservation, because a record is not resized afterwards.
 */
#include "display_list/display_list_records.h"

#include "device/device_record.h"
#include "display_list/record_fields.h"
#include "job/output_context.h"

namespace kelm::rendering {
namespace {

constexpr std::size_t kShortRecordSize = 4;
constexpr std::size_t kFillRectangleSize = 40;
constexpr std::size_t kClipRectangleSize = 24;
constexpr std::size_t kLineWidthSize = 8;
constexpr std::size_t kLineJoinSize = 8;
constexpr std::size_t kPageBeginSize = 16;
// Not a multiple of 4: the pattern starts right at byte 6, and the total is rounded up instead.
constexpr std::size_t kBrushHeaderSize = 6;
constexpr std::size_t kColourBytes = 3;
constexpr std::size_t kColourHeaderSize = 4;

constexpr std::uint8_t kRopPatternCopy = 0xF0;
constexpr std::uint8_t kRopSourceCopy = 0xCC;

namespace ColourFlag {
// Bits of byte 2 of the colour record; Background and Pen tell a reader which optional colours
// follow the foreground.
enum : std::uint8_t { Always = 0x01, Background = 0x08, Pen = 0x10, Text = 0x40, HostColourManaged = 0x80 };
}
namespace BrushFlag {
// Bits of byte 1 of the brush record.
enum : std::uint8_t { Pattern24Bit = 0x01, HostColourManaged = 0x40, PatternFollows = 0x80 };
}
constexpr std::uint8_t kBrushVersion = 1;
constexpr std::uint16_t kOneBitDepth = 1;
constexpr std::uint16_t kTwentyFourBitDepth = 24;

// The opcode and one value byte, the rest 0.
std::uint8_t* WriteShortRecord(OutputContext& output, std::uint8_t opcode, std::uint8_t value) {
    RecordFields record = StartRecord(output, opcode, kShortRecordSize);
    record.U8(1, value);
    return record.record();
}

// Stores the low byte first and drops the top one: 0x00332211 becomes 11 22 33.
void PutColour(RecordFields& record, std::size_t offset, std::uint32_t colour) {
    record.U8(offset, static_cast<std::uint8_t>(colour));
    record.U8(offset + 1, static_cast<std::uint8_t>(colour >> 8));
    record.U8(offset + 2, static_cast<std::uint8_t>(colour >> 16));
}

// The pattern size byte: the square sizes the device knows, else 0.
std::uint8_t PatternSizeCode(std::uint16_t size) {
    return size == 16 || size == 32 || size == 64 ? static_cast<std::uint8_t>(size) : 0;
}

}  // namespace

// A failed reservation gives an empty RecordFields. The writers do not test for it but go on
// setting fields, so they rely on an empty one ignoring writes and returning null from record().
RecordFields ReserveRecord(OutputContext& output, std::size_t length) {
    std::uint8_t* record = AllocDisplayListRecord(output, length);
    if (record == nullptr) {
        return {};
    }
    // Clears whatever the buffer held, so that padding and unset fields go out as 0.
    std::memset(record, 0, length);
    return {record, length};
}

RecordFields StartRecord(OutputContext& output, std::uint8_t opcode, std::size_t length) {
    RecordFields record = ReserveRecord(output, length);
    record.U8(0, opcode);
    return record;
}

// For records that carry their own length, as 32 bits at byte 4. The length must be at least 8 to
// hold that field; bytes 1 and 3 stay 0.
RecordFields StartSizedRecord(OutputContext& output, std::uint8_t opcode, std::uint8_t byte2,
                              std::size_t length) {
    RecordFields record = StartRecord(output, opcode, length);
    record.U8(2, byte2);
    record.U32(4, static_cast<std::uint32_t>(length));
    return record;
}

std::uint8_t* WriteRopRecord(OutputContext& output, std::uint8_t rop3) {
    return WriteShortRecord(output, Opcode::Rop, rop3 == kRopPatternCopy ? kRopSourceCopy : rop3);
}

std::uint8_t* WriteFillKindRecord(OutputContext& output, std::int16_t backgroundMode) {
    return WriteShortRecord(output, Opcode::FillKind, static_cast<std::uint8_t>(backgroundMode));
}

std::uint8_t* WriteDashOffsetRecord(OutputContext& output, std::uint16_t offset) {
    return WriteShortRecord(output, Opcode::DashOffset, static_cast<std::uint8_t>(offset));
}

std::uint8_t* WriteLineCapRecord(OutputContext& output, std::uint8_t cap) {
    return WriteShortRecord(output, Opcode::LineCap, cap);
}

std::uint8_t* WriteClipOffRecord(OutputContext& output) {
    return WriteShortRecord(output, Opcode::ClipOff, 0);
}

std::uint8_t* WriteDisplayListPageEnd(OutputContext& output) {
    return WriteShortRecord(output, Opcode::PageEnd, 0);
}

std::uint8_t* WriteRectangleRecord(OutputContext& output, const RECTL& rectangle, const RECTL& second,
                                   std::uint8_t kind) {
    // Every kind but Clip is written as a fill. The sizes are 8 header bytes plus 16 a rectangle:
    // 24 for a clip, 40 for a fill.
    const bool fill = kind != RectangleKind::Clip;
    const std::size_t length = fill ? kFillRectangleSize : kClipRectangleSize;
    RecordFields record = StartSizedRecord(output, Opcode::Rectangle, kind, length);
    record.Rectangle(8, rectangle);
    if (fill) {
        record.Rectangle(24, second);
    }
    return record.record();
}

std::uint8_t* WriteClipRectangleRecord(DeviceRecord& device, const RECTL& rectangle) {
    // The second rectangle only fills the parameter; a clip record does not write it.
    return WriteRectangleRecord(device.output, rectangle, rectangle, RectangleKind::Clip);
}

std::uint8_t* WriteColourRecord(OutputContext& output, const ColourState& colours) {
    const bool background = colours.backgroundMode == BackgroundMode::Opaque;
    const std::size_t count = 1 + (background ? 1 : 0) + (colours.penPresent ? 1 : 0);
    // Header plus 3 bytes a colour, rounded up to a multiple of 4: one colour takes 7 bytes and
    // gives 8, two take 10 and give 12, three take 13 and give 16.
    const std::size_t length = (kColourBytes * count + kColourHeaderSize + kColourBytes) & ~std::size_t{3};
    RecordFields record = StartRecord(output, Opcode::Colours, length);
    std::uint8_t flags = ColourFlag::Always;
    flags |= background ? ColourFlag::Background : 0;
    flags |= colours.penPresent ? ColourFlag::Pen : 0;
    flags |= colours.operation == OperationKind::Text ? ColourFlag::Text : 0;
    flags |= colours.hostColourManaged ? ColourFlag::HostColourManaged : 0;
    record.U8(1, static_cast<std::uint8_t>(length));
    record.U8(2, flags);
    // Colours are packed without gaps, so the pen sits at byte 10 after a background but at byte 7
    // without one. The order here must match the flags.
    std::size_t offset = kColourHeaderSize;
    PutColour(record, offset, colours.foreground);
    if (background) {
        offset += kColourBytes;
        PutColour(record, offset, colours.background);
    }
    if (colours.penPresent) {
        offset += kColourBytes;
        PutColour(record, offset, colours.pen);
    }
    return record.record();
}

std::uint8_t* WriteLineWidthRecord(OutputContext& output, std::uint16_t width, std::uint32_t dashMask,
                                   std::uint16_t dashUnit) {
    RecordFields record = StartRecord(output, Opcode::LineWidth, kLineWidthSize);
    // The dash unit goes into the single byte before the width, so only its low 8 bits are kept.
    record.U8(1, static_cast<std::uint8_t>(dashUnit));
    record.U16(2, width);
    record.U32(4, dashMask);
    return record.record();
}

std::uint8_t* WriteLineJoinRecord(OutputContext& output, std::uint8_t join, std::uint32_t miterLimit) {
    RecordFields record = StartRecord(output, Opcode::LineJoin, kLineJoinSize);
    record.U8(1, join);
    // The miter limit is stored as the 32 bits given, without conversion; bytes 2 and 3 stay 0.
    record.U32(4, miterLimit);
    return record.record();
}

// Checks the whole brush before reserving, so a rejected one leaves nothing in the buffer. A solid
// brush skips the checks and has no pattern bytes.
std::uint8_t* WriteBrushRecord(OutputContext& output, const DrawingBrush& brush) {
    std::size_t patternBytes = 0;
    std::uint8_t flags = brush.hostColourManaged ? BrushFlag::HostColourManaged : 0;
    if (brush.kind != BrushKind::Solid) {
        // Kind and depth must agree; a 1-bit kind with a depth of 24 is refused.
        const bool oneBit = brush.kind == BrushKind::Pattern1Bit && brush.depth == kOneBitDepth;
        const bool deep = brush.kind == BrushKind::Pattern24Bit && brush.depth == kTwentyFourBitDepth;
        if (!oneBit && !deep) {
            return nullptr;
        }
        const std::size_t pixels = std::size_t{brush.size} * brush.size;
        // A 32 x 32 pattern takes 1024 / 8 = 128 bytes at 1 bit and 1024 * 3 = 3072 at 24 bits.
        patternBytes = oneBit ? pixels / 8 : pixels * 3;
        // The first test keeps the later first(patternBytes) within the span; the second keeps the
        // count within its 16-bit field. At 24 bits, a side of 147 (64827 bytes) still fits and
        // 148 (65712) does not.
        if (brush.pattern.size() < patternBytes || patternBytes > UINT16_MAX) {
            return nullptr;
        }
        flags |= BrushFlag::PatternFollows | (deep ? BrushFlag::Pattern24Bit : 0);
    }
    // A solid brush takes 6 bytes rounded up to 8; a 16 x 16 1-bit pattern takes 6 + 32 = 38,
    // rounded up to 40.
    RecordFields record = StartRecord(output, Opcode::Brush, RoundUp4(kBrushHeaderSize + patternBytes));
    record.U8(1, flags);
    record.U8(2, brush.kind == BrushKind::Solid ? 0 : PatternSizeCode(brush.size));
    record.U8(3, kBrushVersion);
    // The count excludes the header and the padding added by the rounding.
    record.U16(4, static_cast<std::uint16_t>(patternBytes));
    record.Bytes(kBrushHeaderSize, brush.pattern.first(patternBytes));
    return record.record();
}

std::uint8_t* WriteDisplayListPageBegin(OutputContext& output, std::uint32_t width, std::uint32_t height,
                                        std::uint16_t xResolution, std::uint16_t yResolution) {
    RecordFields record = StartRecord(output, Opcode::PageBegin, kPageBeginSize);
    // Bytes 1 to 3 stay 0; the two sizes and two resolutions fill the 16 bytes exactly.
    record.U32(4, width);
    record.U32(8, height);
    record.U16(12, xResolution);
    record.U16(14, yResolution);
    return record.record();
}

}  // namespace kelm::rendering
