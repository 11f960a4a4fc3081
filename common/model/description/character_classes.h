// Character classes of description text: one class byte for each byte value. Bytes 0x80-0xff,
// the control characters other than tab, CR and LF, and DEL belong to no class.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelm::description {

namespace CharClass {
enum : std::uint8_t {
    Separator = 0x01,   // ends a word
    Keyword = 0x02,     // may stand in a keyword
    OptionWord = 0x04,  // may stand in an option word or a qualifier
    Blank = 0x10,       // tab, space
    LineEnd = 0x20,     // CR, LF
    HexLetter = 0x40,   // A-F, a-f
    Digit = 0x80,       // 0-9
};
}  // namespace CharClass

namespace detail {
constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
    std::array<std::uint8_t, 256> classes{};
    constexpr std::string_view separators = ":/\t \r\n\"#$%&'()*,.;<=>?{}|";
    constexpr std::string_view keywordPunctuation = "@[]\\^_`/";
    constexpr std::string_view optionPunctuation = "\"#$%&'()*,.;<=>?{}|!+-~@[]\\^_`";
    for (char c : separators)
        classes[static_cast<unsigned char>(c)] |= CharClass::Separator;
    for (char c : keywordPunctuation)
        classes[static_cast<unsigned char>(c)] |= CharClass::Keyword;
    for (char c : optionPunctuation)
        classes[static_cast<unsigned char>(c)] |= CharClass::OptionWord;
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[c] |= CharClass::Keyword | CharClass::OptionWord;
        classes[c + ('a' - 'A')] |= CharClass::Keyword | CharClass::OptionWord;
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= CharClass::Keyword | CharClass::OptionWord | CharClass::Digit;
    for (int c = 'A'; c <= 'F'; ++c) {
        classes[c] |= CharClass::HexLetter;
        classes[c + ('a' - 'A')] |= CharClass::HexLetter;
    }
    classes['\t'] |= CharClass::Blank;
    classes[' '] |= CharClass::Blank;
    classes['\r'] |= CharClass::LineEnd;
    classes['\n'] |= CharClass::LineEnd;
    return classes;
}
inline constexpr std::array<std::uint8_t, 256> kCharClasses = MakeCharClasses();
}  // namespace detail

constexpr std::uint8_t ClassOf(char c) { return detail::kCharClasses[static_cast<unsigned char>(c)]; }
constexpr bool HasClass(char c, std::uint8_t bits) { return (ClassOf(c) & bits) != 0; }
constexpr bool IsBlank(char c) { return HasClass(c, CharClass::Blank); }
constexpr bool IsLineEnd(char c) { return HasClass(c, CharClass::LineEnd); }
constexpr bool IsBlankOrLineEnd(char c) { return HasClass(c, CharClass::Blank | CharClass::LineEnd); }
constexpr bool IsDigit(char c) { return HasClass(c, CharClass::Digit); }
// A hexadecimal digit has a class byte of HexLetter or more.
constexpr bool IsHexDigit(char c) { return ClassOf(c) >= CharClass::HexLetter; }

// 0-15 for "0"-"9", "a"-"f" and "A"-"F"; any other byte gives a meaningless value.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return (c - 'A' + 10) & 0x0f;
}

// True when every byte is a decimal digit; the empty text is one.
constexpr bool IsDigitString(std::string_view text) {
    for (char c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// True when every byte is an ASCII letter or digit; the empty text is one.
constexpr bool IsAlnumString(std::string_view text) {
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !IsDigit(c))
            return false;
    }
    return true;
}

}  // namespace kelm::description
