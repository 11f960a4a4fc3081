#include "model/description/value_scanner.h"

#include "model/description/character_classes.h"

namespace kelm::description {

void TextCursor::SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[position_]))
        ++position_;
}

void TextCursor::SkipBlanksAndLineEnds() {
    while (!AtEnd() && IsBlankOrLineEnd(text_[position_]))
        ++position_;
}

std::optional<std::string_view> NextWord(TextCursor& cursor, char* terminator) {
    cursor.SkipBlanksAndLineEnds();
    if (cursor.AtEnd()) {
        if (terminator)
            *terminator = '\0';
        return std::nullopt;
    }
    if (cursor.Peek() == '*')
        cursor.Advance();
    const std::size_t start = cursor.Position();
    while (!cursor.AtEnd() && !HasClass(cursor.Peek(), CharClass::Separator))
        cursor.Advance();
    const std::string_view word = cursor.Text().substr(start, cursor.Position() - start);
    const char end = cursor.Peek();
    if (terminator)
        *terminator = end;
    if (end != '"' && end != '{' && end != '}')
        cursor.Advance();
    return word;
}

std::int32_t ParseDecimal(std::string_view text, std::size_t* used) {
    std::size_t position = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++position;
    std::uint32_t value = 0;
    const std::size_t digitsStart = position;
    while (position < text.size() && IsDigit(text[position])) {
        value = value * 10 + static_cast<std::uint32_t>(text[position] - '0');
        ++position;
    }
    if (used)
        *used = position;
    if (position == digitsStart)
        return 0;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int32_t NextNumber(TextCursor& cursor, char* next) {
    cursor.SkipBlanksAndLineEnds();
    std::size_t used = 0;
    const std::int32_t value = ParseDecimal(cursor.Rest(), &used);
    cursor.SetPosition(cursor.Position() + used);
    if (next)
        *next = cursor.Peek();
    return value;
}

std::int32_t ParseEmbeddedNumber(std::string_view word) {
    std::uint32_t value = 0;
    bool negative = false;
    for (char c : word) {
        if (IsBlank(c) || c == '=')
            break;
        if (IsDigit(c)) {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        } else if (c == '-') {
            negative = true;
        }
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

bool SkipPastChar(TextCursor& cursor, char c) {
    const std::size_t found = cursor.Text().find(c, cursor.Position());
    if (found == std::string_view::npos) {
        cursor.SetPosition(cursor.Text().size());
        return false;
    }
    cursor.SetPosition(found + 1);
    return true;
}

std::optional<std::string> TakeQuotedText(TextCursor& cursor, char* after) {
    if (after)
        *after = '\0';
    if (!SkipPastChar(cursor, '"'))
        return std::nullopt;
    const std::string_view text = cursor.Text();
    std::size_t position = cursor.Position();
    std::string decoded;
    bool hexMode = false;
    bool closed = false;
    while (position < text.size()) {
        const char c = text[position];
        if (c == '"') {
            closed = true;
            ++position;
            break;
        }
        if (IsLineEnd(c)) {
            ++position;
        } else if (hexMode) {
            if (c == '>') {
                hexMode = false;
                ++position;
            } else if (IsHexDigit(c) && position + 1 < text.size() && IsHexDigit(text[position + 1])) {
                decoded += static_cast<char>(HexDigitValue(c) << 4 | HexDigitValue(text[position + 1]));
                position += 2;
            } else {
                ++position;
            }
        } else if (c == '<') {
            hexMode = true;
            ++position;
        } else if (c == '%') {
            if (position + 1 < text.size())
                decoded += text[position + 1];
            position += 2;
        } else {
            decoded += c;
            ++position;
        }
    }
    cursor.SetPosition(position);
    if (after && closed)
        *after = cursor.Peek();
    if (decoded.empty())
        return std::nullopt;
    return decoded;
}

std::optional<std::u16string> TakeQuotedTextWide(TextCursor& cursor, const CodePage& codePage) {
    const std::optional<std::string> text = TakeQuotedText(cursor);
    if (!text)
        return std::nullopt;
    return codePage.widen(UpToNul(*text));
}

std::optional<std::string_view> TakeBracedText(TextCursor& cursor) {
    const std::string_view text = cursor.Text();
    const std::size_t start = cursor.Position();
    std::size_t depth = 1;
    bool quoted = false;
    for (std::size_t position = start; position < text.size(); ++position) {
        const char c = text[position];
        if (quoted) {
            if (c == '%') {
                ++position;
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            cursor.SetPosition(position + 1);
            return text.substr(start, position - start);
        }
    }
    cursor.SetPosition(text.size());
    return std::nullopt;
}

}  // namespace kelm::description
