// Documents printed through the package's rendering library, as GDI drives it, into a recording
// output library: the stream that reaches the companion library, read by the tests' decoder.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "engine_device.h"
#include "job/escapes.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "settings/context/context_open.h"
#include "stream_decoder.h"
#include "test_printer.h"

using namespace kelm;
namespace decoder = ::test::decoder;
namespace engine = kelm::test::engine;
namespace OutputEntry = kelm::test::OutputEntry;

namespace {

// The printer's settings as a DEVMODE, with the job-binding mode set.
std::vector<std::uint8_t> DevmodeWithJobBinding(HANDLE printer, std::uint32_t jobBinding) {
    auto context = OpenPrinterContext(printer, printer, OpenMode::Rendering);
    if (context == nullptr)
        return {};
    SetItemValue(*context, Item::KLX_kdmDrenkoll, jobBinding);
    return {context->settings->bytes.begin(), context->settings->bytes.begin() + kDevmodeSize};
}

struct RecordedPrinter {
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    kelm::test::TestPrinter printer{L"printed_stream"};
    kelm::test::RecordingOutput recording;
    kelm::test::CompanionRedirect redirect{library.module(), recording.path()};

    bool ready() const {
        return library.ready() && printer.ready() && recording.ready() && redirect.active();
    }
};

// A page with one black rectangle.
bool PrintPage(engine::EngineDevice& device) {
    engine::Scene scene;
    scene.Add(engine::SolidFill{{100, 100, 300, 200}, RGB(0, 0, 0)});
    return device.StartPage() && device.Draw(scene) && device.SendPage();
}

}  // namespace

TEST_CASE("A two-page document reaches the companion library as one well-framed stream") {
    RecordedPrinter recorded;
    REQUIRE(recorded.ready());
    engine::EngineDevice device(recorded.library, recorded.printer.handle());
    REQUIRE(device.ready());
    REQUIRE(device.StartDoc(L"Two pages", 7));
    for (int page = 0; page < 2; ++page)
        REQUIRE(PrintPage(device));
    REQUIRE(device.EndDoc());

    const decoder::DecodedJob job = decoder::DecodeStream(recorded.recording.bytes());
    INFO(decoder::DescribeErrors(job));
    CHECK(job.Ok());
    CHECK(job.jobStartTexts.size() == 1);
    CHECK(job.jobName == "Two pages");
    REQUIRE(job.pages.size() == 2);
    for (const decoder::DecodedPage& page : job.pages) {
        CHECK(page.endText.has_value());
        REQUIRE(page.begin.has_value());
        CHECK(page.begin->xResolution == page.begin->yResolution);
        REQUIRE(!page.records.empty());
        CHECK(page.records.front().opcode == decoder::Opcode::PageBegin);
        CHECK(page.records.back().opcode == decoder::Opcode::PageEnd);
    }
    const auto entries = recorded.recording.entries();
    CHECK(entries.front() == OutputEntry::SplStartDocEx);
    CHECK(entries.back() == OutputEntry::SplClose);
}

TEST_CASE("In pass-through mode the first page is the job start, the job name and the raw data") {
    RecordedPrinter recorded;
    REQUIRE(recorded.ready());
    const std::vector<std::uint8_t> devmode =
        DevmodeWithJobBinding(recorded.printer.handle(), Value::KDMDRENKOLL_PASSTHROUGH);
    REQUIRE(!devmode.empty());
    engine::DeviceOptions options;
    options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
    engine::EngineDevice device(recorded.library, recorded.printer.handle(), options);
    REQUIRE(device.ready());
    std::uint16_t escape = rendering::Escape::PassThrough;
    REQUIRE(device.Escape(rendering::Escape::QueryEscSupport, sizeof escape, &escape, 0, nullptr) == 1);
    REQUIRE(device.StartDoc(L"Bound", 8));
    REQUIRE(device.StartPage());
    const std::uint8_t raw[] = {4, 0, 'D', 'A', 'T', 'A'};
    CHECK(device.Escape(rendering::Escape::PassThrough, sizeof raw, raw, 0, nullptr) == 4);
    REQUIRE(device.SendPage());
    REQUIRE(device.StartPage());
    REQUIRE(device.SendPage());
    REQUIRE(device.EndDoc());

    const decoder::DecodedJob job = decoder::DecodeStream(recorded.recording.bytes(), {.passThrough = true});
    INFO(decoder::DescribeErrors(job));
    CHECK(job.Ok());
    CHECK(job.jobName == "Bound");
    REQUIRE(job.passThrough.size() == 1);
    CHECK(job.passThrough[0].bytes == std::vector<std::uint8_t>{'D', 'A', 'T', 'A'});
    // Page 1 has no framing of its own: only page 2 is a page of the stream.
    CHECK(job.pages.size() == 1);
}

TEST_CASE(
    "After a reset between pages the next page starts with a fresh job start, without the job-name line") {
    RecordedPrinter recorded;
    REQUIRE(recorded.ready());
    engine::EngineDevice device(recorded.library, recorded.printer.handle());
    REQUIRE(device.ready());
    REQUIRE(device.StartDoc(L"Reset between pages", 9));
    REQUIRE(PrintPage(device));
    REQUIRE(device.Reset(nullptr));
    REQUIRE(PrintPage(device));
    REQUIRE(device.EndDoc());

    const decoder::DecodedJob job = decoder::DecodeStream(recorded.recording.bytes());
    INFO(decoder::DescribeErrors(job));
    CHECK(job.Ok());
    CHECK(job.jobStartTexts.size() == 2);
    CHECK(job.jobName == "Reset between pages");
    CHECK(job.pages.size() == 2);
    // One job of the companion library across the reset.
    const auto entries = recorded.recording.entries();
    CHECK(std::count(entries.begin(), entries.end(), DWORD{OutputEntry::SplStartDocEx}) == 1);
    CHECK(entries.back() == OutputEntry::SplClose);
}
