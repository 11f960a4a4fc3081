// The DEVMODEs that callers of the library pass, as spans of their bytes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace kelm::ui {

// The bytes a caller's DEVMODE claims by its size fields, dmSize + dmDriverExtra (read as bytes:
// a caller's DEVMODE need not be aligned); empty for null.
std::span<const std::uint8_t> CallerDevmode(const DEVMODEW* devmode);

// A caller's output DEVMODE: the size of the driver's whole DEVMODE, which is what the driver
// answers a size query with; empty for null.
std::span<std::uint8_t> CallerOutputDevmode(DEVMODEW* devmode);

}  // namespace kelm::ui
