// How many GDI objects the process holds, for the checks that a piece of work leaves none behind.
#pragma once

#include <cstddef>

namespace kelm::test {

// The GDI objects of the process. Wine answers GetGuiResources with 0; there the live entries of
// its handle table are counted instead, by the table index alone (a handle whose high word is 0
// names whatever object lives at that index).
std::size_t CountGdiObjects();

}  // namespace kelm::test
