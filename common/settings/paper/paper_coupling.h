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

// The quality-list entry under which the current quality settings stand, after the eight sets.
inline constexpr std::int32_t kCurrentQualitySettingsEntry = 128;

// The quality-list entry that kdmUserPrintMacro selects when kdmUseUserMacro is 1: 0-7 for the
// eight sets, 128 for the current quality settings, which stand under an entry of their own.
// Empty otherwise, and for a value that names no entry.
std::optional<std::int32_t> GetSelectedQualitySetIndex(const PrinterContext& context);

// Whether collation can be offered with the printer's installed options and current settings.
bool IsCollateAvailable(PrinterContext& context);

}  // namespace kelm
