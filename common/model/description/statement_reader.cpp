#include "model/description/statement_reader.h"

#include "model/description/character_classes.h"

namespace kelm::description {
namespace {
// Quote state, brace and parenthesis depth after `byte`; false when the byte breaks them: no
// parenthesis inside quotes, no brace inside quotes or parentheses, no unmatched closing one.
bool TrackNesting(char byte, bool& quoted, std::size_t& braces, std::size_t& parentheses) {
    switch (byte) {
        case '"':
            quoted = !quoted;
            return true;
        case '(':
            ++parentheses;
            return !quoted;
        case ')':
            return !quoted && parentheses-- > 0;
        case '{':
            ++braces;
            return !quoted && parentheses == 0;
        case '}':
            return !quoted && parentheses == 0 && braces-- > 0;
        default:
            return true;
    }
}
}  // namespace

StatementReader::StatementReader(std::span<const std::uint8_t> bytes, const CodePage& codePage)
    : bytes_(bytes), codePage_(codePage) {}

bool StatementReader::ReadByte(char& byte) {
    if (position_ >= bytes_.size())
        return false;
    byte = static_cast<char>(bytes_[position_++]);
    // CR, LF and CR LF each end one line.
    if (byte == '\r' || (byte == '\n' && !afterCr_))
        ++line_;
    afterCr_ = byte == '\r';
    return true;
}

bool StatementReader::SkipRestOfLine() {
    char byte = '\0';
    do {
        if (!ReadByte(byte))
            return false;
    } while (!IsLineEnd(byte));
    return true;
}

bool StatementReader::ReadRun(std::string& part, std::uint8_t charClass, char& terminator) {
    while (HasClass(terminator, charClass)) {
        part += terminator;
        if (!ReadByte(terminator))
            return false;
    }
    return true;
}

bool StatementReader::SkipBlanks(char& byte) {
    while (IsBlank(byte)) {
        if (!ReadByte(byte))
            return false;
    }
    return true;
}

ReadResult StatementReader::FindKeyword(char& first) {
    char byte = '\0';
    for (;;) {
        if (!ReadByte(byte))
            return ReadResult::EndOfFile;
        if (IsLineEnd(byte))
            continue;
        if (byte == '*') {
            statementLine_ = line_;
            if (!ReadByte(first))
                return ReadResult::EndOfFile;
            if (first != '%')
                return ReadResult::Statement;
        }
        if (!SkipRestOfLine())
            return ReadResult::EndOfFile;
    }
}

// Option word and qualifier; `byte` is the one that ended the keyword and ends on the ":".
ReadResult StatementReader::ReadWords(char& byte) {
    for (std::string* part : {&optionWord_, &qualifier_}) {
        if (!SkipBlanks(byte))
            return ReadResult::EndOfFile;
        if (byte == ':')
            return ReadResult::Statement;
        if (!HasClass(byte, CharClass::OptionWord))
            return ReadResult::Malformed;
        if (!ReadRun(*part, CharClass::OptionWord, byte))
            return ReadResult::EndOfFile;
    }
    if (!SkipBlanks(byte))
        return ReadResult::EndOfFile;
    return byte == ':' ? ReadResult::Statement : ReadResult::Malformed;
}

// The value from its first byte to the line end outside quotes, braces and parentheses.
ReadResult StatementReader::ReadValue(char byte) {
    bool quoted = false;
    std::size_t braces = 0;
    std::size_t parentheses = 0;
    for (;;) {
        if (IsLineEnd(byte) && !quoted && braces == 0 && parentheses == 0)
            return ReadResult::Statement;
        if (codePage_.isLeadByte(static_cast<std::uint8_t>(byte))) {
            value_ += byte;
            if (!ReadByte(byte))
                return ReadResult::EndOfFile;
        } else if (!TrackNesting(byte, quoted, braces, parentheses)) {
            return ReadResult::Malformed;
        } else if (byte == '%' && quoted) {
            value_ += byte;
            if (!ReadByte(byte))
                return ReadResult::EndOfFile;
            if (IsLineEnd(byte))
                return ReadResult::Malformed;
        }
        value_ += byte;
        if (!ReadByte(byte))
            return ReadResult::EndOfFile;
    }
}

ReadResult StatementReader::Next() {
    keyword_.clear();
    optionWord_.clear();
    qualifier_.clear();
    value_.clear();
    char byte = '\0';
    if (ReadResult found = FindKeyword(byte); found != ReadResult::Statement)
        return found;
    if (!HasClass(byte, CharClass::Keyword))
        return ReadResult::Malformed;
    if (!ReadRun(keyword_, CharClass::Keyword, byte))
        return ReadResult::EndOfFile;
    if (IsLineEnd(byte))
        return ReadResult::Statement;
    if (ReadResult words = ReadWords(byte); words != ReadResult::Statement)
        return words;
    do {
        if (!ReadByte(byte))
            return ReadResult::EndOfFile;
    } while (IsBlank(byte));
    return ReadValue(byte);
}

}  // namespace kelm::description
