#include "sweep_fixture.h"

#include <algorithm>

#include "kelm/settings_buffer.h"
#include "settings/context/context_open.h"

namespace kelm::test {

std::vector<std::uint8_t> PrinterDevmode(HANDLE printer, void (*change)(PrinterContext&)) {
    auto context = OpenPrinterContext(printer, printer, OpenMode::Rendering);
    if (context == nullptr)
        return {};
    if (change != nullptr)
        change(*context);
    return {context->settings->bytes.begin(), context->settings->bytes.begin() + kDevmodeSize};
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

}  // namespace kelm::test
