/*
 * Reads typed text into a whole number of 1/scale units, gathering the digits in 64 bits so that a
 * result too large for 32 bits is noticed before it is narrowed.
 */
#include "controls/display_numbers.h"

#include <limits>

namespace kelm::ui {
namespace {

constexpr std::uint32_t kDecimalBase = 10;
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

unsigned DecimalsOf(std::uint32_t scale) {
    unsigned decimals = 0;
    for (; scale > 1; scale /= kDecimalBase)
        ++decimals;
    return decimals;
}

bool IsDigit(wchar_t character) { return character >= L'0' && character <= L'9'; }

}  // namespace

std::optional<std::int32_t> ParseDisplayNumber(std::wstring_view text, std::uint32_t scale) {
    const unsigned decimals = DecimalsOf(scale);
    bool negative = false;
    std::size_t at = 0;
    while (at < text.size() && !IsDigit(text[at]) &&
           !(text[at] == L'.' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
        if (text[at] == L'-')
            negative = true;
        ++at;
    }
    if (at == text.size())
        return 0;
    std::int64_t number = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        number = number * kDecimalBase + (text[at] - L'0');
        // Checking after each digit keeps a long row of digits from overflowing the 64-bit number
        // as well.
        if (number > kLargest)
            return std::nullopt;
    }
    unsigned typed = 0;
    if (at < text.size() && text[at] == L'.') {
        for (++at; at < text.size() && IsDigit(text[at]) && typed < decimals; ++at, ++typed)
            number = number * kDecimalBase + (text[at] - L'0');
    }
    // Missing decimals become zeros: "1.5" at scale 100 gathers 15 with one decimal typed, then
    // grows to 150.
    for (; typed < decimals; ++typed)
        number *= kDecimalBase;
    // The sign is applied after this test, so the lowest result is -2147483647.
    if (number > kLargest)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -number : number);
}

}  // namespace kelm::ui
