// One-field accessors of the private header and of a few fixed fields of a DEVMODE, for code
// that holds a DEVMODE rather than a context. Reads outside a short span give 0 and writes
// outside it do nothing; the setters give back the DEVMODE they were given.
#pragma once

#include <cstdint>
#include <span>

namespace kelm {

std::uint32_t GetDevmodeSignature(std::span<const std::uint8_t> devmode);
std::uint32_t GetDevmodePrivateSize(std::span<const std::uint8_t> devmode);
std::uint32_t GetDevmodePrivateVersion(std::span<const std::uint8_t> devmode);
std::uint8_t GetDevmodeMachineId(std::span<const std::uint8_t> devmode);
std::uint8_t GetDevmodeMachineType(std::span<const std::uint8_t> devmode);
std::uint8_t GetDevmodeDriverType(std::span<const std::uint8_t> devmode);

// The front-function word. Only its low 8 bits are ever written: the upper bits are kept zero.
std::uint32_t GetDevmodeFrontFunc(std::span<const std::uint8_t> devmode);
std::span<std::uint8_t> SetDevmodeFrontFunc(std::span<std::uint8_t> devmode, std::uint32_t value);

// The 16-bit field of the quality one-bit items.
std::uint16_t GetDevmodeQualityFlags(std::span<const std::uint8_t> devmode);
std::span<std::uint8_t> SetDevmodeQualityFlags(std::span<std::uint8_t> devmode, std::uint16_t value);

// The 32-bit field of the second hidden-function items. Only its low 16 bits are ever written:
// the items of bits 16-31 are kept zero.
std::uint32_t GetDevmodeHidden2Flags(std::span<const std::uint8_t> devmode);
std::span<std::uint8_t> SetDevmodeHidden2Flags(std::span<std::uint8_t> devmode, std::uint32_t value);

}  // namespace kelm
