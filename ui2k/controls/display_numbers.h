// Numbers as a user types them into the edits of the pages: no Windows here, so that the parser
// also builds natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelm::ui {

// The number a user typed, in units of 1/scale (scale 10 keeps one decimal, 100 two; 0 and 1
// none). Characters before the first digit or point are skipped, a minus sign among them makes
// the number negative, decimals past the scale are dropped without rounding, and ".5" is a half.
// A text without digits is 0. Nothing for a number too large for 32 bits.
std::optional<std::int32_t> ParseDisplayNumber(std::wstring_view text, std::uint32_t scale);

}  // namespace kelm::ui
