#include "text/glyph_compression.h"

#include <algorithm>

#include "display_list/record_fields.h"

namespace kelm::rendering {
namespace {

constexpr std::uint8_t kRepeatToken = 0x80;
constexpr int kZeroCountShift = 3;
constexpr std::size_t kLargestZeroCode = 15;     // Z of 15 takes extension bytes
constexpr std::size_t kLargestLengthCode = 7;    // L of 7 takes extension bytes
constexpr std::size_t kLengthExtensionBase = 8;  // n of an extended length code
constexpr std::uint8_t kExtensionContinues = 0xFF;
constexpr std::size_t kLargestCompressedLength = 0xFFFF;  // the records' data counts are 16-bit here

// Token output that stops at the room's end.
class TokenWriter {
public:
    explicit TokenWriter(std::span<std::uint8_t> out) : out_(out) {}

    bool Byte(std::uint8_t value) {
        if (written_ >= out_.size())
            return false;
        out_[written_++] = value;
        return true;
    }
    // The extension bytes of `rest`: 255 while more follows, then the last byte below 255.
    bool Extension(std::size_t rest) {
        for (; rest >= kExtensionContinues; rest -= kExtensionContinues) {
            if (!Byte(kExtensionContinues))
                return false;
        }
        return Byte(static_cast<std::uint8_t>(rest));
    }
    bool Literal(std::span<const std::uint8_t> bytes) {
        if (written_ + bytes.size() > out_.size())
            return false;
        std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(written_));
        written_ += bytes.size();
        return true;
    }
    std::size_t written() const { return written_; }

private:
    std::span<std::uint8_t> out_;
    std::size_t written_ = 0;
};

bool WriteTokenHead(TokenWriter& writer, bool repeat, std::size_t zeros, std::size_t n) {
    const std::size_t zeroCode = std::min(zeros, kLargestZeroCode);
    const std::size_t lengthCode = n <= kLargestLengthCode ? n - 1 : kLargestLengthCode;
    const auto head =
        static_cast<std::uint8_t>((repeat ? kRepeatToken : 0) | zeroCode << kZeroCountShift | lengthCode);
    return writer.Byte(head) && (zeroCode < kLargestZeroCode || writer.Extension(zeros - kLargestZeroCode)) &&
           (lengthCode < kLargestLengthCode || writer.Extension(n - kLengthExtensionBase));
}

// The copies of the byte at `at` that directly follow it.
std::size_t EqualFollowers(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::size_t end = at + 1;
    while (end < bytes.size() && bytes[end] == bytes[at])
        ++end;
    return end - at - 1;
}

// Where a literal from `start` ends: at a zero byte, at four equal bytes, at three equal bytes
// followed by a zero, or at the end; it always holds the byte at `start`.
std::size_t LiteralEnd(std::span<const std::uint8_t> bytes, std::size_t start) {
    for (std::size_t at = start + 1; at < bytes.size(); ++at) {
        if (bytes[at] == 0)
            return at;
        const bool threeEqual =
            at + 2 < bytes.size() && bytes[at + 1] == bytes[at] && bytes[at + 2] == bytes[at];
        if (threeEqual && at + 3 < bytes.size() && (bytes[at + 3] == bytes[at] || bytes[at + 3] == 0))
            return at;
    }
    return bytes.size();
}

}  // namespace

std::size_t CompressGlyphBits(std::span<const std::uint8_t> rows, std::span<std::uint8_t> out,
                              std::uint32_t rowCount, std::uint32_t rowBytes) {
    const std::size_t size = std::size_t{rowCount} * rowBytes;
    if (rows.size() < size)
        return 0;
    const std::span<const std::uint8_t> bytes = rows.first(size);
    TokenWriter writer(out.first(std::min(out.size(), RoundUp4(size))));
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t zeros =
            static_cast<std::size_t>(std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                  bytes.end(),
                                                  [](std::uint8_t value) { return value != 0; }) -
                                     bytes.begin()) -
            at;
        at += zeros;
        if (at == bytes.size())
            break;
        const std::size_t repeats = EqualFollowers(bytes, at);
        const bool repeat = repeats >= 2;
        const std::size_t n = repeat ? repeats : LiteralEnd(bytes, at) - at;
        if (!WriteTokenHead(writer, repeat, zeros, n))
            return 0;
        if (repeat ? !writer.Byte(bytes[at]) : !writer.Literal(bytes.subspan(at, n)))
            return 0;
        at += repeat ? repeats + 1 : n;
    }
    return writer.written() <= kLargestCompressedLength ? writer.written() : 0;
}

}  // namespace kelm::rendering
