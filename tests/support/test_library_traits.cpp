#include "test_library_traits.h"

namespace kelm {
namespace {

constexpr LibraryTraits kEmptyTraits{};
const LibraryTraits* currentTraits = &kEmptyTraits;

}  // namespace

const LibraryTraits& GetLibraryTraits() { return *currentTraits; }

namespace test {

ScopedLibraryTraits::ScopedLibraryTraits(const LibraryTraits& traits) : previous_(currentTraits) {
    currentTraits = &traits;
}

ScopedLibraryTraits::~ScopedLibraryTraits() { currentTraits = previous_; }

}  // namespace test
}  // namespace kelm
