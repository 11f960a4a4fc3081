// The "@PJL SET" line: what the parser accepts and refuses, the written form, and the search of
// a block by NAME.
#include <doctest/doctest.h>

#include <string>
#include <string_view>

#include "commands/pjl_line.h"

namespace kelm {
namespace {

using namespace std::string_view_literals;

TEST_CASE("a written line is 23 bytes for DUPLEX ON and parses back to its NAME and VALUE") {
    std::string block;
    // The writer puts one blank on each side of the equals sign and one after the value: 9 bytes
    // up to the name, 6 for DUPLEX, 3 for the sign, 2 for ON, 1 blank and 2 for CR LF.
    AppendSetLine(block, "DUPLEX", "ON");
    CHECK(block == "@PJL SET DUPLEX = ON \r\n");
    CHECK(block.size() == 23);

    PjlSetLine line;
    REQUIRE(ParsePjlSetLine(block, line) == PjlParse::Line);
    CHECK(line.name == "DUPLEX");
    CHECK(line.value == "ON");
    CHECK(line.length == 23);
}

TEST_CASE("the parser accepts blanks of TAB and SPACE anywhere between the words, and nothing else") {
    // A token of exactly kPjlTokenMax characters is accepted as NAME and as VALUE; one character
    // more is a syntax error in either place.
    const std::string longToken(kPjlTokenMax, 'N');
    const std::string tooLong(kPjlTokenMax + 1, 'N');
    struct Case {
        // A std::string with an explicit size can carry a NUL inside the text, where a plain
        // literal would be cut at it.
        std::string text;
        PjlParse result;
        std::string_view name;
        std::string_view value;
        // Counts from the first leading blank through CR LF, without what follows: 22 for the line
        // before "rest". It is 0 when no line was read.
        std::size_t length;
    };
    // Blanks between the words may be missing, as in "@PJLSETTRAY", but one must stand before the
    // equals sign: "TRAY =TRAY1" parses and "DUPLEX=ON" does not. An empty value is a valid line.
    // Text that is empty, all blanks, or blanks up to a NUL is End, while a NUL after the value is
    // an error, as is a lone CR or LF.
    const Case cases[] = {
        {"\t\t @PJL SET TRAY = TRAY1 \r\n", PjlParse::Line, "TRAY", "TRAY1", 27},
        {"@PJL\tSET\tTRAY\t=\tTRAY1\t\r\n", PjlParse::Line, "TRAY", "TRAY1", 24},
        {"@PJLSETTRAY = TRAY1\r\n", PjlParse::Line, "TRAY", "TRAY1", 21},
        {"@PJL SET TRAY =TRAY1\r\nrest", PjlParse::Line, "TRAY", "TRAY1", 22},
        {"@PJL SET TRAY = \r\n", PjlParse::Line, "TRAY", "", 18},
        {"@PJL SET WMKCHAR = \"A\" \r\n", PjlParse::Line, "WMKCHAR", "\"A\"", 25},
        {"@PJL SET " + longToken + " = " + longToken + "\r\n", PjlParse::Line, longToken, longToken,
         2 * kPjlTokenMax + 14},
        {"", PjlParse::End, "", "", 0},
        {" \t  \t", PjlParse::End, "", "", 0},
        {std::string("  \0@PJL SET A = B\r\n", 19), PjlParse::End, "", "", 0},
        {"@PJL SET DUPLEX=ON \r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX= ON \r\n", PjlParse::SyntaxError, "", "", 0},
        {"@pjl SET DUPLEX = ON \r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL set DUPLEX = ON \r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX = ON \n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX = ON \r", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX = ON", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX = ON OFF\r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET DUPLEX ON\r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET\r\n", PjlParse::SyntaxError, "", "", 0},
        {"\r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJ", PjlParse::SyntaxError, "", "", 0},
        {std::string("@PJL SET A = B\0\r\n", 17), PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET " + tooLong + " = ON\r\n", PjlParse::SyntaxError, "", "", 0},
        {"@PJL SET NAME = " + tooLong + "\r\n", PjlParse::SyntaxError, "", "", 0},
    };
    for (const Case& test : cases) {
        CAPTURE(test.text);
        // A fresh line for each case, so that no name, value or length can be left over from the
        // one before.
        PjlSetLine line;
        CHECK(ParsePjlSetLine(test.text, line) == test.result);
        CHECK(line.name == test.name);
        CHECK(line.value == test.value);
        CHECK(line.length == test.length);
    }
}

TEST_CASE("FindLineValue gives the first line of a NAME and its offset, and stops at a bad line") {
    const std::string block =
        "@PJL SET TRAY = TRAY1 \r\n"
        "@PJL SET DUPLEX = ON \r\n"
        "@PJL SET TRAY = TRAY2 \r\n"
        "@PJL SET STAPLE=OFF \r\n"
        "@PJL SET PUNCH = LEFT \r\n";
    struct Case {
        std::string_view name;
        bool found;
        std::string_view value;
        std::size_t offset;
    };
    // DUPLEX starts at 24, the size of the first TRAY line. Names match whole and by case, so
    // DUPLE and duplex are not found. "STAPLE=OFF" does not parse, which also hides the valid
    // PUNCH line behind it.
    const Case cases[] = {
        {"TRAY", true, "TRAY1", 0}, {"DUPLEX", true, "ON", 24}, {"DUPLE", false, "", 0},
        {"duplex", false, "", 0},   {"STAPLE", false, "", 0},   {"PUNCH", false, "", 0},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        const FoundLine found = FindLineValue(block, test.name);
        CHECK(found.found == test.found);
        CHECK(found.value == test.value);
        CHECK(found.offset == test.offset);
    }
    CHECK_FALSE(FindLineValue("", "TRAY").found);
}

}  // namespace
}  // namespace kelm
