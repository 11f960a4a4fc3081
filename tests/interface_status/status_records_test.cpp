// Getting statuses: record versions, levels, identifiers without a handler, and the record size
// of every supported identifier.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "fenced_bytes.h"
#include "status_fixture.h"

namespace kelm::test {
namespace {

constexpr LONG kValueRecordSize = sizeof(KELM_STATUS_VALUE);

TEST_CASE("The output paper size answers its newest record for version 0 and refuses a version it lacks") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    struct Case {
        LONG requested;
        LONG answer;
        DWORD written;  // the version field afterwards, or 0 when it is left
    };
    const Case cases[] = {
        {0, kValueRecordSize, 2}, {1, kValueRecordSize, 1}, {2, kValueRecordSize, 2}, {3, KELM_FAILED, 0}};
    for (const Case& test : cases) {
        CAPTURE(test.requested);
        KELM_STATUS_VALUE record{};
        CHECK(fixture.Get(KELM_STATUS_OUTPUT_PAPER_SIZE, &record, test.requested) == test.answer);
        CHECK(record.version == test.written);
        if (test.answer == KELM_FAILED)
            CHECK(fixture.LastError() == KELM_ERROR_VERSION);
    }
}

TEST_CASE("Header and footer are not served below level 8, whatever version is asked") {
    constexpr DWORD kLevelBeforeHeaderFooter = 7;
    const StatusFixture fixture(kLevelBeforeHeaderFooter);
    REQUIRE(fixture.ready());
    for (const LONG version : {0, 1, 2}) {
        CAPTURE(version);
        KELM_HEADER_FOOTER_STATUS record{};
        CHECK(fixture.Get(KELM_STATUS_HEADER_FOOTER, &record, version) == KELM_FAILED);
        CHECK(record.version == 0);
    }
    // Below level 9 no error code is kept.
    CHECK(fixture.LastError() == KELM_FAILED);
}

TEST_CASE("A status above the current level but within the granted one is error 100 on both sides") {
    constexpr DWORD kLevelBeforeEmfSpool = 9;
    const StatusFixture fixture(kLevelBeforeEmfSpool);
    REQUIRE(fixture.ready());
    KELM_STATUS_VALUE record = ValueRecord(0);
    CHECK(fixture.Get(KELM_STATUS_EMF_SPOOL, &record) == KELM_FAILED);
    CHECK(fixture.LastError() == KELM_ERROR_FAILED);
    CHECK(fixture.Set(KELM_STATUS_EMF_SPOOL, &record) == KELM_FAILED);
    CHECK(fixture.LastError() == KELM_ERROR_FAILED);
}

TEST_CASE("A status without a get handler answers -1 and keeps the last error") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    for (const DWORD id : {36u, 258u, 259u, 260u, 261u}) {
        CAPTURE(id);
        KELM_STATUS_VALUE record{};
        constexpr DWORD kNeverServed = 37;
        REQUIRE(fixture.Get(kNeverServed, &record) == KELM_FAILED);
        CHECK(fixture.Get(id, &record) == KELM_FAILED);
        CHECK(fixture.LastError() == KELM_ERROR_NOT_SUPPORTED);
    }
}

TEST_CASE("Setting the paper source to a value its option does not list is refused with error 7") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    const KELM_STATUS_VALUE before = fixture.GetValue(KELM_STATUS_PAPER_SOURCE);
    constexpr DWORD kUnknownPaperSource = 9999;
    KELM_STATUS_VALUE record = ValueRecord(kUnknownPaperSource);
    CHECK(fixture.Set(KELM_STATUS_PAPER_SOURCE, &record) == KELM_FAILED);
    CHECK(fixture.LastError() == KELM_ERROR_REFUSED);
    CHECK(fixture.GetValue(KELM_STATUS_PAPER_SOURCE).value == before.value);
}

