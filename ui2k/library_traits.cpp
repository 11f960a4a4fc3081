// What the core reads of the user-interface library.
//
// The page-extension rows and the derived-item hooks come with the library's feature modules;
// until those exist the table is empty and derived items are unknown to conditions. Description
// actions on wdmBuiltInFunc run the built-in function that their value names.
#include "kelm/library_traits.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static constexpr LibraryTraits traits{
        .pageExtensions = {},
        .derivedItems = nullptr,
        .pageExtensionItems = nullptr,
        .actionsRunBuiltInFunctions = true,
    };
    return traits;
}

}  // namespace kelm
