/*
 * Broadcasts the device-settings query with its answer preset to 1, which stands when no module
 * replies.
 */
#include "settings/extensions/extension_events.h"

#include "model/extensions/page_extension_dispatch.h"

namespace kelm {

std::uint32_t AskModulesEnsureDeviceSettings(PrinterContext& context) {
    AnswerWord answer{.answer = 1};
    BroadcastPageEvent(context, ExtensionEvent::EnsureDeviceSettings, &answer);
    return answer.answer;
}

}  // namespace kelm
