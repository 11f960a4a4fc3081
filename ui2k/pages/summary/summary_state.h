// What each settings summary on screen was built from, so that a repaint with the same settings
// keeps the text it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kelm::ui {

struct SummaryBuilt {
    HWND window = nullptr;               // the text control that shows it
    std::vector<std::uint8_t> settings;  // the settings bytes the text was built from
};

struct SummaryState {
    std::vector<SummaryBuilt> shown;  // one per summary control on screen
};

}  // namespace kelm::ui
