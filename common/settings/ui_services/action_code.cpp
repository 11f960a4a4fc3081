#include "settings/ui_services/action_code.h"

#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "settings/paper/fit_scale.h"

namespace kelm {

void RunActionCode(PrinterContext* context, std::uint16_t code) {
    if (!context)
        return;
    switch (code) {
        case ActionCode::UpdateFitScale:
            UpdateFitScale(*context, FitScaleReason::PaperChanged);
            break;
        case ActionCode::MarkPresetSave:
            PostPageRequest(*context, kPresetSaveRequest);
            break;
        default:
            DispatchPageCommand(*context, code);
            break;
    }
}

}  // namespace kelm
