/*
 * Compresses bytes into a zlib stream and computes the two checksums. ZlibCompress puts the header
 * into the output vector, Deflate appends to that same vector through a BitWriter, and the
 * Adler-32 of the uncompressed input follows once the last partial byte has been flushed. Deflate
 * walks the input once, asking the Matcher for an earlier occurrence at each place it reaches and
 * inserting the positions only after they have been coded. Crc32 stands apart: the compressor does
 * not use it.
 */
#include "decoder/zlib_stream.h"

#include <array>
#include <cstddef>

namespace test::decoder {
namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320;
constexpr std::uint32_t kAdlerModulus = 65521;
constexpr std::size_t kAdlerRun = 5552;  // the longest run whose sums cannot overflow 32 bits

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
constexpr unsigned kHashBits = 15;
// Bounds the work for each position; a higher value may find longer matches at the cost of time.
constexpr unsigned kChainTries = 16;
// Marks an empty slot. It cannot be 0, since 0 is a valid position in the input.
constexpr std::uint32_t kNoPosition = ~0u;
constexpr unsigned kEndOfBlock = 256;

// Length codes 257 to 285 and distance codes 0 to 29: their first values and extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                    15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                    67, 83, 99, 115, 131, 163, 195, 227, 258};
// Read with the same index as the bases: entry 8 covers lengths 11 and 12 with one extra bit.
// Length 258 has an entry of its own without extra bits.
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Gathers bits in a 64-bit buffer and passes on whole bytes, so fewer than 8 bits wait between
// calls. It keeps a reference to the vector, which has to outlive it.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // Extra bits and header fields go least significant bit first.
    void Bits(std::uint32_t value, unsigned count) {
        // `value` must have no bits at or above `count`, or they would be mixed into the bits
        // written next.
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, unsigned length) {
        // Bits() sends the lowest bit first, so the code is mirrored beforehand: 0000011 of length
        // 7 becomes 1100000.
        std::uint32_t reversed = 0;
        for (unsigned bit = 0; bit < length; ++bit)
            reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        Bits(reversed, length);
    }
    // Fills the last byte with zero bits; without this call up to 7 bits would stay in the buffer
    // and be lost.
    void Flush() {
        if (filled_ > 0)
            Bits(0, 8 - filled_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    unsigned filled_ = 0;
};

// The fixed literal/length code of a symbol.
void WriteSymbol(BitWriter& writer, unsigned symbol) {
    // The four ranges have codes of 8, 9, 7 and 8 bits. Symbol 65 becomes 0x30 + 65 = 0x71 in 8
    // bits, and the end of block, 256, becomes seven zero bits.
    if (symbol < 144)
        writer.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        writer.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        writer.Code(symbol - 256, 7);
    else
        writer.Code(0xC0 + symbol - 280, 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768, since the searches stop only at a base
// that is not larger. Length 20 finds base 19 at index 12: symbol 269, then 1 in two extra bits.
// Distance 10 finds base 9 at index 6: code 6, then 1 in two extra bits.
void WriteMatch(BitWriter& writer, std::size_t length, std::size_t distance) {
    constexpr unsigned kFirstLengthCode = 257;
    std::size_t code = kLengthBase.size() - 1;
    while (kLengthBase[code] > length)
        --code;
    WriteSymbol(writer, kFirstLengthCode + static_cast<unsigned>(code));
    writer.Bits(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    code = kDistanceBase.size() - 1;
    while (kDistanceBase[code] > distance)
        --code;
    writer.Code(static_cast<std::uint32_t>(code), 5);
    writer.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[code]), kDistanceExtra[code]);
}

// Reads three bytes, so callers first check that `at` + 3 does not pass the end. The top 15 bits
// of the product index the heads.
std::uint32_t HashAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint32_t value = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16;
    return (value * 2654435761u) >> (32 - kHashBits);
}

// Greedy matching: the longest match among the last few places with the same three bytes.
class Matcher {
public:
    explicit Matcher(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), heads_(std::size_t{1} << kHashBits, kNoPosition), previous_(kWindow, kNoPosition) {}

    void Insert(std::size_t at) {
        if (at + kMinMatch > bytes_.size())
            return;
        const std::uint32_t hash = HashAt(bytes_, at);
        // Links the new position to the former head of its hash chain. The slots form a ring, so a
        // position's link is overwritten 32768 positions later.
        previous_[at % kWindow] = heads_[hash];
        heads_[hash] = static_cast<std::uint32_t>(at);
    }

    // Length and distance of the best match at `at`, length 0 when there is none.
    std::pair<std::size_t, std::size_t> Find(std::size_t at) const {
        std::pair<std::size_t, std::size_t> best{0, 0};
        if (at + kMinMatch > bytes_.size())
            return best;
        const std::size_t limit = std::min(kMaxMatch, bytes_.size() - at);
        std::uint32_t candidate = heads_[HashAt(bytes_, at)];
        for (unsigned tries = 0; tries < kChainTries && candidate != kNoPosition; ++tries) {
            // Later links lead only further back, so the whole walk can end here.
            if (at - candidate > kWindow)
                break;
            std::size_t length = 0;
            // The match may run past `at` into the bytes it is itself producing, so a run of one
            // byte value is coded with distance 1.
            while (length < limit && bytes_[candidate + length] == bytes_[at + length])
                ++length;
            // Only a longer match replaces the best one, so among equals the nearest is kept.
            if (length > best.first)
                best = {length, at - candidate};
            if (length == limit)
                break;
            const std::uint32_t earlier = previous_[candidate % kWindow];
            // A link has to lead strictly back, which guarantees that the walk moves on to older
            // positions.
            if (earlier == kNoPosition || earlier >= candidate)
                break;
            candidate = earlier;
        }
        // Different byte triples can share a hash, so a candidate may agree in fewer than three
        // bytes, too few for a length code.
        if (best.first < kMinMatch)
            best = {0, 0};
        return best;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint32_t> previous_;
};

void Deflate(std::span<const std::uint8_t> bytes, BitWriter& writer) {
    constexpr unsigned kFinalBlock = 1;
    constexpr unsigned kFixedCodes = 1;
    writer.Bits(kFinalBlock, 1);
    writer.Bits(kFixedCodes, 2);
    Matcher matcher(bytes);
    for (std::size_t at = 0; at < bytes.size();) {
        // The search has to come before the insertion, or the position would find itself at
        // distance 0.
        const auto [length, distance] = matcher.Find(at);
        if (length == 0) {
            WriteSymbol(writer, bytes[at]);
            matcher.Insert(at++);
            continue;
        }
        WriteMatch(writer, length, distance);
        // Positions inside the match are inserted too, so that later matches can start in its
        // middle.
        for (std::size_t end = at + length; at < end; ++at)
            matcher.Insert(at);
    }
    // Needed for empty input as well, where the block is just its 3 header bits and this 7-bit
    // code.
    WriteSymbol(writer, kEndOfBlock);
    writer.Flush();
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t index = 0; index < entries.size(); ++index) {
            std::uint32_t value = index;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? kCrcPolynomial ^ (value >> 1) : value >> 1;
            entries[index] = value;
        }
        return entries;
    }();
    // The inversions here and at the end cancel out between calls, so passing the result for one
    // piece as `crc` for the next gives the checksum of both joined.
    crc = ~crc;
    for (const std::uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    // Starting at 1 makes the checksum of empty input 1.
    std::uint32_t low = 1, high = 0;
    while (!bytes.empty()) {
        const std::size_t run = std::min(bytes.size(), kAdlerRun);
        for (const std::uint8_t byte : bytes.first(run)) {
            low += byte;
            high += low;
        }
        low %= kAdlerModulus;
        high %= kAdlerModulus;
        bytes = bytes.subspan(run);
    }
    return high << 16 | low;
}

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes) {
    // Deflate with a 32 KB window, no preset dictionary; the two bytes are a multiple of 31.
    constexpr std::uint8_t kMethod = 0x78;
    // 0x7801 is 30721 = 31 * 991; a changed header has to stay a multiple of 31.
    constexpr std::uint8_t kFlags = 0x01;
    std::vector<std::uint8_t> out{kMethod, kFlags};
    out.reserve(bytes.size() / 8 + 64);
    BitWriter writer(out);
    Deflate(bytes, writer);
    const std::uint32_t adler = Adler32(bytes);
    // The checksum goes most significant byte first, unlike the bits of the deflate data.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

}  // namespace test::decoder