// The colour switch is offered only where a page carries it; this black-toner model lists
// monochrome alone.
TEST_CASE("The colour status takes the monochrome value its page offers and refuses colour") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    struct Case {
        DWORD value;
        LONG answer;
        LONG error;
    };
    const Case cases[] = {{DMCOLOR_MONOCHROME, 0, KELM_ERROR_NONE},
                          {DMCOLOR_COLOR, KELM_FAILED, KELM_ERROR_REFUSED}};
    for (const Case& test : cases) {
        CAPTURE(test.value);
        KELM_STATUS_VALUE record = ValueRecord(test.value);
        CHECK(fixture.Set(KELM_STATUS_COLOR, &record) == test.answer);
        CHECK(fixture.LastError() == test.error);
        CHECK(fixture.GetValue(KELM_STATUS_COLOR).value == DMCOLOR_MONOCHROME);
    }
}

// Toner save is offered on the quality page with the levels its option lists.
TEST_CASE("Toner save is set with a level the quality page offers, and switched off alone") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    constexpr INT_PTR kOnQualityPage = 1;
    REQUIRE(Interface().getCaps(fixture.context(), KELM_CAP_TONER_SAVE_PLACE, nullptr) == kOnQualityPage);
    const INT_PTR count = Interface().getCaps(fixture.context(), KELM_CAP_TONER_SAVE_LEVELS, nullptr);
    REQUIRE(count >= 2);
    std::vector<DWORD> levels(static_cast<std::size_t>(count));
    REQUIRE(Interface().getCaps(fixture.context(), KELM_CAP_TONER_SAVE_LEVELS, levels.data()) == count);

    KELM_STATUS_VALUE on = ValueRecord(levels.back(), 1);
    CHECK(fixture.Set(KELM_STATUS_TONER_SAVE, &on) == 0);
    KELM_STATUS_VALUE got = fixture.GetValue(KELM_STATUS_TONER_SAVE);
    CHECK(got.value == levels.back());
    CHECK(got.enabled == 1);

    constexpr DWORD kUnlistedLevel = 99;
    KELM_STATUS_VALUE unlisted = ValueRecord(kUnlistedLevel, 1);
    CHECK(fixture.Set(KELM_STATUS_TONER_SAVE, &unlisted) == KELM_FAILED);
    CHECK(fixture.LastError() == KELM_ERROR_REFUSED);
    CHECK(fixture.GetValue(KELM_STATUS_TONER_SAVE).value == levels.back());

    KELM_STATUS_VALUE off = ValueRecord(kUnlistedLevel, 0);
    CHECK(fixture.Set(KELM_STATUS_TONER_SAVE, &off) == 0);
    got = fixture.GetValue(KELM_STATUS_TONER_SAVE);
    CHECK(got.enabled == 0);
    CHECK(got.value == levels.back());
}

std::vector<DWORD> CapabilityList(const StatusFixture& fixture, DWORD id) {
    const INT_PTR count = Interface().getCaps(fixture.context(), id, nullptr);
    if (count <= 0)
        return {};
    std::vector<DWORD> values(static_cast<std::size_t>(count));
    Interface().getCaps(fixture.context(), id, values.data());
    return values;
}

// The quality page offers the print modes and renderings, so the interface lists and names them
// and sets one without a quality set.
TEST_CASE("The print and balance macros of the quality page are listed, named and set") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    const std::vector<DWORD> printMacros = CapabilityList(fixture, KELM_CAP_PRINT_MACROS);
    const std::vector<DWORD> balanceMacros = CapabilityList(fixture, KELM_CAP_BALANCE_MACROS);
    REQUIRE(printMacros.size() >= 2);
    REQUIRE_FALSE(balanceMacros.empty());
    std::vector<char> names(printMacros.size() * KELM_NAME_LONG);
    REQUIRE(Interface().getCaps(fixture.context(), KELM_CAP_PRINT_MACRO_NAMES, names.data()) ==
            static_cast<INT_PTR>(printMacros.size()));
    CHECK(names[0] != '\0');

    KELM_STATUS_VALUE record = ValueRecord(printMacros.back(), 0, 1, balanceMacros.front());
    CHECK(fixture.Set(KELM_STATUS_QUALITY_MACROS, &record) == 0);
    const KELM_STATUS_VALUE got = fixture.GetValue(KELM_STATUS_QUALITY_MACROS);
    CHECK(got.value == printMacros.back());
    CHECK(got.value2 == balanceMacros.front());
}

