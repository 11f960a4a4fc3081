/*
 * Builds the colour module's table row from this library's command and message callbacks and the
 * core's event handler.
 */
#include "pages/colour/colour_matching.h"
#include "pages/colour/user_quality_list.h"
#include "settings/extensions/extension_modules.h"

namespace kelm::ui {

PageExtensionRow ColorMatchingRow() {
    // ColorMatchingOnDialogMessage casts its private data to UserQualityNames, so this size must
    // stay that of the same type.
    return {.privateDataSize = sizeof(UserQualityNames),
            .command = ColorMatchingOnCommand,
            .message = ColorMatchingOnDialogMessage,
            .event = kelm::ColorMatchingOnEvent};
}

}  // namespace kelm::ui
