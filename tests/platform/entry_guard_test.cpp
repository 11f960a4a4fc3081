// The export guard: what may not leave a library becomes the export's failure value.
#include <doctest/doctest.h>

#include <cstddef>
#include <new>
#include <vector>

#include "platform/entry_guard.h"

using kelm::Guarded;

namespace {

// A reservation of a count no vector can hold, as a count from the engine can be on a 32-bit
// address space.
void ReserveBeyondReach() {
    std::vector<std::size_t> values;
    values.reserve(values.max_size() + 1);
}

}  // namespace

TEST_CASE("The guard turns running out of memory and a count beyond reach into the failure value") {
    CHECK(Guarded(-1, [] { return 5; }) == 5);
    CHECK(Guarded(-1, []() -> int { throw std::bad_alloc(); }) == -1);
    CHECK(Guarded(-1, [] {
              ReserveBeyondReach();
              return 5;
          }) == -1);

    int reached = 0;
    Guarded([&] {
        ++reached;
        ReserveBeyondReach();
        ++reached;
    });
    CHECK(reached == 1);
    Guarded([&] { throw std::bad_alloc(); });
}
