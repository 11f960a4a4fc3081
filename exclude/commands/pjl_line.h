// The "@PJL SET NAME = VALUE" line of the command blocks: the parser and the writer. Plain bytes
// in and out, so the parser also builds natively for the fuzzers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelm {

// NAME and VALUE are at most this many bytes.
inline constexpr std::size_t kPjlTokenMax = 259;

struct PjlSetLine {
    std::string_view name;
    std::string_view value;
    std::size_t length = 0;  // bytes from the start of the text through CR LF
};

enum class PjlParse { Line, End, SyntaxError };

// Parses the first line of `text` (which ends at its first NUL or its size): blanks (TAB,
// SPACE), "@PJL", blanks, "SET", blanks, NAME, blanks, "=", blanks, VALUE, blanks, CR LF. End
// when only blanks remain.
PjlParse ParsePjlSetLine(std::string_view text, PjlSetLine& line);

// Appends "@PJL SET " NAME " = " VALUE " \r\n".
void AppendSetLine(std::string& block, std::string_view name, std::string_view value);

// The value of the first line of `block` whose NAME is `name`; the walk stops at a line that does
// not parse. Empty when there is none.
struct FoundLine {
    bool found = false;
    std::string_view value;
    std::size_t offset = 0;  // the sum of the lengths of the lines before it
};
FoundLine FindLineValue(std::string_view block, std::string_view name);

}  // namespace kelm
