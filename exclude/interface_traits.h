// The library traits of the interface library, which its export of GetLibraryTraits answers and
// which tests of its code put in place.
#pragma once

#include "kelm/library_traits.h"

namespace kelm {

const LibraryTraits& InterfaceLibraryTraits();

}  // namespace kelm
