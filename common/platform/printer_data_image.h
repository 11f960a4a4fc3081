// The values of a printer's data key read with one enumeration, so that a whole area loads with
// one spooler call instead of one a value.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kelm/printer_context.h"

namespace kelm {

class PrinterDataImage {
public:
    // The values of the printer's data key; null when they cannot be enumerated. Within a
    // SpoolerReadScope the printer is enumerated once and the same image given again.
    static std::shared_ptr<const PrinterDataImage> Read(PrinterHandle printer);

    // Answers as GetPrinterDataW would: ERROR_SUCCESS with the value copied to the start of
    // `buffer` and its length in `read`, ERROR_MORE_DATA for a value longer than the buffer (nothing
    // copied), ERROR_FILE_NOT_FOUND for a name it lacks. Names compare without regard to case.
    DWORD Get(const wchar_t* name, std::span<std::byte> buffer, DWORD& read) const;

private:
    struct Entry {
        std::wstring folded;  // the name in lower case
        std::vector<std::byte> data;
    };
    std::vector<Entry> entries_;  // sorted by `folded`
};

// Reads a value the same way: from the image that the current SpoolerReadScope holds of the
// printer, else with one GetPrinterDataW.
DWORD ReadPrinterDataBytes(PrinterHandle printer, const wchar_t* name, std::span<std::byte> buffer,
                           DWORD& read);

}  // namespace kelm
