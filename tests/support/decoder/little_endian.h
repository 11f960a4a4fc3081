// Bounded little-endian reads of a byte span: a read past the end gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace test::decoder {

using Bytes = std::span<const std::uint8_t>;

inline std::optional<std::uint32_t> ReadU32(Bytes bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return std::nullopt;
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

inline std::optional<std::uint16_t> ReadU16(Bytes bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return std::nullopt;
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Reads whose bounds the caller has checked: a record's length was validated before its fields
// are read.
inline std::uint32_t U32(Bytes bytes, std::size_t offset) { return ReadU32(bytes, offset).value_or(0); }
inline std::uint16_t U16(Bytes bytes, std::size_t offset) { return ReadU16(bytes, offset).value_or(0); }
inline std::int32_t S32(Bytes bytes, std::size_t offset) {
    return static_cast<std::int32_t>(U32(bytes, offset));
}
inline std::int16_t S16(Bytes bytes, std::size_t offset) {
    return static_cast<std::int16_t>(U16(bytes, offset));
}

}  // namespace test::decoder
