// Checks of the records that draw or set drawing state.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "decoder/display_list_records.h"
#include "decoder/record_checks.h"

namespace test::decoder {
namespace {

constexpr std::size_t kFillRectangleLength = 40;
constexpr std::size_t kClipRectangleLength = 24;
constexpr std::size_t kRectangleBytes = 16;

constexpr std::size_t kPathHintAt = 24;
constexpr unsigned kPathLastOperation = 5;
constexpr unsigned kPathSubpaths = 0x10;

constexpr unsigned kColourAlways = 0x01;
constexpr unsigned kColourText = 0x40;
constexpr unsigned kColourHostMatched = 0x80;
constexpr std::size_t kColourBytes = 3;

constexpr std::uint8_t kRopPatternCopy = 0xF0;

constexpr std::size_t kSegmentLine = 0;
constexpr std::size_t kSegmentCurve = 1;

// The first row whose bits past `usedBits` are not all 0.
std::optional<std::uint64_t> FirstDirtyRowPadding(Bytes rows, std::uint64_t stride, std::uint64_t count,
                                                  std::uint64_t usedBits) {
    const std::uint64_t fullBytes = usedBits / 8;
    const unsigned partialBits = usedBits % 8;
    const auto partialMask = static_cast<std::uint8_t>(0xFF >> partialBits);
    if (stride == 0)
        return std::nullopt;  // rows of no bytes, however many
    for (std::uint64_t row = 0; row < count; ++row) {
        const Bytes bytes = rows.subspan(row * stride, stride);
        std::uint64_t at = fullBytes;
        if (partialBits != 0 && (bytes[at++] & partialMask) != 0)
            return row;
        for (; at < stride; ++at) {
            if (bytes[at] != 0)
                return row;
        }
    }
    return std::nullopt;
}

void CheckImagePlacement(RecordCheck& check) {
    const std::int64_t left = S32(check.bytes, 8), top = S32(check.bytes, 12);
    const std::int64_t right = S32(check.bytes, 16), bottom = S32(check.bytes, 20);
    const std::int64_t destLeft = S32(check.bytes, 40), destTop = S32(check.bytes, 44);
    const std::int64_t width = S32(check.bytes, 48), height = S32(check.bytes, 52);
    if (left != destLeft || top != destTop || right != destLeft + width || bottom != destTop + height)
        check.Fail(8, "destination rectangle differs from the destination's left, top, width and height");
    if (width < 0 || height < 0)
        check.Fail(48, "destination size is negative");
    const std::int32_t sourceX = S32(check.bytes, 24), sourceY = S32(check.bytes, 28);
    if (sourceX < 0 || sourceY < 0) {
        check.Fail(24, "source offset is negative");
    } else if (width > 0 && height > 0 &&
               (static_cast<std::uint32_t>(sourceX) >= U32(check.bytes, 32) ||
                static_cast<std::uint32_t>(sourceY) >= U32(check.bytes, 36))) {
        check.Fail(24, "source offset lies outside the pixel data");
    }
}

constexpr unsigned kFixShift = 4;  // 28.4 to whole pixels, rounding down

// Every point of the subpaths from `kPathBodyAt` lies within the record's bounds, which are the
// path's own in whole pixels; the subpaths have been read whole.
void CheckPathBounds(RecordCheck& check) {
    const std::int64_t left = S32(check.bytes, kPathBoundsAt), top = S32(check.bytes, kPathBoundsAt + 4);
    const std::int64_t right = S32(check.bytes, kPathBoundsAt + 8),
                       bottom = S32(check.bytes, kPathBoundsAt + 12);
    if (left > right || top > bottom) {
        check.Fail(kPathBoundsAt, "bounds are not in order");
        return;
    }
    const auto outside = [&](std::size_t at) {
        const std::int32_t x = S32(check.bytes, at), y = S32(check.bytes, at + 4);
        const std::int64_t column = x >> kFixShift, row = y >> kFixShift;
        if (column < left || column > right || row < top || row > bottom) {
            check.Fail(
                at, "point (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the bounds");
            return true;
        }
        return false;
    };
    for (std::size_t at = kPathBodyAt; at < check.bytes.size();) {
        const std::uint32_t segments = U32(check.bytes, at);
        if (outside(at + 4))
            return;
        at += 4 + kPointBytes;
        for (std::uint32_t segment = 0; segment < segments; ++segment) {
            const std::size_t points = U32(check.bytes, at) == kSegmentLine ? 1 : 3;
            for (std::size_t point = 0; point < points; ++point) {
                if (outside(at + 4 + point * kPointBytes))
                    return;
            }
            at += 4 + points * kPointBytes;
        }
    }
}

}  // namespace

PathShape ReadSubpaths(RecordCheck& check, std::size_t from) {
    PathShape shape;
    const std::size_t end = check.bytes.size();
    std::size_t at = from;
    while (at < end) {
        if (end - at < 4 + kPointBytes) {
            check.Fail(at, "subpath runs past the record's end");
            return shape;
        }
        const std::uint32_t segments = U32(check.bytes, at);
        at += 4 + kPointBytes;
        ++shape.subpaths;
        for (std::uint32_t segment = 0; segment < segments; ++segment) {
            const std::uint32_t kind = ReadU32(check.bytes, at).value_or(~0u);
            const std::size_t points = kind == kSegmentLine ? 1 : kind == kSegmentCurve ? 3 : 0;
            if (at >= end) {
                check.Fail(at, "subpath runs past the record's end");
                return shape;
            }
            if (points == 0) {
                check.Fail(at, "segment kind " + std::to_string(kind) + " is neither line nor curve");
                return shape;
            }
            if (end - at < 4 + points * kPointBytes) {
                check.Fail(at, "segment runs past the record's end");
                return shape;
            }
            at += 4 + points * kPointBytes;
            ++(points == 1 ? shape.lines : shape.curves);
        }
    }
    shape.valid = true;
    return shape;
}

std::uint64_t PathSizeHint(const PathShape& shape) {
    const std::uint64_t more = shape.subpaths > 1 ? 1 : 0;
    return 3 * shape.lines + 7 * shape.curves + 3 * (shape.subpaths - 1) + 3 + more;
}

void CheckRectangle(RecordCheck& check) {
    const std::uint8_t kind = check.Byte(2);
    check.Zero(1, 2, "byte 1");
    check.Zero(3, 4, "byte 3");
    check.OneOf(2, kind, {kRectangleFill, kRectangleClip}, "kind");
    if (kind == kRectangleClip)
        check.Length(kClipRectangleLength);
    if (kind != kRectangleFill)
        return;
    check.Length(kFillRectangleLength);
    if (check.bytes.size() == kFillRectangleLength &&
        !std::equal(check.bytes.begin() + 8, check.bytes.begin() + 8 + kRectangleBytes,
                    check.bytes.begin() + 8 + kRectangleBytes)) {
        check.Fail(8 + kRectangleBytes, "second rectangle differs from the first");
    }
}

void CheckPath(RecordCheck& check) {
    const std::uint8_t operation = check.Byte(2);
    check.Zero(1, 2, "byte 1");
    check.Zero(3, 4, "byte 3");
    check.OnlyBits(2, operation, kPathOperationMask | kPathClosed | kPathSubpaths, "operation byte");
    if ((operation & kPathOperationMask) > kPathLastOperation)
        check.Fail(2, "operation " + std::to_string(operation & kPathOperationMask) + " is not 0 to 5");
    if (!check.AtLeast(kPathBodyAt))
        return;
    const PathShape shape = ReadSubpaths(check, kPathBodyAt);
    if (!shape.valid)
        return;
    if (check.Byte(0) == Opcode::LinePath && shape.curves != 0)
        check.Fail(0, "a path of straight lines holds a curve");
    CheckPathBounds(check);
    if (((operation & kPathSubpaths) != 0) != (shape.subpaths > 1))
        check.Fail(2, "flag 0x10 does not tell whether there is more than one subpath");
    if (shape.subpaths != 0 && U32(check.bytes, kPathHintAt) != PathSizeHint(shape)) {
        check.Fail(kPathHintAt, "size hint " + std::to_string(U32(check.bytes, kPathHintAt)) + ", not " +
                                    std::to_string(PathSizeHint(shape)));
    }
}

void CheckImage(RecordCheck& check) {
    const std::uint8_t format = check.Byte(2);
    check.Zero(1, 2, "byte 1");
    check.OnlyBits(2, format, kImageDepthMask | kImageNoPalette | kImageBlockSource, "format");
    check.OnlyBits(3, check.Byte(3), kImageBand | kImageHostMatched, "flags");
    const unsigned bits = ImageBitsPerPixel(format & kImageDepthMask);
    if (bits == 0) {
        check.Fail(2, "depth code " + std::to_string(format & kImageDepthMask) + " is not 0, 1, 2 or 4");
        return;
    }
    if (!check.AtLeast(kImageHeader))
        return;
    const std::uint64_t width = U32(check.bytes, 32), rows = U32(check.bytes, 36);
    const std::uint64_t palette = (format & kImageNoPalette) != 0 || bits == 24 ? 0 : (1u << bits) * 3;
    const std::uint64_t stride = (width * bits + 31) / 32 * 4;
    const std::uint64_t dataEnd = kImageHeader + palette + stride * rows;
    if (check.bytes.size() != RoundUp4(dataEnd)) {
        check.Length(RoundUp4(dataEnd));
        return;
    }
    CheckImagePlacement(check);
    const Bytes pixels = check.bytes.subspan(kImageHeader + palette);
    if (const auto row = FirstDirtyRowPadding(pixels, stride, rows, width * bits))
        check.Fail(kImageHeader + palette + *row * stride,
                   "padding of row " + std::to_string(*row) + " is not 0");
    check.Zero(dataEnd, check.bytes.size(), "padding");
}

void CheckColours(RecordCheck& check) {
    const std::uint8_t flags = check.Byte(2);
    check.OnlyBits(
        2, flags, kColourAlways | kColourBackground | kColourPen | kColourText | kColourHostMatched, "flags");
    if ((flags & kColourAlways) == 0)
        check.Fail(2, "flag 0x01 is missing");
    check.Zero(3, 4, "byte 3");
    const std::size_t colours = 1 + ((flags & kColourBackground) != 0) + ((flags & kColourPen) != 0);
    check.Length((kColourBytes * colours + 7) / 4 * 4);
    check.Zero(kColourFirst + kColourBytes * colours, check.bytes.size(), "padding");
}

void CheckRop(RecordCheck& check) {
    if (check.Byte(1) == kRopPatternCopy)
        check.Fail(1, "raster operation 0xF0 is written as 0xCC");
    check.Zero(2, 4, "bytes 2 and 3");
}

void CheckFillKind(RecordCheck& check) {
    check.OneOf(1, check.Byte(1), {1, 2}, "background mode");
    check.Zero(2, 4, "bytes 2 and 3");
}

void CheckLineWidth(RecordCheck& check) {
    if (check.Byte(1) == 0)
        check.Fail(1, "dash unit is 0");
    if (U16(check.bytes, 2) == 0)
        check.Fail(2, "line width is 0");
}

void CheckSmallRecord(RecordCheck& check) { check.Zero(2, 4, "bytes 2 and 3"); }

void CheckLineCap(RecordCheck& check) {
    check.OneOf(1, check.Byte(1), {0, 1, 2}, "cap");
    check.Zero(2, 4, "bytes 2 and 3");
}

void CheckLineJoin(RecordCheck& check) {
    check.OneOf(1, check.Byte(1), {0, 1, 2}, "join");
    check.Zero(2, 4, "bytes 2 and 3");
}

void CheckOpcodeOnly(RecordCheck& check) { check.Zero(1, 4, "bytes 1 to 3"); }

void CheckBrush(RecordCheck& check) {
    const std::uint8_t flags = check.Byte(1), size = check.Byte(2);
    const std::uint16_t count = U16(check.bytes, 4);
    check.OnlyBits(1, flags, kBrushColourPattern | kBrushHostMatched | kBrushHasPattern, "flags");
    check.OneOf(2, size, {0, 16, 32, 64}, "pattern size");
    if (check.Byte(3) != 1)
        check.Fail(3, "byte 3 is " + Hex(check.Byte(3)) + ", not 1");
    if ((flags & kBrushHasPattern) == 0) {
        if (count != 0 || size != 0 || (flags & kBrushColourPattern) != 0)
            check.Fail(1, "a solid brush carries a pattern size, depth or byte count");
    } else if (!BrushPatternSide(flags, size, count)) {
        check.Fail(4, "pattern byte count " + std::to_string(count) + " fits no square pattern of its size");
    }
    check.Zero(kBrushPatternAt + count, check.bytes.size(), "padding");
}

}  // namespace test::decoder
