/*
 * Checks the ini text functions on literals in memory, with no file involved. On the reading side
 * FindIniSection gives the offset just behind a header line, and SectionImage looks up keys inside
 * that section and remembers where its last search ended, so the order of reads in a test matters.
 * On the writing side SectionText builds one section in a buffer of fixed size, and
 * ReplaceIniSection puts such a section into the old text of a file.
 */
#include "settings/settings_files/settings_file_text.h"

#include <doctest/doctest.h>

#include <string>

namespace kelm {
namespace {

// Line ends are mixed on purpose, "\r\n" and bare "\n". The second header ends at offset 54: 16
// for the first header line, 16 and 15 for its two keys and 7 for "[kelm]\n".
constexpr std::string_view kFile =
    "[Office ,2nd,]\r\nKstVersion=310\r\ndmPaperSize=9\r\n[kelm]\nkdmTray1Paper=A4 \r\nx=1\n";

// A bracket inside a name would end the header line early when it is read back, so each one turns
// into a comma.
TEST_CASE("section names lose their brackets") {
    CHECK(SanitizeSectionName(std::string_view("Office [2nd]")) == "Office ,2nd,");
    CHECK(SanitizeSectionName(std::wstring_view(L"[]")) == L",,");
}

// `start` is the offset of the line behind the header, or of the end of the text when nothing
// follows, as in "[a]" with 3. Text behind the closing bracket is skipped with its line:
// "[ab]\r\n" and "[a]x\r\n" take 6 bytes each, which gives 12.
TEST_CASE("sections are found without regard to case, at the start of a line only") {
    struct Case {
        std::string_view image, name;
        std::optional<std::size_t> start;
    } cases[] = {
        {kFile, "office ,2ND,", 16},
        {kFile, "KELM", 54},
        {kFile, "kel", std::nullopt},
        {" [a]\r\nk=1\r\n", "a", std::nullopt},
        {"[a]", "a", 3},
        {"[ab]\r\n[a]x\r\n", "a", 12},
        {"", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        CAPTURE(c.image);
        CHECK(FindIniSection(c.image, c.name) == c.start);
    }
}

// The trailing space of "A4 " belongs to the value, while the "\r" does not. A key of the other
// section, a mere beginning of a key and an empty key are all misses.
TEST_CASE("keys are read within their section, values up to the line break") {
    SectionImage section(kFile, "KELM");
    struct Case {
        std::string_view key;
        std::optional<std::string_view> value;
    } cases[] = {
        {"KDMTRAY1PAPER", "A4 "}, {"x", "1"},         {"kdmTray1Paper", "A4 "}, {"dmPaperSize", std::nullopt},
        {"kdm", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        CHECK(section.ReadString(c.key) == c.value);
    }
    SectionImage first(kFile, "Office ,2nd,");
    CHECK(first.ReadInt("kstversion", -1) == 310);
    CHECK(first.ReadInt("kdmTray1Paper", -1) == -1);
    // A section that is not there can still be asked for keys; each read is a miss.
    CHECK_FALSE(SectionImage(kFile, "none").ReadString("x"));
}

// Reading c leaves the position at the section's end, so a is found only by wrapping round. The d
// of [t] must stay out of reach on the way.
TEST_CASE("a key search wraps once around the section from where the last one ended") {
    SectionImage section("[s]\r\na=1\r\nb=2\r\nc=3\r\n[t]\r\nd=4\r\n", "s");
    CHECK(section.ReadString("c") == "3");
    CHECK(section.ReadString("a") == "1");
    CHECK(section.ReadString("b") == "2");
    CHECK_FALSE(section.ReadString("d"));
    CHECK(section.ReadString("c") == "3");
}

// Digits add up modulo 2^32 and are then taken as signed, so 4294967295 gives -1. A leading space
// counts as an other character and ends the number at once with 0.
TEST_CASE("numbers are decimal with a sign, up to the first other character") {
    struct Case {
        std::string_view text;
        std::int32_t value;
    } cases[] = {
        {"42", 42}, {"-7", -7}, {"+3x", 3}, {"x3", 0}, {"", 0}, {"4294967295", -1}, {"2147483648", INT32_MIN},
        {" 5", 0}};
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(ParseIniNumber(c.text) == c.value);
    }
    // ReadInt takes only the first ten characters of this value. All eleven digits would wrap
    // round to -539222987.
    CHECK(SectionImage("[s]\nk=12345678901\n", "s").ReadInt("k", 0) == 1234567890);
}

// An empty section name or key writes nothing and still counts as success. A value ends at its
// first "\r" or "\n", so "Card\r\ndmPaperSize=1" can't bring in a second key.
TEST_CASE("a section text is written as bare lines, and no value starts a key of its own") {
    SectionText text;
    CHECK(text.AppendHeader("Office ,2nd,"));
    CHECK(text.AppendHeader(""));
    CHECK(text.AppendKeyLine("KstVersion", "310"));
    CHECK(text.AppendKeyLine("", "x"));
    CHECK(text.AppendKeyLine("wdmFreeSizeName", "Card\r\ndmPaperSize=1"));
    CHECK(text.AppendKeyLine("k", "a\nb"));
    CHECK(text.AppendKeyLine("e", ""));
    CHECK(text.Text() == "[Office ,2nd,]\r\nKstVersion=310\r\nwdmFreeSizeName=Card\r\nk=a\r\ne=\r\n");
}

TEST_CASE("a section text never grows beyond its room") {
    SectionText text;
    // The 4 bytes left over are "k", "=" and the line break, so the line fills the room exactly.
    // One byte more is refused as a whole and leaves no partial line behind.
    std::string value(kSectionTextBytes - 4, 'v');
    CHECK(text.AppendKeyLine("k", value));
    CHECK(text.Text().size() == kSectionTextBytes);
    CHECK_FALSE(text.AppendKeyLine("k", ""));
    SectionText tooLong;
    CHECK_FALSE(tooLong.AppendKeyLine("k", value + "v"));
    CHECK(tooLong.Text().empty());
}

// The saved section goes ahead of the first header, but behind lines that belong to no section,
// such as "; note" or "k=1". Those get a line break only if they lack one. An old last line that
// stays last, as in "[A]\r\nx=1", is left without.
TEST_CASE("the saved section stands first and replaces its old lines") {
    constexpr std::string_view kNewB = "[B]\r\nz=3\r\n";
    struct Case {
        std::string_view old, name, section, result;
    } cases[] = {
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", kNewB, "[B]\r\nz=3\r\n[A]\r\nx=1\r\n"},
        {"[A]\r\nx=1\r\n[b]\r\ny=2\r\n[C]\r\n", "B", kNewB, "[B]\r\nz=3\r\n[A]\r\nx=1\r\n[C]\r\n"},
        {"[B]\r\nz=3\r\n[A]\r\nx=1\r\n", "A", "[A]\r\nx=5\r\n", "[A]\r\nx=5\r\n[B]\r\nz=3\r\n"},
        {"", "B", kNewB, kNewB},
        {"[A]\r\nx=1", "B", kNewB, "[B]\r\nz=3\r\n[A]\r\nx=1"},
        {"; note\r\n[B]\r\ny=2", "B", kNewB, "; note\r\n[B]\r\nz=3\r\n"},
        {"k=1", "B", kNewB, "k=1\r\n[B]\r\nz=3\r\n"},
        {"k=1\n[A]\r\n", "A", "[A]\r\n", "k=1\n[A]\r\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.old);
        CHECK(ReplaceIniSection(c.old, c.name, c.section) == c.result);
    }
}

// `stepped` is set anew by each call and not added up: 4 for "ab\r\n", then 2 for "cd", which ends
// with the text.
TEST_CASE("stepping a line counts what it steps over") {
    std::size_t stepped = 0;
    CHECK(SkipLineCounted("ab\r\ncd", 0, stepped) == 4);
    CHECK(stepped == 4);
    CHECK(SkipLineCounted("ab\r\ncd", 4, stepped) == 6);
    CHECK(stepped == 2);
}

}  // namespace
}  // namespace kelm
