// The sample document: what the driver can print, laid out on pages of any size. Page 1 has
// filled rectangles in colours and with raster operations, a photo-like 24-bit image, an 8-bit
// palette image, a 1-bit image and stretched and mirrored images; page 2, printed after a change
// of settings (the other orientation), has 4-, 16- and 32-bit images, images combined with fills
// by raster operations, a masked copy and clipped drawing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_device.h"
#include "scene.h"

namespace kelm::print {

inline constexpr int kSamplePages = 2;

// The scene of a page (1 or 2) for a printable area of width x height dots. The layout shrinks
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
