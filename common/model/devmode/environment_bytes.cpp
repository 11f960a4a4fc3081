/*
 * Reads and writes one environment byte chosen at run time, its offset being the number passed as
 * `which`. The context forms fetch the current DEVMODE and hand it to the DEVMODE forms, so the
 * bounds checks of the byte helpers cover both.
 */
#include "model/devmode/environment_bytes.h"

#include "model/devmode/byte_fields.h"

namespace kelm {

std::uint8_t GetEnvironmentByte(std::span<const std::uint8_t> devmode, EnvironmentByte which) {
    return LoadLittleEndian<std::uint8_t>(devmode, static_cast<std::size_t>(which));
}

std::span<std::uint8_t> SetEnvironmentByte(std::span<std::uint8_t> devmode, EnvironmentByte which,
                                           std::uint32_t value) {
    StoreLittleEndian(devmode, static_cast<std::size_t>(which), static_cast<std::uint8_t>(value));
    return devmode;
}

std::uint8_t GetEnvironmentByte(const PrinterContext& context, EnvironmentByte which) {
    return GetEnvironmentByte(GetCurrentDevmode(context), which);
}

void SetEnvironmentByte(PrinterContext& context, EnvironmentByte which, std::uint32_t value) {
    SetEnvironmentByte(GetCurrentDevmode(context), which, value);
}

}  // namespace kelm
