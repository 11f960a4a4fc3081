// The DEVMODEs that callers of the library pass, as spans of their bytes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm::ui {

// How the document properties without a sheet and the job check take a caller's DEVMODE in (the
// document properties add the caller's fMode). Named here, before the spooler's header can turn
// DocumentProperties into a macro.
inline constexpr std::uint32_t kMergeTakeInFlags =
    TakeInFlag::WithoutSheet | TakeInFlag::DocumentProperties | TakeInFlag::Modify;
inline constexpr std::uint32_t kJobTakeInFlags = TakeInFlag::JobCheck | TakeInFlag::Modify;

// The bytes a caller's DEVMODE claims by its size fields, dmSize + dmDriverExtra (read as bytes:
// a caller's DEVMODE need not be aligned); empty for null.
std::span<const std::uint8_t> CallerDevmode(const DEVMODEW* devmode);

// A caller's output DEVMODE: the size of the driver's whole DEVMODE, which is what the driver
// answers a size query with; empty for null.
std::span<std::uint8_t> CallerOutputDevmode(DEVMODEW* devmode);

}  // namespace kelm::ui
