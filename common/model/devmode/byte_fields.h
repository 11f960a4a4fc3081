// Little-endian numbers at byte offsets of a buffer: the DEVMODE and the other settings areas
// keep their fields at fixed byte offsets, with no alignment.
//
// Reads past the end of the buffer give 0 and writes past it do nothing, so a short buffer can
// never be read or written out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace kelm {

template <typename Number>
concept FieldNumber = std::is_integral_v<Number> && sizeof(Number) <= sizeof(std::uint32_t);

template <FieldNumber Number>
Number LoadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Number))
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return static_cast<Number>(value);
}

template <FieldNumber Number>
void StoreLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, Number number) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Number))
        return;
    auto value = static_cast<std::uint32_t>(number);
    for (std::size_t i = 0; i < sizeof(Number); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace kelm
