// Text in the fixed-size fields of the settings: 8-bit text of a code page, or wide text, each
// ended by a zero inside its field.
//
// Every read and write is bounded by both the field and the other side, and a text always ends
// in a terminator at a character boundary: an 8-bit text is never cut inside a double-byte
// character, a wide text never between the halves of a surrogate pair.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelm {

// Reads the field's text into `target` (which then ends in a zero and is zero-filled behind the
// text); gives the characters read. Nothing is written to an empty target.
std::size_t ReadAnsiField(std::span<wchar_t> target, std::span<const std::uint8_t> field,
                          UINT codePage = CP_ACP);
std::size_t ReadWideField(std::span<wchar_t> target, std::span<const std::uint8_t> field);

// Replaces the field's content with `text` (up to its first zero), cut to fit, zero-filled
// behind it.
void WriteAnsiField(std::span<std::uint8_t> field, std::wstring_view text, UINT codePage = CP_ACP);
void WriteWideField(std::span<std::uint8_t> field, std::wstring_view text);

// Ends the text of a field that holds no terminator, at the last character boundary that
// leaves room for one; the bytes from there on become zero. A terminated field is left alone.
void TerminateAnsiField(std::span<std::uint8_t> field, UINT codePage = CP_ACP);
void TerminateWideField(std::span<std::uint8_t> field);

}  // namespace kelm
