#include "commands/pjl_line.h"

namespace kelm {
namespace {

constexpr std::string_view kPjlWord = "@PJL";
constexpr std::string_view kSetWord = "SET";
constexpr char kEquals = '=';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLineStart = "@PJL SET ";
constexpr std::string_view kAssignment = " = ";
constexpr std::string_view kWrittenEnd = " \r\n";

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }
bool EndsToken(char byte) { return IsBlank(byte) || byte == '\r' || byte == '\n'; }

// Reads one line of text that has no NUL; every step leaves `at` behind what it took.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) {
            ++at_;
        }
    }
    bool AtEnd() const { return at_ == text_.size(); }
    bool Take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }
    std::string_view TakeToken() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !EndsToken(text_[at_])) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    std::size_t Consumed() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

PjlParse ParsePjlSetLine(std::string_view text, PjlSetLine& line) {
    line = {};
    text = text.substr(0, text.find('\0'));
    LineCursor cursor(text);
    cursor.SkipBlanks();
    if (cursor.AtEnd()) {
        return PjlParse::End;
    }
    if (!cursor.Take(kPjlWord)) {
        return PjlParse::SyntaxError;
    }
    cursor.SkipBlanks();
    if (!cursor.Take(kSetWord)) {
        return PjlParse::SyntaxError;
    }
    cursor.SkipBlanks();
    const std::string_view name = cursor.TakeToken();
    cursor.SkipBlanks();
    if (!cursor.Take(std::string_view(&kEquals, 1))) {
        return PjlParse::SyntaxError;
    }
    cursor.SkipBlanks();
    const std::string_view value = cursor.TakeToken();
    cursor.SkipBlanks();
    // A token longer than the line format allows is refused whole rather than cut.
    if (!cursor.Take(kLineEnd) || name.size() > kPjlTokenMax || value.size() > kPjlTokenMax) {
        return PjlParse::SyntaxError;
    }
    line = {.name = name, .value = value, .length = cursor.Consumed()};
    return PjlParse::Line;
}

void AppendSetLine(std::string& block, std::string_view name, std::string_view value) {
    block.reserve(block.size() + kLineStart.size() + name.size() + kAssignment.size() + value.size() +
                  kWrittenEnd.size());
    block.append(kLineStart).append(name).append(kAssignment).append(value).append(kWrittenEnd);
}

FoundLine FindLineValue(std::string_view block, std::string_view name) {
    std::size_t offset = 0;
    PjlSetLine line;
    while (offset < block.size() && ParsePjlSetLine(block.substr(offset), line) == PjlParse::Line) {
        if (line.name == name) {
            return {.found = true, .value = line.value, .offset = offset};
        }
        offset += line.length;
    }
    return {};
}

}  // namespace kelm
