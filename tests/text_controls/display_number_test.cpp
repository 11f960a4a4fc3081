// The numbers that users type into the numeric edits, read without a window.
#include <doctest/doctest.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/display_numbers.h"

namespace kelm::ui {
namespace {

struct ParseCase {
    std::wstring_view text;
    std::uint32_t scale;
    std::optional<std::int32_t> expected;
};

constexpr ParseCase kParseCases[] = {
    {L"12.3", 10, 123},
    {L".5", 10, 5},  // a number may start at its point
    {L"-.5", 10, -5},
    {L"1.25", 100, 125},
    {L"12.349", 100, 1234},  // decimals past the scale are dropped, not rounded
    {L"1.", 100, 100},       // decimals not typed count as zeros
    {L"7", 1000, 7000},
    {L"-3", 0, -3},
    {L"-3", 1, -3},
    {L".5", 0, 0},
    {L"1,5", 10, 10},         // only the full stop is a decimal point
    {L"  25.4 mm", 10, 254},  // blanks before, unit after
    {L"", 10, 0},
    {L"   ", 100, 0},
    {L"mm", 10, 0},
    {L"-", 10, 0},
    {L"2147483647", 0, 2147483647},
    {L"2147483648", 0, std::nullopt},  // past 32 bits: refused, not wrapped
    {L"214748365", 10, std::nullopt},  // fits as typed, not in tenths
    {L"99999999999999999999", 100, std::nullopt},
};

TEST_CASE("a typed number is read in units of its scale") {
    for (const ParseCase& entry : kParseCases) {
        CAPTURE(std::string(entry.text.begin(), entry.text.end()));
        CAPTURE(entry.scale);
        CHECK(ParseDisplayNumber(entry.text, entry.scale) == entry.expected);
    }
}

}  // namespace
}  // namespace kelm::ui
