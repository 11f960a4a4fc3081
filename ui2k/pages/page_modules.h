// The feature modules of the property sheets (presets, stamps, colour matching, custom sizes,
// designated pages, tray paper, font substitution, settings summary, job type) as the rows of the
// user-interface library's page-extension table. Each module adds its dialog half to the reactions
// that every library has without a window.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/page_extensions.h"

namespace kelm::ui {

// The rows' places: every library's table has this order.
namespace PageModule {
enum : std::size_t {
    Presets = 0,
    Stamps = 1,
    ColorMatching = 2,
    CustomSizes = 3,
    DesignatedPages = 4,
    TrayPaper = 5,
    FontSubstitution = 6,
    SettingsSummary = 7,
    Unused = 8,
    JobType = 9,
    Count = 10,
};
}

// The table that the user-interface library gives the settings engine.
std::span<const PageExtensionRow> GetPageModuleTable();

// The command callback of the modules that own no command: it handles none.
bool IgnorePageCommand(PrinterContext& context, std::uint16_t command, void* privateData);
// The event callback of the modules that own no event: it handles none.
bool IgnorePageEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

}  // namespace kelm::ui
