#include "sweep_fixture.h"

#include <doctest/doctest.h>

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

::test::decoder::DecodedJob CheckedOnePageJob(const SweptPrinter& swept) {
    ::test::decoder::DecodedJob job = ::test::decoder::DecodeStream(swept.recording.bytes());
    INFO(::test::decoder::DescribeErrors(job));
    CHECK(job.Ok());
    REQUIRE(job.pages.size() == 1);
    return job;
}

}  // namespace kelm::test
