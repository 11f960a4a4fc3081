// The sample document: what the driver can print, laid out on pages of any size. Page 1 has
// running text in several faces and sizes, rotated text and a table; page 2, printed after a
// change of settings (the other orientation), a line chart of curves and dashes, a bar chart of
// hatch and pattern brushes and pictures under clip paths; page 3 fills by raster operations and
// images of every depth.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_device.h"
#include "scene.h"

namespace kelm::print {

inline constexpr int kSamplePages = 3;

// The scene of a page (1 to kSamplePages) for a printable area of width x height dots. The layout shrinks
// to fit small papers; it never grows.
test::engine::Scene SamplePage(int page, int width, int height);

// Whether the settings change (ResetDC) before the page.
constexpr bool ChangesSettingsBefore(int page) { return page == 2; }

// Prints the pages on a device whose document has started with `devmode`, each page's scene
// laid out for the device's printable area; the settings change to `devmode` turned to the other
// orientation where the document says. False with `fault` set at the first step that fails.
bool PrintSamplePages(test::engine::EngineDevice& device, HANDLE printer, const std::wstring& printerName,
                      const std::vector<std::uint8_t>& devmode, std::string& fault);

}  // namespace kelm::print
