#include "sweep_fixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <utility>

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

int SweepOneVectorPage(SweptPrinter& swept, const wchar_t* document, int rounds,
                       const std::function<bool(engine::EngineDevice&, int round)>& drawOne,
                       engine::DeviceOptions options) {
    int drawn = 0;
    {
        // The device ends its job when it goes, so the job is whole only after this scope.
        engine::EngineDevice device(swept.library, swept.printer.handle(), std::move(options));
        REQUIRE(device.ready());
        REQUIRE(!device.rasterMode());
        swept.recording.reset();
        REQUIRE(device.StartDoc(document, 1));
        REQUIRE(device.StartPage());
        for (int round = 0; round < rounds; ++round) {
            CAPTURE(kRenderingSweepSeed);
            CAPTURE(round);
            drawn += drawOne(device, round) ? 1 : 0;
        }
        REQUIRE(device.SendPage());
        REQUIRE(device.EndDoc());
    }
    CheckedOnePageJob(swept);
    return drawn;
}

}  // namespace kelm::test
