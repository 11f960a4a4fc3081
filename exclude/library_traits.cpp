// What the core reads of the interface library for other programs.
//
// The page-extension rows and the derived-item hooks come with the library's feature modules;
// until those exist the table is empty and derived items are unknown to conditions. Description
// actions on wdmBuiltInFunc set the item like any other.
#include "kelm/library_traits.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() {
    static constexpr LibraryTraits traits{};
    return traits;
}

}  // namespace kelm
