/*
 * Picks between two fixed sets of sizes by asking IsWindows9x on each call, and cuts the current
 * DEVMODE out of the front of a context's settings buffer.
 */
#include "model/devmode/devmode_layout.h"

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
    // The length is the constant 1236 even on Windows 9x, where GetDevmodeSize() gives 1172, so
    // the fixed offsets up to 1235 stay inside the span.
    return std::span(context.settings->bytes).first(kDevmodeSize);
}

std::span<const std::uint8_t> GetCurrentDevmode(const PrinterContext& context) {
    if (!context.settings)
        return {};
    return std::span(context.settings->bytes).first(kDevmodeSize);
}

}  // namespace kelm
