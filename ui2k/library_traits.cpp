// What the core reads of the user-interface library: the core's own behaviour throughout.
//
// The page-extension rows come with the library's feature modules; until those exist the table
// is empty. Page-extension hook items are computed as in every library. Description actions on
// wdmBuiltInFunc run the built-in function that their value names.
#include "kelm/library_traits.h"

#include "settings/extensions/page_items.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static constexpr LibraryTraits traits{
        .pageExtensions = {},
        .pageExtensionItems = EvaluatePageDerivedItem,
        .actionsRunBuiltInFunctions = true,
        .showsMessages = true,
    };
    return traits;
}

}  // namespace kelm
