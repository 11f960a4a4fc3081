// The paper, source and resolution coupling between the public DEVMODE and the private items,
// and the small selection queries that the settings files and derived items use.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/printer_context.h"
#include "settings/paper/option_actions.h"
#include "settings/paper/paper_geometry.h"
#include "settings/paper/resolution_coupling.h"

namespace kelm {

// kdmWmID when the stamp switch is on; else empty.
std::optional<std::uint32_t> GetSelectedStampIndex(const PrinterContext& context);

// The quality-list entry of kdmUserPrintMacro (its value id less 135) when kdmUseUserMacro is 1;
// else empty.
std::optional<std::int32_t> GetSelectedQualitySetIndex(const PrinterContext& context);

// Whether collation can be offered with the printer's installed options and current settings.
bool IsCollateAvailable(PrinterContext& context);

}  // namespace kelm
