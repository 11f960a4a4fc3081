// The tray index of a paper source: the number n (0-31) that selects the per-tray items of the
// printer configuration (installed, landscape, paper, media and lock of tray n). The feature pages
// reach a tray's items through it.
#pragma once

#include <cstdint>

namespace kelm::ui {

// The index of the tray whose value id (IDS_SOURCE_TRAY1 2, ..., IDS_SOURCE_COVERFEEDER 823) is
// given; 0, the first tray, for a value id that names no tray.
std::uint32_t GetTrayIndex(std::uint32_t trayValueId);

}  // namespace kelm::ui
