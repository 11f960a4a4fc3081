// What the hostile-input sweeps of the rendering library share: the package's library driven as
// GDI drives it, on a test printer whose jobs go to a recording output library; the printer's
// settings as a DEVMODE; and memory fenced by no-access pages, so that a read or write past
// either end of a buffer faults at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "engine_device.h"
#include "kelm/printer_context.h"
#include "output_recording.h"
#include "rendering_library.h"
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

// Pages of room between two no-access pages; a buffer is placed against either fence.
class FencedBytes {
public:
    static constexpr std::size_t kPage = 4096;

    explicit FencedBytes(std::size_t room);
    ~FencedBytes();
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;

    // `size` bytes (cut to the room) ending at the upper fence, or starting at the lower one;
    // the rest of the room is filled with kFill.
    std::span<std::uint8_t> AtEnd(std::size_t size);
    std::span<std::uint8_t> AtStart(std::size_t size);
    // Whether every byte of the room outside `buffer` still holds kFill.
    bool OutsideIntact(std::span<const std::uint8_t> buffer) const;

    static constexpr std::uint8_t kFill = 0xA5;

private:
    std::span<std::uint8_t> Room() const { return {base_ + kPage, room_}; }

    std::size_t room_;
    std::uint8_t* base_ = nullptr;
};

// `size` random bytes.
std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t size);

}  // namespace kelm::test
