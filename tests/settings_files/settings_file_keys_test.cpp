// Keys set in place in a file's text give the text that the system's profile writes give when
// they set the same keys one by one; keys searched in a section are found as a scan would.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "settings/persistence/settings_ini_items.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm {
namespace {

using Keys = std::vector<IniKeyValue>;

// One row serves both halves of the first test: `old` is the text before and `expected` the text
// after `keys` are set in section "P". `what` only labels a failing row.
struct Case {
    const char* what;
    std::string_view old;
    Keys keys;
    std::string_view expected;
};

// The rows fix where a key lands. A key that the section has is changed on its own line, and a new
// one goes behind the section's last line, whatever its place in `keys`. With c=3 and then an
// empty `a` set on "a=1", the result is "a=" followed by "c=3". The empty value blanks the key and
// does not remove it.
const Case kCases[] = {
    {"an existing key keeps its line and its spelling",
     "[P]\r\nKey=1\r\nb=2\r\n[Q]\r\nkey=9\r\n",
     {{"key", "5"}},
     "[P]\r\nKey=5\r\nb=2\r\n[Q]\r\nkey=9\r\n"},
    {"a new key closes its section, ahead of the next one",
     "[P]\r\na=1\r\n[Q]\r\nb=2\r\n",
     {{"c", "3"}, {"a", ""}},
     "[P]\r\na=\r\nc=3\r\n[Q]\r\nb=2\r\n"},
    {"a missing section is appended",
     "[Q]\r\nb=2\r\n",
     {{"a", "1"}, {"b", "2"}},
     "[Q]\r\nb=2\r\n[P]\r\na=1\r\nb=2\r\n"},
    {"a missing file becomes the section", "", {{"a", "1"}}, "[P]\r\na=1\r\n"},
    {"the section is found without regard to case",
     "[p]\r\na=1\r\n",
     {{"A", "2"}, {"b", "3"}},
     "[p]\r\na=2\r\nb=3\r\n"},
    {"a key set twice keeps its first place and its last value",
     "[P]\r\n",
     {{"a", "1"}, {"b", "2"}, {"A", "3"}},
     "[P]\r\na=3\r\nb=2\r\n"},
    {"an empty section takes its keys after the header",
     "[P]\r\n[Q]\r\nb=2\r\n",
     {{"a", "1"}},
     "[P]\r\na=1\r\n[Q]\r\nb=2\r\n"},
};

// Each row runs twice, once through SetIniKeys in memory and once through the system's own profile
// writes on a real file. Both results are held against the same literal, so the two ways can't
// drift together unnoticed.
TEST_CASE("keys set in memory give the text of the system's one-by-one writes") {
    test::TestFolder folder;
    const std::wstring path = folder.File(L"TK00C172.txt");
    for (const Case& c : kCases) {
        CAPTURE(c.what);
        CHECK(SetIniKeys(c.old, "P", c.keys) == c.expected);

        // Every row starts without a file, as a leftover from the row before would add sections to
        // the system's result. In the first row there is nothing to delete, so the result is not
        // checked.
        DeleteFileW(path.c_str());
        // An empty `old` stands for a missing file, which the first profile write then has to
        // create.
        if (!c.old.empty())
            test::WriteText(path, c.old);
        // The writes follow the order of `keys`, so a key given twice is simply overwritten: a=1,
        // b=2, A=3 ends as "a=3", "b=2".
        for (const IniKeyValue& key : c.keys)
            REQUIRE(WritePrivateProfileStringW(L"P", AnsiToWide(key.key).c_str(),
                                               AnsiToWide(key.value).c_str(), path.c_str()));
        // Three null names make the system write out its cached copy of the file, so that the
        // bytes read next hold the writes above.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
        const std::optional<std::vector<std::uint8_t>> system = test::ReadFileBytes(path);
        REQUIRE(system);
        CHECK(std::string(system->begin(), system->end()) == c.expected);
    }
}

// These rows are checked against literals alone, not against the system. In the first one the new
// key b goes behind "a=x" and ahead of the blank line, while the spaced " b = 2 " of [Q] stays as
// it is.
TEST_CASE("keys set in memory leave every other byte of the text") {
    struct Edge {
        const char* what;
        std::string_view old;
        Keys keys;
        std::string_view expected;
    } edges[] = {
        {"lines before the first section, blank lines and comments stay",
         "; note\r\n[P]\r\n;c\r\na=1\r\n\r\n[Q]\n b = 2 \n",
         {{"b", "3"}, {"a", "x"}},
         "; note\r\n[P]\r\n;c\r\na=x\r\nb=3\r\n\r\n[Q]\n b = 2 \n"},
        {"a last line without a line break is ended first",
         "[P]\r\na=1",
         {{"b", "2"}},
         "[P]\r\na=1\r\nb=2\r\n"},
        {"a file without a final line break", "[Q]\r\nq=1", {{"a", "1"}}, "[Q]\r\nq=1\r\n[P]\r\na=1\r\n"},
        {"only the first line of a key takes the value",
         "[P]\r\na=1\r\na=2\r\n",
         {{"a", "3"}},
         "[P]\r\na=3\r\na=2\r\n"},
        {"a value is cut at its line break, so it starts no key",
         "[P]\r\n",
         {{"a", "1\r\n[Q]\r\nb=2"}},
         "[P]\r\na=1\r\n"},
        {"keys alike in length and ending are told apart",
         "[P]\r\nfirst.Setting=1\r\nother.Setting=2\r\n",
         {{"OTHER.setting", "5"}, {"third.Setting", "6"}, {"other.SETTING", "7"}},
         "[P]\r\nfirst.Setting=1\r\nother.Setting=7\r\nthird.Setting=6\r\n"},
        {"a key is matched only at the start of its line",
         "[P]\r\n a=1\r\nab=2\r\n",
         {{"a", "3"}},
         "[P]\r\n a=1\r\nab=2\r\na=3\r\n"},
    };
    for (const Edge& e : edges) {
        CAPTURE(e.what);
        CHECK(SetIniKeys(e.old, "P", e.keys) == e.expected);
    }
}

// The expected text comes from WideToAnsi and not from literals, because the bytes for characters
// such as the euro sign depend on the code page. The explicit length 12 (6 + 1 + 5) keeps the null
// inside the third text. The last text has its one character beyond ASCII behind 300 plain ones.
TEST_CASE("keys and values are narrowed as the code page conversion narrows them") {
    const std::wstring texts[] = {
        L"",
        L"kdmOutPaperSize",
        L"Gr\u00FC\u00DFe \u20AC",
        std::wstring(L"before\0after", 12),
        std::wstring(300, L'x'),
        std::wstring(300, L'x') + L"\u00E9",
    };
    for (const std::wstring& text : texts) {
        CAPTURE(WideToAnsi(text));
        CHECK(IniText(text).view() == WideToAnsi(text));
    }
}

// [P] stands second in the file and stays there. Setting keys changes a section where it is,
// unlike ReplaceIniSection, which moves the saved section to the front.
TEST_CASE("keys set in a file are written once, through the checked rewrite") {
    test::TestFolder folder;
    const std::wstring path = folder.File(L"TK00C172.txt");
    test::WriteText(path, "[Q]\r\nb=2\r\n[P]\r\na=1\r\n");
    const Keys keys = {{"a", "2"}, {"c", "3"}};
    REQUIRE(RewriteIniWithKeys(path, "P", keys).done);
    const std::optional<std::vector<std::uint8_t>> bytes = test::ReadFileBytes(path);
    REQUIRE(bytes);
    CHECK(std::string(bytes->begin(), bytes->end()) == "[Q]\r\nb=2\r\n[P]\r\na=2\r\nc=3\r\n");
}

TEST_CASE("a key found in its index is the first line of it from the read position on") {
    // Key a stands twice in [s] and once more in [t], so the value tells which line a search
    // reached: 1, 3 or, outside the section, 5.
    SectionImage section("[s]\r\na=1\r\nb=2\r\nA=3\r\nc=4\r\n[t]\r\na=5\r\n", "s");
    CHECK(section.ReadString("b") == "2");
    // The search goes on behind "b=2", where "A=3" comes before the first a.
    CHECK(section.ReadString("a") == "3");
    CHECK(section.ReadString("a") == "1");  // past the last one: from the section's start
    CHECK(section.ReadString("b") == "2");
    CHECK(section.ReadString("zz") == std::nullopt);
    CHECK(section.ReadString("a") == "1");  // a miss starts the next search at the section's start
    // A key is compared with the name ahead of the equals sign, so a whole line given as the key
    // matches nothing.
    CHECK(section.ReadString("a=1") == std::nullopt);
}

}  // namespace
}  // namespace kelm
