// Scanners over the text of one statement part (usually the value): words, numbers, quoted
// texts, braced groups and keyword tables. The text of a part ends at its first NUL byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/description/code_page.h"

namespace kelm::description {

// A read position inside a text.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    std::string_view Text() const { return text_; }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = position < text_.size() ? position : text_.size(); }
    bool AtEnd() const { return position_ >= text_.size(); }
    // The byte at the cursor, NUL at the end.
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
    void Advance() {
        if (!AtEnd())
            ++position_;
    }
    std::string_view Rest() const { return text_.substr(position_); }
    void SkipBlanks();
    void SkipBlanksAndLineEnds();

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// The next word, or nothing at the end of the text. Blanks and line ends before it and one
// leading "*" are skipped; the word runs to the next blank, line end or separator, which is
// reported as the terminator (NUL at the end). The cursor moves behind the terminator, except
// that a double quote or a brace stays for the scanners of quoted texts and groups: that byte
// begins or ends the next part, so eating it would take a value's text from the following item
// (IDS_A"a"), drop a template written as JobStart{, or let a list closed right after its last
// word (FontType}) swallow what comes after it. Where a blank stands between, nothing changes.
std::optional<std::string_view> NextWord(TextCursor& cursor, char* terminator = nullptr);

// An optional "-" and decimal digits at the start of `text`; `used` counts the bytes taken, the
// sign included, so a "-" without digits takes one byte and gives 0. Digits beyond 32 bits wrap
// around, as a 32-bit reader of the text would take them.
std::int32_t ParseDecimal(std::string_view text, std::size_t* used = nullptr);

// The next number after blanks and line ends; `next` gets the byte behind it. At the end of the
// text the result and `next` are 0; a byte that starts no number gives 0 and stays.
std::int32_t NextNumber(TextCursor& cursor, char* next = nullptr);

// The digits of a word up to its first blank or "=", read as one decimal number with every other
// byte skipped, negated when the word holds a "-": "Judge12" gives 12, "12=Name" gives 12.
std::int32_t ParseEmbeddedNumber(std::string_view word);

// Moves the cursor behind the next `c`; false (cursor at the end) when there is none.
bool SkipPastChar(TextCursor& cursor, char c);

// Decodes the next quoted text and moves the cursor behind its closing quote. Line ends are
// dropped, "<" ... ">" holds hexadecimal byte pairs, "%" takes the following byte as it stands.
// Nothing when no quote follows or the text decodes to no byte. `after` gets the byte behind the
// closing quote (NUL when the text has none). The decoded bytes may hold NULs.
std::optional<std::string> TakeQuotedText(TextCursor& cursor, char* after = nullptr);

// TakeQuotedText, up to its first NUL, widened by the code page.
std::optional<std::u16string> TakeQuotedTextWide(TextCursor& cursor, const CodePage& codePage);

// With the cursor behind a "{": the text up to the matching "}" (braces inside quoted texts do not
// count), the cursor moving behind it. Nothing, with the cursor at the end, when it is missing.
std::optional<std::string_view> TakeBracedText(TextCursor& cursor);

// Bytes up to the first NUL: what a NUL-ended text of a record holds.
inline std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

template <class Value>
struct KeywordRow {
    std::string_view name;
    Value value;
};

// The value of the row named exactly `word`, or nothing.
template <class Value>
std::optional<Value> FindKeyword(std::span<const KeywordRow<Value>> rows, std::string_view word) {
    for (const KeywordRow<Value>& row : rows) {
        if (row.name == word)
            return row.value;
    }
    return std::nullopt;
}

// 1 for "True"; 0 for "False" and every other word.
inline std::uint32_t ParseBooleanWord(std::string_view word) { return word == "True" ? 1 : 0; }

}  // namespace kelm::description
