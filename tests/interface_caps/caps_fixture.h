// A printer set up as the spooler sets one up, shared by the capability tests of a program, and
// the calls they make on it through the interface library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface_library.h"
#include "kelmapi.h"
#include "test_printer.h"

namespace kelm::test {

// The printer of this program with its hard disk installed, added on first use; its name in
// 8-bit text.
const TestPrinter& CapsPrinter();
const std::string& CapsPrinterName();

// A capability as a plain number (the aggregate's ids aside, answers fit 32 bits).
inline LONG Caps(HKELMDRV context, DWORD id, void* buffer = nullptr) {
    return static_cast<LONG>(Interface().getCaps(context, id, buffer));
}

// A value list asked twice, as a caller asks: its count first, then into a buffer of that size.
std::vector<DWORD> ValueList(HKELMDRV context, DWORD id);
// A name list of `width`-byte texts, asked the same way.
std::vector<std::string> NameList(HKELMDRV context, DWORD id, std::size_t width);

}  // namespace kelm::test
