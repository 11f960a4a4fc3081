// The font-substitution row's one answer without a window: the device-font list may change the
// substitutes only on the printer's own property sheet, and never in the user's font dialog.
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"

namespace kelm {
namespace {

constexpr std::uint16_t kDeviceFontList = 2384;
constexpr std::uint8_t kCalledFromApplication = 0;  // kdmCallSrc

}  // namespace

bool FontSubstitutionOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    if (event != ExtensionEvent::ControlStateQuery)
        return false;
    auto& query = *static_cast<ControlStateQuery*>(argument);
    if (query.control == nullptr || query.control->controlId != kDeviceFontList)
        return false;
    const bool inUserFontDialog =
        query.page != nullptr && query.page->dialogId == Dialog::KLX_IDD_DIALOG_USER_TTF;
    if (GetCallSource(context) == kCalledFromApplication || inUserFontDialog)
        query.claimed = 1;
    return true;
}

}  // namespace kelm
