// The family names of the printer's two resident font families, in the printer's Shift-JIS
// bytes. A text whose font carries one of them is printed in the printer's own font.
#pragma once

#include <string_view>

namespace kelm::rendering {

// Mincho, the two characters U+660E U+671D.
inline constexpr std::string_view kResidentMinchoFamily{"\x96\xBE\x92\xA9"};

// Gothic in half-width katakana, U+FF7A U+FF9E U+FF7C U+FF6F U+FF78.
inline constexpr std::string_view kResidentGothicFamily{"\xBA\xDE\xBC\xAF\xB8"};

}  // namespace kelm::rendering
