/*
 * Builds the fixed table through which the property sheets' feature modules receive their
 * commands, messages and events. A row is found by its position alone, so the order of the
 * initialisers has to match the PageModule indices. The table is built on the first request and
 * handed out as a view of that one copy. Modules without a command or event of their own point at
 * two stubs that answer false, so such a call is reported as not handled.
 */
#include "pages/page_modules.h"

#include <array>

#include "pages/colour/colour_matching.h"
#include "pages/custom_sizes/custom_size_page.h"
#include "pages/designated/designated_module.h"
#include "pages/device_options/device_options_page.h"
#include "pages/fonts/font_substitution.h"
#include "pages/job_type/job_type_module.h"
#include "pages/presets/presets_module.h"
#include "pages/stamps/stamps_module.h"
#include "pages/summary/settings_summary.h"
#include "settings/extensions/extension_modules.h"

namespace kelm::ui {
namespace {

// One row a module; a module replaces its own row when it gains its dialog half.
std::array<PageExtensionRow, PageModule::Count> MakeRows() {
    // Adding or dropping a row shifts the modules after it: job type is found at index 9 only
    // while nine rows stand before it. The empty row keeps index 8 occupied for that reason.
    return {{
        // presets
        {.command = IgnorePageCommand, .message = PresetsOnDialogMessage, .event = PresetsOnEvent},

        // stamps
        {.command = IgnorePageCommand, .message = StampsOnDialogMessage, .event = StampsOnEvent},

        // colour matching
        ColorMatchingRow(),

        // custom sizes
        {.privateDataSize = sizeof(CustomSizePrivate),
         .command = CustomSizeOnCommand,
         .message = CustomSizeOnDialogMessage,
         .event = kelm::CustomSizeOnEvent},

        // designated pages
        {.command = ChapterOnCommand, .message = ChapterOnDialogMessage, .event = ChapterOnEvent},

        // tray paper
        {.command = IgnorePageCommand, .message = TrayPaperOnDialogMessage, .event = IgnorePageEvent},

        // font substitution
        {.command = IgnorePageCommand,
         .message = FontSubstitutionOnDialogMessage,
         .event = FontSubstitutionOnEvent},

        // settings summary
        {.command = IgnorePageCommand, .message = SummaryOnDialogMessage, .event = IgnorePageEvent},

        // unused
        {},

        // job type
        {.command = JobTypeOnCommand, .message = JobTypeOnDialogMessage, .event = JobTypeOnEvent},
    }};
}

}  // namespace

std::span<const PageExtensionRow> GetPageModuleTable() {
    // The array is static because the returned span only points into it and has to stay valid
    // after the call.
    static const std::array<PageExtensionRow, PageModule::Count> rows = MakeRows();
    return rows;
}

bool IgnorePageCommand(PrinterContext&, std::uint16_t, void*) { return false; }

bool IgnorePageEvent(PrinterContext&, std::uint32_t, void*, void*) { return false; }

}  // namespace kelm::ui
