// Setting statuses: the identifiers that are never served, record versions newer than the
// driver's, refused sets, and the consequences of a done one.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "status_fixture.h"

namespace kelm::test {
namespace {

constexpr DWORD kNewerRecordVersion = 5;
constexpr DWORD kUnknownPaperSource = 9999;
constexpr BYTE kPoison = 0xEE;

std::vector<BYTE> CurrentDevmode(const StatusFixture& fixture) {
    const LONG size = Interface().getDevmode(fixture.context(), KELM_DEVMODE_CURRENT, nullptr);
    if (size <= 0)
        return {};
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    Interface().getDevmode(fixture.context(), KELM_DEVMODE_CURRENT,
                           reinterpret_cast<DEVMODEW*>(bytes.data()));
    return bytes;
}

TEST_CASE("Statuses that no level serves are refused with error 2 on both sides") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    // Never in any level, and outside both ranges.
    for (const DWORD id : {37u, 44u, 52u, 0u, 270u, 600u}) {
        CAPTURE(id);
        KELM_STATUS_VALUE record = ValueRecord(0);
        ChangedBitmap changed;
        changed.fill(kPoison);
        CHECK(fixture.Set(id, &record, changed.data()) == KELM_FAILED);
        CHECK(fixture.LastError() == KELM_ERROR_NOT_SUPPORTED);
        CHECK(std::all_of(changed.begin(), changed.end(), [](BYTE byte) { return byte == 0; }));
        CHECK(fixture.Get(id, &record) == KELM_FAILED);
        CHECK(fixture.LastError() == KELM_ERROR_NOT_SUPPORTED);
    }
}

TEST_CASE("A record newer than the driver's only asks for the version in mode 2, and is applied in mode 0") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    REQUIRE(fixture.GetValue(KELM_STATUS_ORIENTATION).value == DMORIENT_PORTRAIT);
    KELM_STATUS_VALUE landscape = ValueRecord(DMORIENT_LANDSCAPE, 0, kNewerRecordVersion);

    CHECK(fixture.Set(KELM_STATUS_ORIENTATION, &landscape, nullptr, KELM_SET_VERSION_ONLY) == 1);
    CHECK(fixture.GetValue(KELM_STATUS_ORIENTATION).value == DMORIENT_PORTRAIT);

    CHECK(fixture.Set(KELM_STATUS_ORIENTATION, &landscape, nullptr, KELM_SET_APPLY) == 1);
    CHECK(fixture.GetValue(KELM_STATUS_ORIENTATION).value == DMORIENT_LANDSCAPE);

    KELM_STATUS_VALUE portrait = ValueRecord(DMORIENT_PORTRAIT);
    CHECK(fixture.Set(KELM_STATUS_ORIENTATION, &portrait) == 0);
    CHECK(fixture.GetValue(KELM_STATUS_ORIENTATION).value == DMORIENT_PORTRAIT);
}

TEST_CASE("A refused set leaves the DEVMODE as it was and a zero-filled bitmap") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    const std::vector<BYTE> before = CurrentDevmode(fixture);
    REQUIRE_FALSE(before.empty());

    struct Refusal {
        DWORD id;
        KELM_STATUS_VALUE record;
        LONG error;
    };
    const Refusal refusals[] = {
        {KELM_STATUS_PAPER_SOURCE, ValueRecord(kUnknownPaperSource), KELM_ERROR_REFUSED},
        {KELM_STATUS_ORIENTATION, ValueRecord(0), KELM_ERROR_REFUSED},
    };
    for (const Refusal& refusal : refusals) {
        CAPTURE(refusal.id);
        KELM_STATUS_VALUE record = refusal.record;
        ChangedBitmap changed;
        changed.fill(kPoison);
        CHECK(fixture.Set(refusal.id, &record, changed.data()) == KELM_FAILED);
        CHECK(fixture.LastError() == refusal.error);
        CHECK(std::all_of(changed.begin(), changed.end(), [](BYTE byte) { return byte == 0; }));
        CHECK(CurrentDevmode(fixture) == before);
    }
    CHECK(fixture.Set(KELM_STATUS_PAPER_SOURCE, nullptr) == KELM_FAILED);
    CHECK(fixture.LastError() == KELM_ERROR_NO_RECORD);
}

TEST_CASE("A status without a set handler is refused with error 100") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    for (const DWORD id : {36u, 258u, 261u}) {
        CAPTURE(id);
        KELM_STATUS_VALUE record = ValueRecord(0);
        CHECK(fixture.Set(id, &record) == KELM_FAILED);
        CHECK(fixture.LastError() == KELM_ERROR_FAILED);
    }
}

TEST_CASE("A set with a bitmap and one without leave the same settings") {
    const StatusFixture withBitmap;
    const StatusFixture withoutBitmap;
    REQUIRE(withBitmap.ready());
    REQUIRE(withoutBitmap.ready());
    KELM_STATUS_VALUE landscape = ValueRecord(DMORIENT_LANDSCAPE);
    ChangedBitmap changed;
    changed.fill(kPoison);
    REQUIRE(withBitmap.Set(KELM_STATUS_ORIENTATION, &landscape, changed.data()) == 0);
    REQUIRE(withoutBitmap.Set(KELM_STATUS_ORIENTATION, &landscape) == 0);
    const std::vector<BYTE> marked = CurrentDevmode(withBitmap);
    const std::vector<BYTE> unmarked = CurrentDevmode(withoutBitmap);
    REQUIRE(marked.size() == unmarked.size());
    // The device names differ with the printers; the settings behind them do not.
    constexpr std::size_t kSettingsStart = offsetof(DEVMODEW, dmSpecVersion);
    CHECK(std::equal(marked.begin() + kSettingsStart, marked.end(), unmarked.begin() + kSettingsStart));
    CHECK_FALSE(HasBit(changed, KELM_STATUS_ORIENTATION));
}

TEST_CASE("Setting scaling with its switch off writes only the switch") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    constexpr DWORD kZoom = 1;
    constexpr DWORD kIndependent = 3;
    KELM_STATUS_VALUE zoom = ValueRecord(kZoom, 1, 1, 150);
    const LONG zoomed = fixture.Set(KELM_STATUS_SCALE, &zoom);
    REQUIRE(zoomed == 0);
    const KELM_STATUS_VALUE before = fixture.GetValue(KELM_STATUS_SCALE);
    REQUIRE(before.enabled != 0);

    KELM_STATUS_VALUE off = ValueRecord(kIndependent, 0, 1, 70, 80);
    CHECK(fixture.Set(KELM_STATUS_SCALE, &off) == 0);
    const KELM_STATUS_VALUE after = fixture.GetValue(KELM_STATUS_SCALE);
    CHECK(after.enabled == 0);
    CHECK(after.value == before.value);
    CHECK(after.value2 == before.value2);
    CHECK(after.value3 == before.value3);
}

}  // namespace
}  // namespace kelm::test
