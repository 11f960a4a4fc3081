// Settings that follow from others: the balance macro of a resolution and the default text of the
// OTHER setting.
#pragma once

#include <cstdint>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// Balance macros of kdmBalanceMacro.
namespace BalanceMacro {
enum : std::uint32_t {
    Standard = 17,  // 200, 300, 400 and 600 dpi
    Fine = 18,      // every other resolution
};
}  // namespace BalanceMacro

// Sets kdmBalanceMacro for a resolution in dpi, unless a user macro is chosen (kdmUseUserMacro).
void SelectBalanceMacroForResolution(PrinterContext& context, std::uint32_t resolution);

// The default text of kdmOther for a driver type (kdmDriverType): the domestic type has its own.
const char* GetDefaultOtherText(std::uint32_t driverType);

// Writes the default text of the context's driver type to kdmOther.
void SetDefaultOtherInfo(PrinterContext& context);

}  // namespace kelm
