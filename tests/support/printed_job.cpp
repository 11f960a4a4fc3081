#include "printed_job.h"

#include "engine_device.h"
#include "output_recording.h"
#include "rendering_library.h"

namespace kelm::test {
namespace {

bool PrintPage(engine::RenderingLibrary& library, const TestPrinter& printer,
               std::span<const std::uint8_t> devmode, const PrintOptions& options) {
    engine::EngineDevice device(
        library, printer.handle(),
        {.devmode = devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devmode.data()),
         .deviceName = printer.name()});
    if (!device.ready() || !device.StartDoc(options.documentName, options.jobId) || !device.StartPage())
        return false;
    if (options.scene != nullptr && !device.Draw(*options.scene))
        return false;
    return device.SendPage() && device.EndDoc();
}

}  // namespace

PrintedJob PrintOnePage(const TestPrinter& printer, std::span<const std::uint8_t> devmode,
                        const PrintOptions& options) {
    PrintedJob printed;
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    RecordingOutput recording;
    if (!library.ready() || !recording.ready())
        return printed;
    CompanionRedirect redirect(library.module(), recording.path());
    if (!redirect.active() || !PrintPage(library, printer, devmode, options))
        return printed;
    printed.printed = true;
    printed.job = ::test::decoder::DecodeStream(recording.bytes());
    for (const std::string& text : printed.job.jobStartTexts)
        printed.header += text;
    return printed;
}

}  // namespace kelm::test
