/*
 * Turns a raster into the bytes of a PNG file and optionally saves them. EncodePng checks the
 * raster, then emits the signature and the IHDR, IDAT and IEND chunks in that order. FilteredRows
 * prepares the image data by trying three filters on each row through FilterRow, and the result is
 * compressed as one zlib stream. An empty byte vector stands for failure, and WritePng relies on
 * that.
 */
#include "decoder/png_writer.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string_view>

#include "decoder/zlib_stream.h"

namespace test::decoder {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kTrueColour = 2;
constexpr std::size_t kPixelBytes = 3;

enum Filter : std::uint8_t { kFilterNone = 0, kFilterSub = 1, kFilterUp = 2 };

// Appends the most significant byte first, as PNG requires: 0x00000102 becomes 00 00 01 02.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // Marks where the type starts, so that the CRC covers type and data but not the length written
    // before them.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(std::span(out).subspan(typeAt)));
}

// The row filtered one way; its cost is the sum of the differences taken as signed bytes.
std::size_t FilterRow(Filter filter, std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
                      std::span<std::uint8_t> out) {
    std::size_t cost = 0;
    for (std::size_t at = 0; at < row.size(); ++at) {
        // Pixels without a neighbour are predicted as 0: the first pixel of a row for Sub, the
        // whole first row for Up.
        std::uint8_t predictor = 0;
        if (filter == kFilterSub && at >= kPixelBytes)
            predictor = row[at - kPixelBytes];
        else if (filter == kFilterUp && !above.empty())
            predictor = above[at];
        // The difference wraps modulo 256, which a decoder undoes by adding. 5 - 10 is stored as
        // 251 and costs 5, since 251 read as a signed byte is -5.
        out[at] = static_cast<std::uint8_t>(row[at] - predictor);
        cost += static_cast<std::size_t>(std::abs(static_cast<std::int8_t>(out[at])));
    }
    return cost;
}

std::vector<std::uint8_t> FilteredRows(const Raster& raster) {
    const std::size_t rowBytes = static_cast<std::size_t>(raster.width) * kPixelBytes;
    // Each row takes one extra byte in front for its filter type.
    std::vector<std::uint8_t> filtered((rowBytes + 1) * raster.height);
    std::vector<std::uint8_t> trial(rowBytes);
    const std::span<const std::uint8_t> pixels(raster.pixels);
    for (std::size_t y = 0; y < raster.height; ++y) {
        const auto row = pixels.subspan(y * rowBytes, rowBytes);
        const auto above =
            y == 0 ? std::span<const std::uint8_t>() : pixels.subspan((y - 1) * rowBytes, rowBytes);
        const std::span<std::uint8_t> out(filtered.data() + y * (rowBytes + 1), rowBytes + 1);
        Filter best = kFilterNone;
        // The unfiltered row goes straight into the output, so it stands if neither trial is
        // cheaper.
        std::size_t bestCost = FilterRow(kFilterNone, row, above, out.subspan(1));
        for (const Filter filter : {kFilterSub, kFilterUp}) {
            const std::size_t cost = FilterRow(filter, row, above, trial);
            // Only a strictly smaller cost replaces the choice, so ties go to the earlier filter:
            // none, then Sub, then Up.
            if (cost < bestCost) {
                best = filter;
                bestCost = cost;
                std::copy(trial.begin(), trial.end(), out.begin() + 1);
            }
        }
        out[0] = best;
    }
    return filtered;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Raster& raster) {
    // The size match is what lets FilteredRows cut its row spans without checks of its own.
    if (raster.width == 0 || raster.height == 0 ||
        raster.pixels.size() != static_cast<std::uint64_t>(raster.width) * raster.height * kPixelBytes) {
        return {};
    }
    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutU32(header, raster.width);
    PutU32(header, raster.height);
    // Bit depth, colour type, compression, filter method, interlace.
    header.insert(header.end(), {kBitDepth, kTrueColour, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibCompress(FilteredRows(raster)));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::filesystem::path& path, const Raster& raster) {
    const std::vector<std::uint8_t> png = EncodePng(raster);
    if (png.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing before the test brings out errors of buffered writes; a failed open also leaves the
    // stream in a failed state and gives false.
    return static_cast<bool>(file.flush());
}

}  // namespace test::decoder
