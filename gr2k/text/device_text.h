// Text for the printer: the engine's wide text as the printer's 8-bit code page.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kelm::rendering {

// Writes `text` into `out`: a character up to U+0080 as that one byte, every other character in
// at most two bytes of the engine's current ANSI code page. Stops before a character that no
// longer fits. The number of bytes written; the caller ends the text.
std::size_t UnicodeToDeviceText(std::span<char> out, std::wstring_view text);

}  // namespace kelm::rendering
