// The time code of a package and the base-36 arithmetic of its file names.
#include <doctest/doctest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "settings/packages/settings_packages.h"

namespace kelm::test {
namespace {

std::wstring Text(const Base36Code& code) { return code.data(); }

Base36Code Code(const wchar_t* digits) {
    Base36Code code{};
    std::wcsncpy(code.data(), digits, code.size() - 1);
    return code;
}

TEST_CASE("the time code counts seconds on a calendar of 31-day months and wraps in 32 bits") {
    struct Case {
        SYSTEMTIME time;
        std::uint32_t seconds;
        const wchar_t* code;
    };
    const Case cases[] = {
        {{2004, 5, 1, 17, 12, 34, 56, 0}, 1104928496u, L"I9UGA8"},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 0u, L"000000"},
        {{1970, 1, 4, 1, 0, 0, 35, 0}, 35u, L"00000Z"},
        // 31 December as day 31 of month 12: one second short of the next year.
        {{1970, 12, 4, 31, 23, 59, 59, 0}, 12u * 31 * 86400 - 1, L"0J4VZZ"},
        // Before 1970 the count wraps; the code takes the value modulo 36^6.
        {{1969, 12, 0, 31, 23, 59, 59, 0}, 0xFFFFFFFFu, L"Z141Z3"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.seconds);
        CHECK(PackageTimeCode(c.time) == c.seconds);
        CHECK(Text(EncodeBase36Code(c.seconds)) == c.code);
    }
    CHECK(Text(EncodeBase36Code(2176782336u)) == L"000000");  // 36^6
    CHECK(Text(EncodeBase36Code(2176782335u)) == L"ZZZZZZ");
}

TEST_CASE("a code counts up from its last digit, carrying") {
    struct Case {
        const wchar_t* lower;
        const wchar_t* upper;
    };
    const Case cases[] = {
        {L"I9UGA8", L"I9UGA9"}, {L"I9UGA9", L"I9UGAA"}, {L"I9UGAZ", L"I9UGB0"},
        {L"0ZZZZZ", L"100000"}, {L"000009", L"00000A"}, {L"ZZZZZZ", L"000000"},  // the carry is dropped
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.lower));
        Base36Code up = Code(c.lower);
        IncrementBase36Code(up);
        CHECK(Text(up) == c.upper);
    }
}

}  // namespace
}  // namespace kelm::test
