// The size logic and copies of the driver's DEVMODE conversion entry point: a DEVMODE converted
// into a caller's form, into the 3.51 form, or room checked for the printer's default DEVMODE.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace kelm {

// The conversion modes a caller asks for (fMode).
namespace ConvertMode {
inline constexpr DWORD Convert = 1;        // into the form the destination's size fields give
inline constexpr DWORD Convert351 = 2;     // into the 3.51 form
inline constexpr DWORD DriverDefault = 4;  // the printer's default DEVMODE
}  // namespace ConvertMode

// Results of ConvertDevmodeCore.
enum class ConvertResult : int {
    Failed = 0,         // the last error says why
    Converted = 1,      // the destination holds the converted DEVMODE
    BuildDefaults = 2,  // DriverDefault with room enough, or a mode of no conversion: the caller goes on
};

// Converts `source` into the caller's buffer of `*size` bytes at `destination` (may be null, and
// may be the source's own buffer). Convert needs the destination's size fields filled in and
// within `*size`; it sets `*size` to the DEVMODE written. Convert351 and DriverDefault set
// `*size` to the bytes they need, also when the buffer is short. Failures set the last error:
// ERROR_INVALID_PARAMETER without a size or when nothing could be converted,
// ERROR_INSUFFICIENT_BUFFER when the buffer is short or missing. Other modes do nothing.
ConvertResult ConvertDevmodeCore(std::span<const std::uint8_t> source, std::uint8_t* destination, DWORD* size,
                                 DWORD mode);

}  // namespace kelm
