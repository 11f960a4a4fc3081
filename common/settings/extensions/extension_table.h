// The page-extension table of the feature modules that need no window: the reactions of the
// presets, stamps, colour profiles, custom sizes, designated pages, tray paper, font
// substitution, settings summary and job type to commands and events. The rendering and
// interface libraries carry it as it is.
#pragma once

#include <span>

#include "kelm/page_extensions.h"

namespace kelm {

// Ten rows in the order every library's table has: presets, stamps, colour matching, custom
// sizes, designated pages, tray paper, font substitution, settings summary, an empty row, job
// type.
std::span<const PageExtensionRow> GetWindowlessPageExtensionTable();

}  // namespace kelm
