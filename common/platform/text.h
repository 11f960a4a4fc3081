// Conversions between 8-bit text of a code page (the ANSI code page unless told otherwise) and
// wide text.
//
// The bounded forms take a field and a source that may both be cut: the source ends at its
// first zero or at its end, the field always ends in a zero, and a cut never falls inside a
// double-byte character or a surrogate pair. The rest of the field is zero-filled.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kelm {

// Converts `source` into `target`; gives the number of characters before the terminator.
// Nothing is written to an empty target.
std::size_t AnsiToWide(std::span<wchar_t> target, std::string_view source, UINT codePage = CP_ACP);

// Converts `source` into `target`; gives the number of bytes before the terminator.
std::size_t WideToAnsi(std::span<char> target, std::wstring_view source, UINT codePage = CP_ACP);

// The bytes of the longest start of `text` that ends at a character boundary of the code page: a
// double-byte character or multi-byte sequence that the end of `text` cuts off is left out.
std::size_t WholeCharacterBytes(std::string_view text, UINT codePage = CP_ACP);

// The units of the longest start of `text`, at most `room`, that does not part a surrogate pair.
std::size_t WholeUnits(std::wstring_view text, std::size_t room);

// The wide text at `text`, up to its zero or the end of `block`, which holds it. A spooler's
// answer may pack a text straight behind data of any length, so it is read byte by byte and may
// start at an odd address.
std::wstring CopyPackedWideText(std::span<const std::byte> block, const wchar_t* text);

// Whole-text forms, up to the source's first zero.
std::wstring AnsiToWide(std::string_view source, UINT codePage = CP_ACP);
std::string WideToAnsi(std::wstring_view source, UINT codePage = CP_ACP);

}  // namespace kelm
