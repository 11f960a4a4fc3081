// The document strings that the user-interface library hands the rendering library with printer
// escape 122 at the start of every document. A job-header template that names one of the keys
// prints the text of that row's string id from the language resource library.
//
// Escape 122's input is a run of rows of 526 bytes, ended by a zero row:
//   u16 key, u16 string id, 261 wide characters of text (ending in a zero).
// The rows are taken by position; their keys and string ids are the library's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelm::rendering {

inline constexpr std::size_t kEscape122TextChars = 261;  // with the terminator
inline constexpr std::size_t kEscape122RowBytes = 526;
inline constexpr std::size_t kEscape122Rows = 3;

struct Escape122Row {
    std::uint16_t key;
    std::uint16_t stringId;
    wchar_t text[kEscape122TextChars];
};

struct Escape122Table {
    std::array<Escape122Row, kEscape122Rows> rows;
};

// The process's one table: keys 731, 733 and 735 with string ids 15000 to 15002, texts empty until
// the first escape 122. Escapes run on GDI's thread; the table has no lock.
Escape122Table& GetEscape122Table();

// The row of `key`, or null.
const Escape122Row* FindEscape122Row(const Escape122Table& table, std::uint16_t key);

// Replaces each row's text by the text of the input row at the same position, cut to fit and
// terminated. A row that the input does not reach becomes empty; an empty input changes nothing.
void CopyEscape122Texts(Escape122Table& table, std::span<const std::uint8_t> input);

}  // namespace kelm::rendering
