// A one-page job printed through the package's rendering library on the stand-in engine, its
// stream recorded by a recording output library and decoded: what a test reads at the end of a
// user's road through the sheets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "decoder/stream_decoder.h"
#include "scene.h"
#include "test_printer.h"

namespace kelm::test {

struct PrintOptions {
    std::wstring_view documentName = L"test job";
    DWORD jobId = 0;
    const engine::Scene* scene = nullptr;  // drawn on the page; none: an empty page
};

struct PrintedJob {
    // The library and the recording were ready and the document started, printed and ended.
    bool printed = false;
    ::test::decoder::DecodedJob job;
    std::string header;  // the job-start texts, joined
};

// Prints one page on `printer` with the DEVMODE bytes `devmode` (the printer's own settings when
// empty) and decodes what the rendering library sent.
PrintedJob PrintOnePage(const TestPrinter& printer, std::span<const std::uint8_t> devmode,
                        const PrintOptions& options = {});

}  // namespace kelm::test
