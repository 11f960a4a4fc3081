// What the core reads of the user-interface library: the core's own behaviour throughout.
//
// The page-extension rows are the feature modules with their dialog halves. Page-extension hook
// items are computed as in every library.
// Description actions on wdmBuiltInFunc run the built-in function that their value names; as in
// every library, an action on a text item sets the string of the language library it names.
// The core's progress window and sub-dialogs are the library's own.
#include "kelm/library_traits.h"

#include "dialogs/message_boxes.h"
#include "dialogs/sub_dialogs.h"
#include "pages/page_modules.h"
#include "settings/extensions/page_items.h"
#include "settings/resources/dialogs.h"
#include "settings/resources/resource_libraries.h"
#include "settings/ui_services/action_code.h"

namespace kelm {
namespace {

void CloseProgressWindow(HWND window) { ui::CloseProgressDialog(window); }

// A dialog that could not open answers 0.
int OpenLibrarySubDialog(PrinterContext& context, HWND parent, std::uint16_t dialogId, std::uint32_t mode) {
    const INT_PTR result = ui::OpenSubDialog(context, mode, dialogId, parent);
    return result > 0 ? static_cast<int>(result) : 0;
}

constexpr LibraryDialogs kDialogs{
    .showProgress = ui::ShowProgressDialog,
    .closeProgress = CloseProgressWindow,
    .openSubDialog = OpenLibrarySubDialog,
};

}  // namespace

const LibraryTraits& GetLibraryTraits() {
    static const LibraryTraits traits{
        .pageExtensions = ui::GetPageModuleTable(),
        .pageExtensionItems = EvaluatePageDerivedItem,
        .builtInFunctions = RunActionCode,
        .actionTexts = LoadActionText,
        .showsMessages = true,
        .dialogs = &kDialogs,
    };
    return traits;
}

}  // namespace kelm
