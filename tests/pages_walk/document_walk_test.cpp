// The random walk over the document sheet and its dialogs.
#include <doctest/doctest.h>

#include "kelm/model.h"
#include "page_walk.h"

namespace kelm::test {
namespace {

constexpr unsigned kSeed = 11;

TEST_CASE("a random walk over the document sheet and its dialogs neither crashes nor hangs nor leaks") {
    // The walk reached the dialogs, not only the pages.
    CHECK(WalkSheetTwice(PageKind::DocumentSheet, kSeed) > 0);
}

}  // namespace
}  // namespace kelm::test
