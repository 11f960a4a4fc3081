// The page-request word keeps request bits and the latest argument; clearing the top requests
// reaches the snapshot copies. The scale ratio stays in range.
#include <doctest/doctest.h>
#include <windows.h>

#include <limits>
#include <vector>

#include "context_fixture.h"
#include "model/items/context_words.h"

namespace kelm::test {
namespace {

TEST_CASE("a request with an argument replaces the argument and adds its request bits") {
    PrinterContext context = MakeContext();
    PostPageRequest(context, 0x10000003);
    PostPageRequest(context, 0x20000005);
    CHECK(GetPageRequests(context) == 0x30000005);
    PostPageRequest(context, 0x00400000);  // no argument: the argument stays
    CHECK(GetPageRequests(context) == 0x30400005);
    PostPageRequest(context, 0);
    CHECK(GetPageRequests(context) == 0);
}

TEST_CASE("clearing requests of the top four bits clears them in the snapshot copies too") {
    PrinterContext context = MakeContext();
    PostPageRequest(context, 0x30010007);
    for (std::uint32_t copy : {0x30010000u, 0x10000001u, 0x00010000u}) {
        context.work.snapshots.emplace_back();
        context.work.snapshots.back().pageRequests = copy;
    }
    auto snapshotRequests = [&] {
        std::vector<std::uint32_t> words;
        for (const SettingsSnapshot& snapshot : context.work.snapshots)
            words.push_back(snapshot.pageRequests);
        return words;
    };
    ClearPageRequests(context, 0x00010000);
    CHECK(GetPageRequests(context) == 0x30000007);
    CHECK(snapshotRequests()[0] == 0x30010000);
    ClearPageRequests(context, 0x10000001);
    CHECK(GetPageRequests(context) == 0x20000006);
    CHECK(snapshotRequests() == std::vector<std::uint32_t>{0x20010000, 0, 0x00010000});
}

TEST_CASE("the settings-file result is kept") {
    PrinterContext context = MakeContext();
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    SetSettingsFileResult(context, ERROR_ACCESS_DENIED);
    CHECK(GetSettingsFileResult(context) == ERROR_ACCESS_DENIED);
}

TEST_CASE("the scale ratio truncates toward zero, stays in range and refuses a zero denominator") {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    CHECK(ScaleRatio(10200, 100, 9921) == 102);
    CHECK(ScaleRatio(-10200, 100, 9921) == -102);
    CHECK(ScaleRatio(10200, 100, 0) == -1);
    CHECK(ScaleRatio(kMax, 100, 1) == kMax);
    CHECK(ScaleRatio(kMin, 1, -1) == kMax);
    CHECK(ScaleRatio(kMin, 100, 1) == kMin);
}

}  // namespace
}  // namespace kelm::test
