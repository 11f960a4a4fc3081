/*
 * Expands run-length coded glyph data into a zero-filled buffer in one forward pass. The reader
 * hands out bytes strictly in order, so a token, its zero extension, its length extension and its
 * data have to be taken in that sequence. Bounds are checked before each write, and the first
 * token that does not fit discards everything expanded so far.
 */
#include "decoder/glyph_decompression.h"

#include <cstddef>

namespace test::decoder {
namespace {

constexpr std::uint8_t kRepeat = 0x80;
constexpr unsigned kZeroShift = 3;
constexpr unsigned kZeroMask = 0x0F;
constexpr unsigned kLengthMask = 0x07;
constexpr unsigned kZeroExtended = 15;
constexpr unsigned kLengthExtended = 7;
constexpr std::uint64_t kLengthExtensionBase = 8;
constexpr std::uint8_t kExtensionContinues = 0xFF;

class TokenReader {
public:
    explicit TokenReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool AtEnd() const { return at_ == data_.size(); }
    std::optional<std::uint8_t> Byte() {
        if (AtEnd())
            return std::nullopt;
        return data_[at_++];
    }
    // `base` plus extension bytes, each added, continuing while a byte is 255.
    std::optional<std::uint64_t> Extended(std::uint64_t base) {
        std::uint64_t value = base;
        for (;;) {
            const auto byte = Byte();
            if (!byte)
                return std::nullopt;
            value += *byte;
            if (*byte != kExtensionContinues)
                return value;
        }
    }
    std::optional<std::span<const std::uint8_t>> Take(std::uint64_t count) {
        // `at_` never passes the end, so the subtraction cannot wrap; comparing in 64 bits before
        // the cast keeps a huge count from being cut down to a small one.
        if (count > data_.size() - at_)
            return std::nullopt;
        const auto taken = data_.subspan(at_, static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return taken;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> DecompressGlyphBits(std::span<const std::uint8_t> compressed,
                                                             std::uint32_t rowCount, std::uint32_t rowBytes) {
    const std::uint64_t size = static_cast<std::uint64_t>(rowCount) * rowBytes;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(size), 0);
    std::uint64_t written = 0;
    TokenReader reader(compressed);
    while (!reader.AtEnd()) {
        const std::uint8_t token = *reader.Byte();
        // Token 0x9A, for example, has bit 7 set, zeroCode 3 and lengthCode 2: three zeros are
        // skipped and one data byte is written four times.
        const unsigned zeroCode = token >> kZeroShift & kZeroMask;
        const unsigned lengthCode = token & kLengthMask;
        const auto zeros = zeroCode == kZeroExtended ? reader.Extended(kZeroExtended)
                                                     : std::optional<std::uint64_t>(zeroCode);
        // Codes 0 to 6 cover lengths 1 to 7, so the extended form starts at 8: extension bytes 255
        // and 2 give 265.
        const auto length = lengthCode == kLengthExtended ? reader.Extended(kLengthExtensionBase)
                                                          : std::optional<std::uint64_t>(lengthCode + 1);
        if (!zeros || !length)
            return std::nullopt;
        const bool repeat = (token & kRepeat) != 0;
        const std::uint64_t filled = repeat ? *length + 1 : *length;
        // The zeros are tested first, so that the second subtraction cannot wrap below zero.
        if (*zeros > size - written || filled > size - written - *zeros)
            return std::nullopt;
        // Skipping is enough for the zeros, since the buffer began as zeros.
        written += *zeros;
        const auto data = reader.Take(repeat ? 1 : *length);
        if (!data)
            return std::nullopt;
        for (std::uint64_t index = 0; index < filled; ++index)
            rows[static_cast<std::size_t>(written + index)] = repeat ? (*data)[0] : (*data)[index];
        written += filled;
    }
    return rows;
}

}  // namespace test::decoder
