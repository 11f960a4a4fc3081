/*
 * Reads a display list back as separate records and builds the plain engine structures that the
 * drawing tests pass in. The list has no index, so Offsets walks it from the start by each
 * opcode's length rule, and Opcodes and RecordsOf are built on that walk. An opcode with a wrong
 * length rule therefore misplaces the records after it. The structure builders borrow the caller's
 * vectors, which have to outlive the result and must not be resized.
 */
#include "draw_fixture.h"

#include <cstdlib>

#include "draw/image_source.h"

namespace kelm::test {
namespace {

// Length of the record at `offset` by its opcode's rule.
std::size_t RecordLength(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    switch (bytes[offset]) {
        case 0x30:
            return bytes[offset + 1];
        case 0x31:
        case 0x32:
        case 0x34:
        case 0x35:
        case 0x37:
        case 0x61:
            return 4;
        case 0x33:
        case 0x36:
            return 8;
        case 0x40:
            // The 16-bit data size follows the first four bytes, and the whole is rounded up to
            // four: 32 data bytes give 6 + 32 = 38, rounded to 40.
            return (6 + (bytes[offset + 4] | bytes[offset + 5] << 8) + 3) & ~3u;
        case 0x50:
        case 0x56:
            return bytes[offset + 14] | bytes[offset + 15] << 8;
        case 0x60:
            return 16;
        default:
            // Other opcodes hold their full length as 32 bits at byte 4.
            return U32At(bytes, offset + 4);
    }
}

BOOL WINAPI RefuseWrite(HANDLE, void*, DWORD, DWORD* written) {
    *written = 0;
    return FALSE;
}

constexpr std::size_t kBeyondFlushThreshold = 1100000;

}  // namespace

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more would reach the
    // sign bit of an int.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           std::uint32_t{bytes[offset + 3]} << 24;
}

void DrawFixture::FailNextChunk() {
    device.output.companion = GetModuleHandleW(nullptr);
    device.output.write = RefuseWrite;
    // Goes first, because the tail chunk measured below is the one this reservation leaves behind.
    rendering::AllocDisplayListRecord(device.output, kBeyondFlushThreshold);
    const rendering::DisplayListChunk& tail = device.output.chunks.back();
    // Leaves less free space than the smallest record, four bytes, needs.
    rendering::AllocDisplayListRecord(device.output, tail.capacity - tail.used - 1);
}

std::vector<std::size_t> DrawFixture::Offsets() const {
    const std::vector<std::uint8_t> bytes = Records();
    std::vector<std::size_t> offsets;
    for (std::size_t offset = 0; offset + 4 <= bytes.size();) {
        const std::size_t length = RecordLength(bytes, offset);
        offsets.push_back(offset);
        // A zero length would never advance. The offset is already listed, so the bad record still
        // shows up in a test's opcodes.
        if (length == 0) {
            break;
        }
        offset += length;
    }
    return offsets;
}

std::vector<int> DrawFixture::Opcodes() const {
    const std::vector<std::uint8_t> bytes = Records();
    std::vector<int> opcodes;
    for (const std::size_t offset : Offsets()) {
        opcodes.push_back(bytes[offset]);
    }
    return opcodes;
}

std::vector<std::vector<std::uint8_t>> DrawFixture::RecordsOf(int opcode) const {
    const std::vector<std::uint8_t> bytes = Records();
    const std::vector<std::size_t> offsets = Offsets();
    std::vector<std::vector<std::uint8_t>> found;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // The last record has no successor and runs to the end of the list.
        const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : bytes.size();
        if (bytes[offsets[i]] == opcode) {
            found.emplace_back(bytes.begin() + offsets[i], bytes.begin() + end);
        }
    }
    return found;
}

SURFOBJ BitmapSurface(ULONG format, LONG width, LONG height, std::vector<std::uint8_t>& bits) {
    const LONG stride = rendering::BitmapStride(width, format);
    bits.resize(static_cast<std::size_t>(stride) * height);
    SURFOBJ surface{};
    surface.iType = STYPE_BITMAP;
    surface.iBitmapFormat = format;
    surface.sizlBitmap = {width, height};
    surface.lDelta = stride;
    surface.pvBits = bits.data();
    // Rows are stored top-down, so the first scan line is the start of the buffer and the stride
    // is positive.
    surface.pvScan0 = bits.data();
    surface.cjBits = static_cast<ULONG>(bits.size());
    surface.fjBitmap = BMF_TOPDOWN;
    return surface;
}

XLATEOBJ TableTranslation(std::vector<ULONG>& table) {
    XLATEOBJ xlate{};
    xlate.flXlate = XO_TABLE;
    xlate.cEntries = static_cast<ULONG>(table.size());
    xlate.pulXlate = table.data();
    return xlate;
}

BRUSHOBJ SolidBrushObject(ULONG colour) {
    BRUSHOBJ brush{};
    brush.iSolidColor = colour;
    return brush;
}

std::vector<ULONG> GreyRamp(std::size_t count) {
    std::vector<ULONG> table(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Needs at least two entries, as it divides by count - 1. With 16 entries, index 1 gives
        // 17, the grey 0x111111.
        table[i] = static_cast<ULONG>(i * 255 / (count - 1) * 0x010101);
    }
    return table;
}

}  // namespace kelm::test
