// Bounded conversions between 8-bit and wide text: always terminated, never cut inside a
// character.
#include <doctest/doctest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/text.h"
#include "wide_text.h"

namespace kelm {
namespace {

// Checks the conversions on fields that are filled with # marks beforehand. A table row converts
// into the first fieldSize elements, then the text, the zeros behind it and the mark just past the
// field are read back. This shows that the returned length leaves out the terminator, that the
// rest of the field is cleared and that nothing is written beyond it. The later cases cover the
// overloads that return a whole string, and wide text at an unaligned address.
constexpr UINT kShiftJis = 932;
constexpr UINT kWestern = 1252;
// "日本" in Shift-JIS: two characters of two bytes each.
constexpr char kNihon[] = "\x93\xfa\x96\x7b";

TEST_CASE("WideToAnsi ends the field in a zero and cuts only between characters") {
    struct Case {
        std::wstring_view source;
        UINT codePage;
        // Counts the terminating zero: a field of 4 takes abc, a field of 1 takes the zero alone.
        std::size_t fieldSize;
        std::string_view expected;
    };
    const Case cases[] = {
        {L"abc", kWestern, 4, "abc"},
        {L"abcd", kWestern, 4, "abc"},
        {std::wstring_view(L"ab\0cd", 5), kWestern, 8, "ab"},
        {L"\u65e5\u672c", kShiftJis, 5, kNihon},
        {L"\u65e5\u672c", kShiftJis, 4, "\x93\xfa"},
        {L"\u65e5\u672c", kShiftJis, 3, "\x93\xfa"},
        {L"a\u65e5", kShiftJis, 3, "a"},
        {L"x", kWestern, 1, ""},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.fieldSize);
        CAPTURE(entry.source);
        // The largest field size in the table is 8, so one element is left over for the mark.
        std::array<char, 9> field;
        field.fill('#');
        std::size_t written =
            WideToAnsi(std::span(field.data(), entry.fieldSize), entry.source, entry.codePage);
        CHECK(written == entry.expected.size());
        CHECK(std::string_view(field.data(), written) == entry.expected);
        // Starts at the terminator: for ab in a field of 8, elements 2 to 7 must be zero.
        for (std::size_t at = written; at < entry.fieldSize; ++at)
            CHECK(field[at] == '\0');
        CHECK(field[entry.fieldSize] == '#');
    }
}

// U+1F600 is four bytes in UTF-8 and two units in UTF-16: a field of 3 holds the pair and its
// zero, while a field of 2 has room for only half the pair and stays empty.
TEST_CASE("AnsiToWide ends the field in a zero, drops a cut double-byte character and a cut surrogate pair") {
    struct Case {
        std::string_view source;
        UINT codePage;
        std::size_t fieldSize;
        std::wstring_view expected;
    };
    const Case cases[] = {
        {"abc", kWestern, 4, L"abc"},
        {"abcd", kWestern, 3, L"ab"},
        {std::string_view(kNihon, 4), kShiftJis, 8, L"\u65e5\u672c"},
        {std::string_view(kNihon, 3), kShiftJis, 8, L"\u65e5"},  // the source field cut the second
        {std::string_view(kNihon, 4), kShiftJis, 2, L"\u65e5"},
        {"\xf0\x9f\x98\x80z", CP_UTF8, 3, L"\U0001F600"},
        {"\xf0\x9f\x98\x80z", CP_UTF8, 2, L""},
        {std::string_view("ab\0cd", 5), kWestern, 8, L"ab"},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.fieldSize);
        CAPTURE(entry.expected);
        std::array<wchar_t, 9> field;
        field.fill(L'#');
        std::size_t written =
            AnsiToWide(std::span(field.data(), entry.fieldSize), entry.source, entry.codePage);
        CHECK(std::wstring_view(field.data(), written) == entry.expected);
        for (std::size_t at = written; at < entry.fieldSize; ++at)
            CHECK(field[at] == L'\0');
        CHECK(field[entry.fieldSize] == L'#');
    }
}

TEST_CASE("whole-text conversions stop at the first zero and leave an empty field alone") {
    CHECK(AnsiToWide(std::string_view(kNihon), kShiftJis) == L"\u65e5\u672c");
    CHECK(WideToAnsi(std::wstring_view(L"\u65e5\u672c"), kShiftJis) == kNihon);
    CHECK(AnsiToWide(std::string_view("a\0b", 3), kWestern) == L"a");
    std::array<wchar_t, 1> none{L'#'};
    // A span of no elements has no room even for the zero, so the result is 0 and the mark must
    // survive.
    CHECK(AnsiToWide(std::span(none.data(), 0), "abc", kWestern) == 0);
    CHECK(none[0] == L'#');
}

TEST_CASE("a packed wide text is read at an odd address, up to its zero or the end of its block") {
    const wchar_t name[] = L"Tray7";
    // The extra byte in front moves the text off the alignment of wchar_t, which is why it is put
    // in place with memcpy.
    std::vector<std::byte> block(1 + sizeof name);
    std::memcpy(block.data() + 1, name, sizeof name);
    const auto* odd = reinterpret_cast<const wchar_t*>(block.data() + 1);
    CHECK(CopyPackedWideText(block, odd) == L"Tray7");
    // Cut inside the last two characters and the zero: only whole units within the block count.
    CHECK(CopyPackedWideText(std::span(block).first(1 + 4 * sizeof(wchar_t) + 1), odd) == L"Tray");
    // Only the leading byte is left, so the text would begin at the very end of the block and
    // there is no unit to read.
    CHECK(CopyPackedWideText(std::span(block).first(1), odd).empty());
}

}  // namespace
}  // namespace kelm
