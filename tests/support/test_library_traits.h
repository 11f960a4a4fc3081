// The library traits of a test program. They are empty (no page extensions, no derived-item
// hooks, wdmBuiltInFunc actions set the item) unless a test puts its own in place for a scope.
#pragma once

#include "kelm/library_traits.h"

namespace kelm::test {

class ScopedLibraryTraits {
public:
    explicit ScopedLibraryTraits(const LibraryTraits& traits);
    ~ScopedLibraryTraits();
    ScopedLibraryTraits(const ScopedLibraryTraits&) = delete;
    ScopedLibraryTraits& operator=(const ScopedLibraryTraits&) = delete;

private:
    const LibraryTraits* previous_;
};

}  // namespace kelm::test
