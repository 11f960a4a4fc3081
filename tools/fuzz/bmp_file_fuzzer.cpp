// Fuzzes the bitmap-file reader: whatever the bytes, a layout it accepts lies wholly inside them,
// no larger than a picture may be, its rows are as long as the header's width and bit count make
// them, and its colour table fits the bit count.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "preview/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const auto layout = kelm::ui::ParseBmpFile(file);
    if (!layout)
        return 0;
    const std::size_t rows = static_cast<std::size_t>(layout->height < 0 ? -layout->height : layout->height);
    const std::size_t rowBits = static_cast<std::size_t>(layout->width) * layout->bitCount;
    if (layout->width <= 0 || rows == 0 ||
        layout->width * static_cast<std::int64_t>(rows) > kelm::ui::kBmpMaxPixels ||
        layout->rowStride % 4 != 0 || layout->rowStride * 8 < rowBits ||
        layout->rowStride * 8 >= rowBits + 32 || layout->imageSize != layout->rowStride * rows)
        kelm::fuzz::Finding();
    if (layout->colourTableSize < layout->colourCount * 4 ||
        layout->colourTableOffset + layout->colourTableSize > layout->pixelOffset ||
        layout->pixelOffset + layout->imageSize > size)
        kelm::fuzz::Finding();
    if (layout->bitCount <= 8 ? layout->colourCount > (1u << layout->bitCount) : layout->colourCount != 0)
        kelm::fuzz::Finding();
    // Every byte of the last row can be read.
    volatile std::uint8_t last = data[layout->pixelOffset + layout->imageSize - 1];
    (void)last;
    return 0;
}
