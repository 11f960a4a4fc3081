// DEVMODEs of a printer on this build's driver, as an application gets and merges them, and the
// driver's own settings in their private part.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "print_options.h"

namespace kelm::print {

// DocumentPropertiesW of the printer into a new buffer: its default DEVMODE without `input`,
// else `input` merged by the driver. Empty when the driver refuses.
std::vector<std::uint8_t> DocumentPropertiesOf(HANDLE printer, const std::wstring& printerName,
                                               std::vector<std::uint8_t>* input);

struct ItemSetting {
    ItemId item;
    std::uint32_t value;
};

// Sets items of the driver's own part of the DEVMODE, as a context that took the DEVMODE in sets
// them; the context's DEVMODE then replaces it. False when no context takes the DEVMODE.
bool SetDriverItems(HANDLE printer, std::vector<std::uint8_t>& devmode,
                    std::span<const ItemSetting> settings);

// An item's value in the DEVMODE as a context that takes it in reads it; none when no context
// takes it.
std::optional<std::uint32_t> DriverItemOf(HANDLE printer, std::span<const std::uint8_t> devmode, ItemId item);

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
