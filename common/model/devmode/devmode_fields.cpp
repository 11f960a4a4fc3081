/*
 * Reads and writes single little-endian numbers at fixed offsets of a DEVMODE through the helpers
 * of byte_fields.h. A getter returns the field as it stands in the bytes, while a setter
 * overwrites the whole field and returns the same span, so nothing is copied and calls can be
 * nested.
 */
#include "model/devmode/devmode_fields.h"

#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"

namespace kelm {
namespace {

constexpr std::uint32_t kFrontFuncStoredBits = 0xff;
constexpr std::uint32_t kHidden2StoredBits = 0xffff;

}  // namespace

// The field starts at the odd offset 349 and is put together byte by byte, so the buffer needs no
// alignment. A span shorter than 353 bytes gives 0, which a caller cannot tell from a stored 0.
std::uint32_t GetDevmodeSignature(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, DevmodeOffset::Signature);
}

std::uint32_t GetDevmodePrivateSize(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, DevmodeOffset::PrivateSize);
}

std::uint32_t GetDevmodePrivateVersion(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, DevmodeOffset::PrivateVersion);
}

std::uint8_t GetDevmodeMachineId(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint8_t>(devmode, DevmodeOffset::MachineId);
}

std::uint8_t GetDevmodeMachineType(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint8_t>(devmode, DevmodeOffset::MachineType);
}

std::uint8_t GetDevmodeDriverType(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint8_t>(devmode, DevmodeOffset::DriverType);
}

std::uint32_t GetDevmodeFrontFunc(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, DevmodeOffset::FrontFunc);
}

std::span<std::uint8_t> SetDevmodeFrontFunc(std::span<std::uint8_t> devmode, std::uint32_t value) {
    // All four bytes are written: 0x1234 is stored as 0x34, and bytes 853-855 become zero whatever
    // they held.
    StoreLittleEndian<std::uint32_t>(devmode, DevmodeOffset::FrontFunc, value & kFrontFuncStoredBits);
    return devmode;
}

std::uint16_t GetDevmodeQualityFlags(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint16_t>(devmode, DevmodeOffset::QualityFlags);
}

std::span<std::uint8_t> SetDevmodeQualityFlags(std::span<std::uint8_t> devmode, std::uint16_t value) {
    StoreLittleEndian<std::uint16_t>(devmode, DevmodeOffset::QualityFlags, value);
    return devmode;
}

std::uint32_t GetDevmodeHidden2Flags(std::span<const std::uint8_t> devmode) {
    return LoadLittleEndian<std::uint32_t>(devmode, DevmodeOffset::Hidden2Flags);
}

std::span<std::uint8_t> SetDevmodeHidden2Flags(std::span<std::uint8_t> devmode, std::uint32_t value) {
    // 0x51234 is stored as 0x1234, which also zeroes bytes 898 and 899.
    StoreLittleEndian<std::uint32_t>(devmode, DevmodeOffset::Hidden2Flags, value & kHidden2StoredBits);
    return devmode;
}

}  // namespace kelm
