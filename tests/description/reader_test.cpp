// Cutting description files into statements, and the scanners over statement values.
#include <string>
#include <vector>

#include <doctest/doctest.h>

#include "description_fixture.h"
#include "model/description/character_classes.h"
#include "model/description/statement_reader.h"
#include "model/description/value_scanner.h"

namespace kelm::test {
namespace {

using description::ReadResult;
using description::StatementReader;
using description::TextCursor;

// One read: "keyword|option|qualifier|value", or "malformed".
std::vector<std::string> ReadAll(std::string_view text, const CodePage& codePage = SingleByteCodePage()) {
    StatementReader reader(BytesOf(text), codePage);
    std::vector<std::string> reads;
    for (ReadResult result; (result = reader.Next()) != ReadResult::EndOfFile;) {
        if (result == ReadResult::Malformed) {
            reads.push_back("malformed");
            continue;
        }
        reads.push_back(std::string(reader.Keyword()) + "|" + std::string(reader.OptionWord()) + "|" +
                        std::string(reader.Qualifier()) + "|" + std::string(reader.Value()));
    }
    return reads;
}

using Reads = std::vector<std::string>;

TEST_CASE("statements are cut into keyword, option word, qualifier and value") {
    struct Case {
        const char* text;
        Reads reads;
    };
    const Case cases[] = {
        {"comment\n*% comment\n  *Indented: 1\n\n", {}},
        {"*CloseUI\n", {"CloseUI|||"}},
        {"*CloseUI \n*Next: 1\n", {"malformed", "Next|||1"}},
        {"*OpenUI *KLX_dmCopies 2: Numeric | TypeUnknown\n",
         {"OpenUI|*KLX_dmCopies|2|Numeric | TypeUnknown"}},
        {"*Default:\t  value with  blanks \n", {"Default|||value with  blanks "}},
        {"*OpenUI *Name/Other: PickOne\n", {"malformed"}},
        {"*PageValue Paper/IDS: 1\n", {"malformed"}},
        {"*A B C D: 1\n", {"malformed"}},
        {"*:1\n*-x: 1\n", {"malformed", "malformed"}},
        {"*A: { one\r\n two }\n", {"A|||{ one\r\n two }"}},
        {"*A: (x {y}) \n", {"malformed"}},
        {"*A: \"(\"\n", {"malformed"}},
        {"*A: \"%(\" ) \n", {"malformed"}},
        {"*A: \"%(\"\n", {"A|||\"%(\""}},
        {"*A: \"50%\n\"\n", {"malformed"}},
        {"*A: x } y\n*B: 2\n", {"malformed", "B|||2"}},
        {"*A: \"line\none\"\r*B: 1\r\n", {"A|||\"line\none\"", "B|||1"}},
        {"*A: 1\n*B: 2", {"A|||1"}},
        {"*A: \"never closed\n*B: 1\n", {}},
        {"**A: 1\n", {"malformed"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(ReadAll(c.text) == c.reads);
    }
    // A NUL inside a value ends the value as the statements see it.
    const std::string withNul("*A: one\0two\n", 12);
    CHECK(ReadAll(withNul) == Reads{"A|||one"});
}

TEST_CASE("a long keyword is read whole and statements know their lines") {
    const std::string keyword(3000, 'K');
    const std::string text = "*" + keyword + ": 1\r\n\r\n*B: 2\r*C: \"a\nb\"\n*D: 4\n";
    StatementReader reader(BytesOf(text), SingleByteCodePage());
    const description::LineIndex lines(BytesOf(text));
    std::vector<std::uint32_t> statementLines;
    REQUIRE(reader.Next() == ReadResult::Statement);
    CHECK(reader.Keyword() == keyword);
    do {
        statementLines.push_back(lines.LineOf(reader.Offset()));
    } while (reader.Next() == ReadResult::Statement);
    CHECK(statementLines == std::vector<std::uint32_t>{1, 3, 4, 6});
    CHECK(reader.Keyword().empty());
}

bool LeadByte81(std::uint8_t byte) { return byte == 0x81; }

TEST_CASE("the byte after a lead byte is not examined") {
    const CodePage doubleByte{LeadByte81, SingleByteCodePage().widen};
    // 0x81 0x22 is one character: its second byte opens no quote.
    CHECK(ReadAll("*A: \x81\"x\n", doubleByte) == Reads{"A|||\x81\"x"});
    CHECK(ReadAll("*A: \x81\"x\n*B: 1\n").empty());
}

TEST_CASE("quoted texts decode hexadecimal groups, escapes and joined lines") {
    struct Case {
        const char* value;
        std::optional<std::string> text;
        char after;
    };
    const Case cases[] = {
        {"\"<1B>E<0D 0A>\"", std::string("\x1b\x45\x0d\x0a"), '\0'},
        {"\"\" rest", std::nullopt, ' '},
        {"no quote", std::nullopt, '\0'},
        {"x \"say %\"hi%\" %<%%\"}", std::string("say \"hi\" <%"), '}'},
        {"\"one\r\ntwo\"", std::string("onetwo"), '\0'},
        {"\"<4x1 42>\"", std::string("B"), '\0'},
        {"\"<00>A\"", std::string("\0A", 2), '\0'},
        {"\"unclosed", std::string("unclosed"), '\0'},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        TextCursor cursor(c.value);
        char after = 'x';
        CHECK(description::TakeQuotedText(cursor, &after) == c.text);
        CHECK(after == c.after);
    }
}

TEST_CASE("numbers embedded in words and the character tests") {
    using description::ParseEmbeddedNumber;
    CHECK(ParseEmbeddedNumber("Judge12") == 12);
    CHECK(ParseEmbeddedNumber("NULL") == 0);
    CHECK(ParseEmbeddedNumber("-5") == -5);
    CHECK(ParseEmbeddedNumber("5-") == -5);
    CHECK(ParseEmbeddedNumber("12=Name3") == 12);
    CHECK(ParseEmbeddedNumber("1 2") == 1);
    CHECK(ParseEmbeddedNumber("99999999999") == static_cast<std::int32_t>(99999999999 & 0xffffffff));
    // A "-" is a number's sign even with no digits behind it; any other byte starts no number.
    TextCursor numbers(" -12 - 5 x");
    char next = '\0';
    CHECK(description::NextNumber(numbers, &next) == -12);
    CHECK(next == ' ');
    CHECK(description::NextNumber(numbers, &next) == 0);
    CHECK(next == ' ');
    CHECK(description::NextNumber(numbers, &next) == 5);
    CHECK(description::NextNumber(numbers, &next) == 0);
    CHECK(next == 'x');
    CHECK(numbers.Peek() == 'x');
    CHECK(description::IsDigitString(""));
    CHECK(description::IsDigitString("0123"));
    CHECK_FALSE(description::IsDigitString("12a"));
    CHECK(description::IsAlnumString(""));
    CHECK(description::IsAlnumString("Tray2"));
    CHECK_FALSE(description::IsAlnumString("Tray_2"));
}

TEST_CASE("words skip one star and end at separators, leaving quotes and braces") {
    TextCursor cursor("  *Name=x \t\r\n word{ \"q\"");
    char terminator = '\0';
    CHECK(description::NextWord(cursor, &terminator) == "Name");
    CHECK(terminator == '=');
    CHECK(description::NextWord(cursor, &terminator) == "x");
    CHECK(description::NextWord(cursor, &terminator) == "word");
    CHECK(terminator == '{');
    CHECK(cursor.Peek() == '{');
    cursor.Advance();
    CHECK(description::NextWord(cursor, &terminator) == "");
    CHECK(terminator == '"');
    CHECK(description::TakeQuotedText(cursor) == "q");
    CHECK(description::NextWord(cursor, &terminator) == std::nullopt);
    CHECK(terminator == '\0');
}

}  // namespace
}  // namespace kelm::test
