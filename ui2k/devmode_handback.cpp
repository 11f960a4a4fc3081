#include "devmode_handback.h"

#include "driver_interface.h"
#include "model/devmode/devmode_layout.h"
#include "model/lists/feature_switches.h"
#include "settings/common_settings/common_settings.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm::ui {

bool HandBackDevmode(PrinterContext& context, const DocumentCall& call) {
    if ((call.mode & (DocumentMode::Update | DocumentMode::Copy)) == 0)
        return true;
    if ((call.mode & DocumentMode::Copy) != 0 && IsJobControlFeatureOn())
        BuildCommonSettingsCaps(context);
    const std::span<const std::uint8_t> contextDevmode = GetCurrentDevmode(context).first(GetDevmodeSize());
    CopyDevmodeOut(contextDevmode, call.input, call.output);
    return true;
}

}  // namespace kelm::ui
