// Cuts a description file into statements.
//
// A statement is a "*" and a keyword at the start of a line, optionally an option word and a
// qualifier word, then ":" and the value up to the line end. The value continues over line ends
// inside double quotes, braces and parentheses. Lines that do not begin with "*", and lines
// that begin with "*%", are comments. A statement cut off by the end of the file is lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/description/code_page.h"

namespace kelm::description {

enum class ReadResult : std::uint8_t {
    Statement,  // the four parts hold the statement
    EndOfFile,
    Malformed,  // reading goes on at the byte after the one that broke the statement
};

class StatementReader {
public:
    // `codePage` tells which value bytes begin double-byte characters; both must outlive the reader.
    StatementReader(std::span<const std::uint8_t> bytes, const CodePage& codePage);

    ReadResult Next();

    // The parts of the statement just read, each up to its first NUL; absent parts are empty.
    std::string_view Keyword() const { return UpToNul(keyword_); }
    std::string_view OptionWord() const { return UpToNul(optionWord_); }
    std::string_view Qualifier() const { return UpToNul(qualifier_); }
    std::string_view Value() const { return UpToNul(value_); }
    // Line of the statement's "*", counted from 1.
    std::uint32_t Line() const { return statementLine_; }

private:
    static std::string_view UpToNul(const std::string& part) {
        return std::string_view(part).substr(0, part.find('\0'));
    }
    bool ReadByte(char& byte);
    bool SkipRestOfLine();
    bool ReadRun(std::string& part, std::uint8_t charClass, char& terminator);
    bool SkipBlanks(char& byte);
    ReadResult FindKeyword(char& first);
    ReadResult ReadWords(char& byte);
    ReadResult ReadValue(char byte);

    std::span<const std::uint8_t> bytes_;
    const CodePage& codePage_;
    std::size_t position_ = 0;
    std::uint32_t line_ = 1;
    bool afterCr_ = false;
    std::uint32_t statementLine_ = 0;
    std::string keyword_;
    std::string optionWord_;
    std::string qualifier_;
    std::string value_;
};

}  // namespace kelm::description
