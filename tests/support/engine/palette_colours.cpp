/*
 * Turns RGB colours into pixel values by the mode of an engine palette. For an indexed palette the
 * colours are drawn as one row into a bitmap with that colour table, and the indexes GDI chose are
 * read back from its memory. For the direct modes the bytes are packed arithmetically, without any
 * GDI object.
 */
#include "palette_colours.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "gdi_objects.h"

namespace kelm::test::engine {
namespace {

constexpr int kByteBits = 8;

// A top-down DIB section of one row.
HBITMAP MakeRow(int width, int bitsPerPixel, std::span<const RGBQUAD> table, void** bits) {
    return CreateDib(width, 1, bitsPerPixel, true, table, bits);
}

// The smallest of the depths 1, 4 and 8 that holds the entries: 5 entries need 4 bits, 17 need 8.
int DepthForEntries(std::size_t entries) { return entries <= 2 ? 1 : entries <= 16 ? 4 : 8; }

ULONG IndexAt(const std::uint8_t* row, std::size_t x, int bitsPerPixel) {
    const std::size_t bit = x * static_cast<std::size_t>(bitsPerPixel);
    // The leftmost pixel lies in the high bits of a byte. At depth 4, x = 5 starts at bit 20, so
    // it is in byte 2 with shift 8 - 4 - 4 = 0, the low half.
    const unsigned shift =
        static_cast<unsigned>(kByteBits - bitsPerPixel - static_cast<int>(bit % kByteBits));
    return (row[bit / kByteBits] >> shift) & ((1u << bitsPerPixel) - 1);
}

// A colour byte in the bits of a mask, keeping its top bits.
ULONG InMask(BYTE value, FLONG mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value that far is undefined.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    // With mask 0x07E0 (shift 5, width 6) the value 200 becomes 200 >> 2 = 50, then 50 << 5 =
    // 0x0640. A mask wider than 8 bits gets zeros below the byte.
    const ULONG scaled =
        width >= kByteBits ? ULONG{value} << (width - kByteBits) : ULONG{value} >> (kByteBits - width);
    return (scaled << shift) & mask;
}

}  // namespace

RGBQUAD QuadOf(COLORREF colour) { return {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}; }

std::vector<ULONG> NearestIndexes(std::span<const RGBQUAD> palette, std::span<const RGBQUAD> colours) {
    std::vector<ULONG> indexes(colours.size(), 0);
    if (colours.empty() || palette.empty())
        return indexes;
    const int width = static_cast<int>(colours.size());
    const int depth = DepthForEntries(palette.size());
    void* sourceBits = nullptr;
    void* targetBits = nullptr;
    HBITMAP source = MakeRow(width, 32, {}, &sourceBits);
    HBITMAP target = MakeRow(width, depth, palette, &targetBits);
    HDC sourceDc = CreateCompatibleDC(nullptr);
    HDC targetDc = CreateCompatibleDC(nullptr);
    if (source != nullptr && target != nullptr && sourceDc != nullptr && targetDc != nullptr) {
        // A 32-bit DIB pixel has the byte order of RGBQUAD and the bitmap is a single row, so the
        // colours copy over in one block.
        std::memcpy(sourceBits, colours.data(), colours.size() * sizeof(RGBQUAD));
        HGDIOBJ oldSource = SelectObject(sourceDc, source);
        HGDIOBJ oldTarget = SelectObject(targetDc, target);
        BitBlt(targetDc, 0, 0, width, 1, sourceDc, 0, 0, SRCCOPY);
        // GDI may batch drawing calls; the blit has to be finished before the bitmap memory is
        // read directly.
        GdiFlush();
        for (std::size_t x = 0; x < colours.size(); ++x)
            indexes[x] = IndexAt(static_cast<const std::uint8_t*>(targetBits), x, depth);
        // A bitmap still selected into a DC could not be deleted properly, so the old ones go back
        // before the clean-up.
        SelectObject(sourceDc, oldSource);
        SelectObject(targetDc, oldTarget);
    }
    // Reached after a failed creation too, when the indexes are still all zero and some handles
    // may be null.
    DeleteDC(sourceDc);
    DeleteDC(targetDc);
    DeleteObject(source);
    DeleteObject(target);
    return indexes;
}

std::vector<ULONG> PaletteValues(const EnginePalette& palette, std::span<const RGBQUAD> colours) {
    if (palette.mode == PAL_INDEXED) {
        // Indexed entries hold red in the low byte, as PALETTEENTRY does.
        std::vector<RGBQUAD> table;
        for (ULONG entry : palette.colours)
            table.push_back(QuadOf(static_cast<COLORREF>(entry)));
        return NearestIndexes(table, colours);
    }
    std::vector<ULONG> values;
    values.reserve(colours.size());
    for (const RGBQUAD& colour : colours) {
        switch (palette.mode) {
            case PAL_RGB:
                values.push_back(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
                break;
            case PAL_BITFIELDS:
                values.push_back(InMask(colour.rgbRed, palette.redMask) |
                                 InMask(colour.rgbGreen, palette.greenMask) |
                                 InMask(colour.rgbBlue, palette.blueMask));
                break;
            default:  // PAL_BGR: blue in the low byte
                // Red and blue change places in the macro: red 1, green 2, blue 3 gives 0x010203.
                values.push_back(RGB(colour.rgbBlue, colour.rgbGreen, colour.rgbRed));
                break;
        }
    }
    return values;
}

}  // namespace kelm::test::engine
