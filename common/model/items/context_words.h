// The words of a context's work area that the settings engine and the pages share: the result
// of the last settings-file operation and the page-request word.
//
// Page-request word: the high bits are requests to the page code, the low 16 bits the argument
// of the latest request. The snapshots of the settings keep copies of it.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

namespace SettingsFileResult {
enum : std::uint32_t {
    Done = 0,
    HeaderRefused = 1,  // the file is for another model or version
    // any other value is a system error code
};
}

void SetSettingsFileResult(PrinterContext& context, std::uint32_t code);
std::uint32_t GetSettingsFileResult(const PrinterContext& context);

// Request 0 clears the whole word. A request with an argument (nonzero low 16 bits) replaces the
// argument; its request bits are added to those already posted.
void PostPageRequest(PrinterContext& context, std::uint32_t request);
std::uint32_t GetPageRequests(const PrinterContext& context);
// Clears bits of the word; bits of the top four also in the snapshot copies.
void ClearPageRequests(PrinterContext& context, std::uint32_t bits);

// numerator x factor / denominator, truncated toward zero and held to the 32-bit range; -1 when
// the denominator is 0.
std::int32_t ScaleRatio(std::int32_t numerator, std::int32_t factor, std::int32_t denominator);

}  // namespace kelm
