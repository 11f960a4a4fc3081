// The list of the user quality sets on the print-quality page: its switch, its rows with each
// set's picture and name, and the button that edits and saves the chosen set.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

inline constexpr std::size_t kUserQualitySets = 8;
inline constexpr std::size_t kUserSetNameChars = 33;  // wdmUserSetName

// The colour module's private data: the names of the sets as the list shows them, read when the
// list is filled or a set is saved, so that drawing a row reads no file.
struct UserQualityNames {
    std::array<std::array<wchar_t, kUserSetNameChars>, kUserQualitySets> names;
};

// A message for the print-quality page's switch, list or button; nothing when the message is not
// the list's.
std::optional<std::intptr_t> HandleUserQualityMessage(PrinterContext& context, PageState& page,
                                                      ControlState& control, UINT message, WPARAM wParam,
                                                      LPARAM lParam, UserQualityNames& names);

// The quality-mode combo of the user-quality dialog lists the sets by their names; 1 once filled.
std::intptr_t FillQualityModeCombo(PrinterContext& context, PageState& page, ControlState& control,
                                   UserQualityNames& names);

}  // namespace kelm::ui
