#include "devmode_handback.h"

#include "driver_interface.h"
#include "model/devmode/devmode_layout.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm::ui {

bool HandBackDevmode(PrinterContext& context, const DocumentCall& call) {
    if ((call.mode & (DocumentMode::Update | DocumentMode::Copy)) == 0)
        return true;
    const std::span<const std::uint8_t> contextDevmode = GetCurrentDevmode(context).first(GetDevmodeSize());
    CopyDevmodeOut(contextDevmode, call.input, call.output);
    return true;
}

}  // namespace kelm::ui
