// The random walk over the device sheet and its dialogs.
#include <doctest/doctest.h>

#include "kelm/model.h"
#include "page_walk.h"

namespace kelm::test {
namespace {

constexpr unsigned kSeed = 12;

TEST_CASE("a random walk over the device sheet and its dialogs neither crashes nor hangs nor leaks") {
    WalkSheetTwice(PageKind::DeviceSheet, kSeed);
}

}  // namespace
}  // namespace kelm::test
