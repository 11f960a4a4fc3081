#include "settings/resources/dialogs.h"

#include "kelm/library_traits.h"
#include "platform/environment.h"

namespace kelm {
namespace {

// The library's windows, unless the library has none or runs inside the spooler, where no user
// sees them and a modal window would stop the spooler's thread.
const LibraryDialogs* Dialogs() {
    const LibraryDialogs* dialogs = GetLibraryTraits().dialogs;
    return dialogs != nullptr && !IsRunningAsSpooler() ? dialogs : nullptr;
}

}  // namespace

HWND ShowProgressDialog(PrinterContext& context, HWND parent, std::uint32_t textId) {
    const LibraryDialogs* dialogs = Dialogs();
    return dialogs != nullptr && dialogs->showProgress != nullptr
               ? dialogs->showProgress(context, parent, textId)
               : nullptr;
}

void CloseProgressDialog(HWND window) {
    const LibraryDialogs* dialogs = GetLibraryTraits().dialogs;
    if (window != nullptr && dialogs != nullptr && dialogs->closeProgress != nullptr)
        dialogs->closeProgress(window);
}

int OpenSubDialog(PrinterContext& context, HWND parent, std::uint16_t dialogId, std::uint32_t mode) {
    const LibraryDialogs* dialogs = Dialogs();
    return dialogs != nullptr && dialogs->openSubDialog != nullptr
               ? dialogs->openSubDialog(context, parent, dialogId, mode)
               : 0;
}

}  // namespace kelm
