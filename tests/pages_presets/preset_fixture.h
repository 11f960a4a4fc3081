// A test printer whose preset list the test writes itself: each preset a settings file in the
// printer's folder with its own scale, listed under its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page_harness.h"

namespace kelm::test {

struct PresetSpec {
    std::wstring name;
    std::uint32_t scale;  // kdmScaleH, a preset value
};

// The list's keys of preset `index` in the printer's section of the settings ini.
std::wstring PresetListKey(PrinterContext& context, int index, std::wstring_view part = L"");
// The key of a settings file's printer section.
std::wstring PresetFileKey(PrinterContext& context, const std::wstring& path, const wchar_t* key);
// Replaces the list with these presets, saved into files named after them; gives the files.
std::vector<std::wstring> WritePresets(PageHarness& harness, const std::vector<PresetSpec>& presets);
// The language library's text of message `id`.
std::wstring MessageText(PrinterContext& context, std::uint32_t id);
// Selects the row of an icon list as a click does.
void SelectListRow(HWND dialog, std::uint16_t listId, int row);
// Types `text` into an edit and leaves it, as the user does.
void TypeAndLeave(HWND dialog, std::uint16_t editId, const std::wstring& text);

}  // namespace kelm::test
