#include "model/description/statement_reader.h"

#include <algorithm>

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
    : bytes_(bytes) {
    for (int byte = 0; byte < 256; ++byte) {
        leadBytes_[byte] = codePage.isLeadByte(static_cast<std::uint8_t>(byte));
        valueStops_[byte] = leadBytes_[byte];
    }
    for (unsigned char stop : std::string_view("\r\n\"(){}%"))
        valueStops_[stop] = true;
}

std::string_view StatementReader::Slice(std::size_t begin, std::size_t end) const {
    return {reinterpret_cast<const char*>(bytes_.data()) + begin, end - begin};
}

// The line from `begin` when it does not begin with "*", without its line end; `begin` is just
// behind a line end, which when it is the CR of a CR LF pair is passed over first.
std::string_view StatementReader::BareLineAt(std::size_t begin) const {
    if (begin > 0 && bytes_[begin - 1] == '\r' && begin < bytes_.size() && bytes_[begin] == '\n')
        ++begin;
    if (begin >= bytes_.size() || bytes_[begin] == '*')
        return {};
    std::size_t end = begin;
    while (end < bytes_.size() && !IsLineEnd(static_cast<char>(bytes_[end])))
        ++end;
    return Slice(begin, end);
}

bool StatementReader::ReadByte(char& byte) {
    if (position_ >= bytes_.size())
        return false;
    byte = static_cast<char>(bytes_[position_++]);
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

// The run of `charClass` bytes that starts with `terminator`; `terminator` then holds the byte
// that ended it.
bool StatementReader::ReadRun(std::string_view& part, std::uint8_t charClass, char& terminator) {
    if (!HasClass(terminator, charClass))
        return true;
    const std::size_t begin = position_ - 1;
    std::size_t end = position_;
    while (end < bytes_.size() && HasClass(static_cast<char>(bytes_[end]), charClass))
        ++end;
    if (end >= bytes_.size())
        return false;
    part = Slice(begin, end);
    terminator = static_cast<char>(bytes_[end]);
    position_ = end + 1;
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
            offset_ = position_ - 1;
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
    for (std::string_view* part : {&optionWord_, &qualifier_}) {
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

// The value from the byte before the cursor to the line end outside quotes, braces and
// parentheses. Every byte read belongs to the value, so it is one slice of the file.
ReadResult StatementReader::ReadValue() {
    const std::size_t begin = position_ - 1;
    const std::size_t size = bytes_.size();
    bool quoted = false;
    std::size_t braces = 0;
    std::size_t parentheses = 0;
    std::size_t at = begin;
    for (;;) {
        while (!valueStops_[bytes_[at]]) {
            if (++at >= size)
                return ReadResult::EndOfFile;
        }
        const char byte = static_cast<char>(bytes_[at]);
        std::size_t next = at + 1;
        if (IsLineEnd(byte) && !quoted && braces == 0 && parentheses == 0) {
            position_ = next;
            value_ = Slice(begin, at);
            value_ = value_.substr(0, value_.find('\0'));
            followingLine_ = BareLineAt(next);
            return ReadResult::Statement;
        }
        if (leadBytes_[bytes_[at]]) {
            ++next;
        } else if (!TrackNesting(byte, quoted, braces, parentheses)) {
            position_ = next;
            return ReadResult::Malformed;
        } else if (byte == '%' && quoted) {
            if (next >= size)
                return ReadResult::EndOfFile;
            if (IsLineEnd(static_cast<char>(bytes_[next]))) {
                position_ = next + 1;
                return ReadResult::Malformed;
            }
            ++next;
        }
        if (next >= size)
            return ReadResult::EndOfFile;
        at = next;
    }
}

ReadResult StatementReader::Next() {
    keyword_ = optionWord_ = qualifier_ = value_ = followingLine_ = {};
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
    return ReadValue();
}

LineIndex::LineIndex(std::span<const std::uint8_t> bytes) : lineStarts_{0} {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        if (bytes[at] == '\r' || bytes[at] == '\n')
            lineStarts_.push_back(at + 1);
    }
}

std::uint32_t LineIndex::LineOf(std::size_t offset) const {
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<std::uint32_t>(next - lineStarts_.begin());
}

}  // namespace kelm::description
