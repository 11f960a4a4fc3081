// DEVMODEs of a printer on this build's driver, as an application gets and merges them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "print_options.h"

namespace kelm::print {

// DocumentPropertiesW of the printer into a new buffer: its default DEVMODE without `input`,
// else `input` merged by the driver. Empty when the driver refuses.
std::vector<std::uint8_t> DocumentPropertiesOf(HANDLE printer, const std::wstring& printerName,
                                               std::vector<std::uint8_t>* input);

// The printer's default DEVMODE with the options' paper, orientation, duplex and copies, and
// raster mode when asked, merged by the driver as an application's DocumentProperties call
// merges it. Empty with `fault` set when the driver refuses or its merge changes the mode.
std::vector<std::uint8_t> OptionsDevmode(HANDLE printer, const std::wstring& printerName,
                                         const PrintOptions& options, std::string& fault);

// `devmode` with the other orientation, merged by the driver, for the page after a change of
// settings. Empty with `fault` set when the driver refuses.
std::vector<std::uint8_t> TurnedDevmode(HANDLE printer, const std::wstring& printerName,
                                        const std::vector<std::uint8_t>& devmode, std::string& fault);

}  // namespace kelm::print
