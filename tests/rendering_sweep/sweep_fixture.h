// What the hostile-input sweeps of the rendering library share: the package's library driven as
// GDI drives it, on a test printer whose jobs go to a recording output library; the printer's
// settings as a DEVMODE; and memory fenced by no-access pages, so that a read or write past
// either end of a buffer faults at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "engine_device.h"
#include "fenced_bytes.h"
#include "kelm/printer_context.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "stream_decoder.h"
#include "test_printer.h"

namespace kelm::test {

// The seed of every sweep, printed with each failing case so that it can be run again.
inline constexpr std::uint32_t kRenderingSweepSeed = 20261229;

struct SweptPrinter {
    explicit SweptPrinter(std::wstring_view hint) : printer(hint) {}

    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    TestPrinter printer;
    RecordingOutput recording;
    CompanionRedirect redirect{library.module(), recording.path()};

    bool ready() const {
        return library.ready() && printer.ready() && recording.ready() && redirect.active();
    }
};

// The printer's settings as the driver's own DEVMODE, with `change` applied to its context first
// (none: as stored); empty when no context opens.
std::vector<std::uint8_t> PrinterDevmode(HANDLE printer, void (*change)(PrinterContext&) = nullptr);

// The job the sweep printed, read back by the decoder; checked to hold one page and no framing
// error (the errors are shown when it fails).
::test::decoder::DecodedJob CheckedOnePageJob(const SweptPrinter& swept);

// Prints one vector page named `document` on a device of the printer (with `options`), drawing
// `rounds` rounds of `drawOne` on it, and checks the job that comes of it as CheckedOnePageJob
// does. `drawOne` answers whether its round drew. Gives how many rounds drew.
int SweepOneVectorPage(SweptPrinter& swept, const wchar_t* document, int rounds,
                       const std::function<bool(engine::EngineDevice&, int round)>& drawOne,
                       engine::DeviceOptions options = {});

// `size` random bytes.
std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size);

}  // namespace kelm::test
