// The options of the sample print: paper, orientation, duplex, copies and raster mode, as the
// command line gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelm::print {

struct PrintOptions {
    std::int16_t paperSize;    // the DEVMODE's dmPaperSize
    std::int16_t orientation;  // dmOrientation: 1 portrait, 2 landscape
    std::int16_t duplex;       // dmDuplex: 1 simplex, 2 long edge, 3 short edge
    std::int16_t copies;       // dmCopies
    bool raster;               // bands of pixels in place of the vector display list
    std::string paperName;     // the paper as it was asked for, for the report
};

// What the command line asks for, or the text of its first fault.
struct ParsedOptions {
    std::optional<PrintOptions> options;
    std::string fault;
};

// Reads "--paper A4|A3|A5|B5|Letter|Legal", "--orientation portrait|landscape",
// "--duplex none|long|short", "--copies N" (1 to 999) and "--raster"; names compare without
// regard to case. Unset options are A4, portrait, no duplex, one copy, vector mode.
ParsedOptions ParsePrintOptions(std::span<const std::string_view> arguments);

// The usage lines of the sample print.
std::string_view PrintUsage();

}  // namespace kelm::print
