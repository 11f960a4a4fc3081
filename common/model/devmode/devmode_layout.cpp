#include "model/devmode/devmode_layout.h"

#include <algorithm>

#include "model/devmode/byte_fields.h"
#include "platform/environment.h"

namespace kelm {

std::size_t GetPublicDevmodeSize() { return IsWindows9x() ? kPublicDevmodeSize9x : kPublicDevmodeSize; }

std::size_t GetPrivateDevmodeSize() { return IsWindows9x() ? kPrivateDevmodeSize9x : kPrivateDevmodeSize; }

std::size_t GetDevmodeSize() { return IsWindows9x() ? kDevmodeSize9x : kDevmodeSize; }

std::size_t GetPrinterConfigSize() { return kPrinterConfigSize; }

std::size_t GetSettingsBufferSize() { return IsWindows9x() ? kSettingsBufferSize9x : kSettingsBufferSize; }

std::span<std::uint8_t> GetCurrentDevmode(PrinterContext& context) {
    if (!context.settings)
        return {};
    return std::span(context.settings->bytes).first(kDevmodeSize);
}

std::span<const std::uint8_t> GetCurrentDevmode(const PrinterContext& context) {
    if (!context.settings)
        return {};
    return std::span(context.settings->bytes).first(kDevmodeSize);
}

std::span<std::uint8_t> GetPrivateDevmode(PrinterContext& context) {
    std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    if (devmode.empty())
        return {};
    std::size_t publicSize = LoadLittleEndian<std::uint16_t>(devmode, DevmodeOffset::Size);
    return devmode.subspan(std::min(publicSize, kPublicDevmodeSize));
}

std::span<std::uint8_t> GetPrinterConfigBlock(PrinterContext& context) {
    if (!context.settings)
        return {};
    return std::span(context.settings->bytes).subspan(kPrinterConfigBase, kPrinterConfigSize);
}

std::span<std::uint8_t> GetDevmodePrivatePart(std::span<std::uint8_t> devmode) {
    if (devmode.size() < kPublicDevmodeSize)
        return {};
    return devmode.subspan(kPublicDevmodeSize);
}

std::span<const std::uint8_t> GetDevmodePrivatePart(std::span<const std::uint8_t> devmode) {
    if (devmode.size() < kPublicDevmodeSize)
        return {};
    return devmode.subspan(kPublicDevmodeSize);
}

}  // namespace kelm