// The capability without which a colour-matching status has no record.
std::map<DWORD, DWORD> ColorMatchingCapabilities() {
    return {{KELM_STATUS_COLOR_MATCHING, KELM_CAP_COLOR_MATCHING},
            {KELM_STATUS_ICM_TYPE, KELM_CAP_ICM_TYPES},
            {KELM_STATUS_ICM_INTENT, KELM_CAP_ICM_INTENTS},
            {KELM_STATUS_PRINTER_SIDE, KELM_CAP_PRINTER_SIDE},
            {KELM_STATUS_COLOR_MATCHING_MODE, KELM_CAP_COLOR_MATCHING_MODES}};
}

LONG ExpectedSize(const StatusFixture& fixture, DWORD id) {
    switch (id) {
        case KELM_STATUS_SETTINGS_FILE:
            return sizeof(KELM_SETTINGS_FILE_STATUS);
        case KELM_STATUS_JOB_TYPE:
        case KELM_STATUS_USER_ID:
            return sizeof(KELM_JOB_TYPE_STATUS);
        case KELM_STATUS_WATERMARK_DEFINITION:
            return sizeof(KELM_WATERMARK_STATUS);
        case KELM_STATUS_HEADER_FOOTER:
            return sizeof(KELM_HEADER_FOOTER_STATUS);
        case KELM_STATUS_VERSION:
            return sizeof(KELM_VERSION_STATUS);
        case KELM_STATUS_RESERVED_36:
        case KELM_STATUS_USE_USER_MACRO:
        case KELM_STATUS_PRINT_MACRO:
        case KELM_STATUS_BALANCE_MACRO:
        case KELM_STATUS_USER_PRINT_MACRO:
            return KELM_FAILED;
        default:
            break;
    }
    const auto capabilities = ColorMatchingCapabilities();
    if (const auto found = capabilities.find(id); found != capabilities.end()) {
        const INT_PTR offered = Interface().getCaps(fixture.context(), found->second, nullptr);
        return offered != 0 && offered != KELM_FAILED ? kValueRecordSize : KELM_FAILED;
    }
    return kValueRecordSize;
}

TEST_CASE("Every supported status answers a get of its record's size and writes no further") {
    const StatusFixture fixture;
    REQUIRE(fixture.ready());
    std::array<BYTE, kWideBitmapBytes> supported{};
    REQUIRE(Interface().getCaps(fixture.context(), KELM_CAPS_STATUS_BITMAP, supported.data()) ==
            static_cast<INT_PTR>(kWideBitmapBytes));
    FencedBytes fence;
    int served = 0;
    for (DWORD id = 1; id <= kWideBitmapBytes * 8; ++id) {
        if (!HasBit(supported, id))
            continue;
        CAPTURE(id);
        const LONG expected = ExpectedSize(fixture, id);
        CHECK(fixture.Get(id, nullptr) == expected);
        if (expected == KELM_FAILED)
            continue;
        const std::span<std::uint8_t> record = fence.AtEnd(static_cast<std::size_t>(expected));
        std::fill(record.begin(), record.end(), std::uint8_t{0});
        if (id == KELM_STATUS_SETTINGS_FILE) {
            // A get reads the settings file that the record names; this one names none.
            CHECK(fixture.Get(id, record.data()) == KELM_FAILED);
            CHECK(fixture.LastError() == KELM_ERROR_PATH);
            continue;
        }
        CHECK(fixture.Get(id, record.data()) == expected);
        DWORD version = 0;
        std::memcpy(&version, record.data(), sizeof(version));
        CHECK(version >= 1);
        ++served;
    }
    constexpr int kFewestServed = 40;
    CHECK(served > kFewestServed);
}

}  // namespace
}  // namespace kelm::test
