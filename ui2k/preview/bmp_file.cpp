/*
 * Reads the two headers at the front of a bitmap file as little-endian fields at fixed offsets and
 * turns them into a BmpLayout. ParseBmpFile checks that both headers fit, then the header fields,
 * then the colour table and last the rows, so each step works with numbers that earlier steps have
 * bounded. Nothing is kept between calls and no pixels are copied: the result holds offsets and
 * sizes into the bytes the caller passed.
 */
#include "preview/bmp_file.h"

#include "model/devmode/byte_fields.h"

namespace kelm::ui {
namespace {

// Offsets within the file header and the information header that follows it.
namespace FileField {
enum : std::size_t { Magic = 0, PixelOffset = 10 };
}
namespace InfoField {
enum : std::size_t {
    Size = 0,
    Width = 4,
    Height = 8,
    Planes = 12,
    BitCount = 14,
    Compression = 16,
    ColoursUsed = 32,
};
}
inline constexpr std::uint32_t kUncompressed = 0;    // BI_RGB
inline constexpr std::uint32_t kColourMasks = 3;     // BI_BITFIELDS: uncompressed, with masks
inline constexpr std::size_t kColourMasksSize = 12;  // red, green and blue, 32 bits each
inline constexpr std::uint16_t kBmpMagic = 0x4d42;   // "BM"
inline constexpr std::size_t kColourEntrySize = 4;
inline constexpr std::uint32_t kMaxPaletteBits = 8;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LoadLittleEndian<std::uint16_t>(bytes, offset);
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LoadLittleEndian<std::uint32_t>(bytes, offset);
}

bool IsKnownBitCount(std::uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Colour masks serve the two depths whose pixels are whole 16- or 32-bit numbers.
bool TakesColourMasks(std::uint16_t bits) { return bits == 16 || bits == 32; }

}  // namespace

std::optional<BmpLayout> ParseBmpFile(std::span<const std::uint8_t> file) {
    // The size is tested first, so the read of the magic and the subspan below stay inside the
    // file; an empty file ends here.
    if (file.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize || ReadU16(file, FileField::Magic) != kBmpMagic)
        return std::nullopt;
    const auto info = file.subspan(kBmpFileHeaderSize, kBmpInfoHeaderSize);
    const std::uint32_t compression = ReadU32(info, InfoField::Compression);
    if (ReadU32(info, InfoField::Size) != kBmpInfoHeaderSize || ReadU16(info, InfoField::Planes) != 1 ||
        (compression != kUncompressed && compression != kColourMasks))
        return std::nullopt;

    BmpLayout layout;
    layout.width = static_cast<std::int32_t>(ReadU32(info, InfoField::Width));
    layout.height = static_cast<std::int32_t>(ReadU32(info, InfoField::Height));
    layout.bitCount = ReadU16(info, InfoField::BitCount);
    // Widened before the sign changes, because -2147483648 has no positive counterpart in 32 bits;
    // a height of -600 gives 600 rows.
    const std::int64_t rows = layout.height < 0 ? -static_cast<std::int64_t>(layout.height) : layout.height;
    // The limits are inclusive: 8192 x 4096 is exactly kBmpMaxPixels and passes, one row more is
    // refused.
    if (!IsKnownBitCount(layout.bitCount) || layout.width <= 0 || layout.width > kBmpMaxSide || rows == 0 ||
        rows > kBmpMaxSide || layout.width * rows > kBmpMaxPixels)
        return std::nullopt;

    if (compression == kColourMasks) {
        // With masks colourCount stays 0 although colourTableSize is 12. Pictures above 8 bits
        // without masks take neither branch and have an empty table.
        if (!TakesColourMasks(layout.bitCount))
            return std::nullopt;
        layout.colourTableSize = kColourMasksSize;
    } else if (layout.bitCount <= kMaxPaletteBits) {
        const std::uint32_t fullTable = 1u << layout.bitCount;
        const std::uint32_t used = ReadU32(info, InfoField::ColoursUsed);
        if (used > fullTable)
            return std::nullopt;
        // A count of 0 stands for the full table: a 4-bit picture then has 16 entries (64 bytes),
        // a count of 10 gives 40 bytes, and 17 was refused above.
        layout.colourCount = used != 0 ? used : fullTable;
        layout.colourTableSize = layout.colourCount * kColourEntrySize;
    }
    layout.colourTableOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize;
    const std::size_t tableEnd = layout.colourTableOffset + layout.colourTableSize;
    layout.pixelOffset = ReadU32(file, FileField::PixelOffset);
    // A gap between table and pixels is allowed. The last test also keeps the subtraction below
    // from wrapping round.
    if (tableEnd > file.size() || layout.pixelOffset < tableEnd || layout.pixelOffset > file.size())
        return std::nullopt;

    // At most 32767 * 32 bits a row and 32767 rows: no overflow in 64 bits.
    const std::uint64_t stride = (static_cast<std::uint64_t>(layout.bitCount) * layout.width + 31) / 32 * 4;
    // For a 24-bit picture 5 pixels wide, 120 bits round up to 4 groups of 32, so the stride is 16
    // bytes and 3 rows take 48.
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(rows);
    if (imageSize > file.size() - layout.pixelOffset)
        return std::nullopt;
    layout.rowStride = static_cast<std::size_t>(stride);
    layout.imageSize = static_cast<std::size_t>(imageSize);
    return layout;
}

}  // namespace kelm::ui
