// What the core reads of the user-interface library: the core's own behaviour throughout.
//
// The page-extension rows are the windowless table that every library carries, until the sheets
// add their dialog halves. Page-extension hook items are computed as in every library.
// Description actions on wdmBuiltInFunc run the built-in function that their value names.
#include "kelm/library_traits.h"

#include "settings/extensions/extension_table.h"
#include "settings/extensions/page_items.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static const LibraryTraits traits{
        .pageExtensions = GetWindowlessPageExtensionTable(),
        .pageExtensionItems = EvaluatePageDerivedItem,
        .actionsRunBuiltInFunctions = true,
        .showsMessages = true,
    };
    return traits;
}

}  // namespace kelm
