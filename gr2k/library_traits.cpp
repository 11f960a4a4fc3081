// What the core reads of the rendering library.
//
// The page-extension rows come with the library's feature modules; until those exist the table
// is empty. Page-extension hook items are computed as in every library. Description actions on
// wdmBuiltInFunc set the item like any other.
#include "kelm/library_traits.h"

#include "model/derived/derived_items.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static constexpr LibraryTraits traits{.pageExtensions = {},
                                          .pageExtensionItems = EvaluatePageDerivedItem};
    return traits;
}

}  // namespace kelm
