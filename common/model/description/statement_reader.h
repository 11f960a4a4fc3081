// Cuts a description file into statements.
//
// A statement is a "*" and a keyword at the start of a line, optionally an option word and a
// qualifier word, then ":" and the value up to the line end. The value continues over line ends
// inside double quotes, braces and parentheses. Lines that do not begin with "*", and lines
// that begin with "*%", are comments. A statement cut off by the end of the file is lost.
// The reader also keeps the line right after each value when it is such a bare comment line, so
// that a statement can tell a value that was meant to go on from one that ended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/description/code_page.h"

namespace kelm::description {

enum class ReadResult : std::uint8_t {
    Statement,  // the four parts hold the statement
    EndOfFile,
    Malformed,  // reading goes on at the byte after the one that broke the statement
};

class StatementReader {
public:
    // `codePage` tells which value bytes begin double-byte characters. The bytes must outlive the
    // reader and the parts it gives.
    StatementReader(std::span<const std::uint8_t> bytes, const CodePage& codePage);

    ReadResult Next();

    // The parts of the statement just read; absent parts are empty. The parts are the file's own
    // bytes, the value up to its first NUL.
    std::string_view Keyword() const { return keyword_; }
    std::string_view OptionWord() const { return optionWord_; }
    std::string_view Qualifier() const { return qualifier_; }
    std::string_view Value() const { return value_; }
    // The line after the value, without its line end, when it does not begin with "*"; empty
    // when it does, and at the end of the file.
    std::string_view FollowingLine() const { return followingLine_; }
    // Offset in the file of the statement's "*".
    std::size_t Offset() const { return offset_; }

private:
    bool ReadByte(char& byte);
    bool SkipRestOfLine();
    bool ReadRun(std::string_view& part, std::uint8_t charClass, char& terminator);
    bool SkipBlanks(char& byte);
    ReadResult FindKeyword(char& first);
    ReadResult ReadWords(char& byte);
    ReadResult ReadValue();
    std::string_view Slice(std::size_t begin, std::size_t end) const;
    std::string_view BareLineAt(std::size_t begin) const;

    std::span<const std::uint8_t> bytes_;
    // Bytes the value loop must look at: line ends, quotes, brackets, "%" and lead bytes.
    std::array<bool, 256> valueStops_{};
    std::array<bool, 256> leadBytes_{};
    std::size_t position_ = 0;
    std::size_t offset_ = 0;
    std::string_view keyword_;
    std::string_view optionWord_;
    std::string_view qualifier_;
    std::string_view value_;
    std::string_view followingLine_;
};

// The line numbers of a file, counted from 1: CR, LF and CR LF each end one line.
class LineIndex {
public:
    explicit LineIndex(std::span<const std::uint8_t> bytes);
    std::uint32_t LineOf(std::size_t offset) const;

private:
    std::vector<std::size_t> lineStarts_;
};

}  // namespace kelm::description
