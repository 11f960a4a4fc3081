// The core asks the library for its traits; the interface library's are in interface_traits.cpp.
#include "interface_traits.h"

namespace kelm {

const LibraryTraits& GetLibraryTraits() { return InterfaceLibraryTraits(); }

}  // namespace kelm
