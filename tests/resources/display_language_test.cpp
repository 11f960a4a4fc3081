// The display-language table looked up every way, the language of help-file names and of the
// settings, and scaled numbers.
#include <doctest/doctest.h>

#include <cstdint>
#include <string_view>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/resources/display_language.h"
#include "settings/resources/help_file.h"
#include "settings/resources/resource_libraries.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Checks the display-language table against literal results: index, two-letter code and Windows
// language id in each direction, then the language taken from a help-file name and from the
// settings. The table-driven cases capture each row's input, so a failure names its row. A miss
// takes two forms that must stay apart: code and index lookups fall back to row 1, us, while
// Windows-id lookups answer with the unknown index or a zero id. Number formatting is tested here
// too.
TEST_CASE("language indexes, codes and Windows language ids map onto each other") {
    struct Row {
        std::uint32_t index;
        std::wstring_view code;
        std::uint8_t primary;
        std::uint16_t sub;
    };
    // The two Chinese rows share the primary language 0x04, so the sub-language alone tells them
    // apart: 2 is simplified, cs, and 1 is traditional, ct.
    constexpr Row kRows[] = {
        {0, L"jp", 0x11, 0},  {1, L"us", 0x09, 0},  {4, L"gm", 0x07, 0},  {14, L"sw", 0x1d, 0},
        {15, L"ru", 0x19, 0}, {16, L"cs", 0x04, 2}, {17, L"ct", 0x04, 1}, {18, L"kr", 0x12, 0},
    };
    for (const Row& row : kRows) {
        CAPTURE(row.index);
        CHECK(LanguageIndexToCode(row.index) == row.code);
        CHECK(CodeToLanguageIndex(row.code) == row.index);
        const LanguageId id = GetLanguageLangId(row.index);
        CHECK(id.primary == row.primary);
        CHECK(id.sub == row.sub);
    }
    // The high bits of an index are not looked at; the Windows id takes only the low byte.
    CHECK(LanguageIndexToCode(0x10000 + 15) == L"ru");
    CHECK(GetLanguageLangId(0x100 + 15).primary == 0x19);
}

TEST_CASE("lookups that find nothing give the default language") {
    CHECK(LanguageIndexToCode(19) == L"us");
    CHECK(LanguageIndexToCode(0xffff) == L"us");
    // Index 0 is a hit, jp found without regard to case; a miss gives 1.
    CHECK(CodeToLanguageIndex(L"JP") == 0);
    CHECK(CodeToLanguageIndex(L"xx") == 1);
    CHECK(CodeToLanguageIndex(L"") == 1);
    CHECK(CodeToLanguageIndex(L"usa") == 1);
    CHECK(CanonicalLanguageCode(L"Ru") == L"ru");
    CHECK(CanonicalLanguageCode(L"xx") == L"us");
    CHECK(CanonicalLanguageCode(L"") == L"us");
    // Here a miss does not turn into English, which would be primary 0x09; both parts come back
    // zero.
    const LanguageId none = GetLanguageLangId(19);
    CHECK(none.primary == 0);
    CHECK(none.sub == 0);
}

TEST_CASE("a locale matches a row only by its primary language or by the row's own sub-language") {
    struct Row {
        std::uint32_t locale;
        std::uint16_t index;
    };
    // The low ten bits of a locale are the primary language and the six above them the
    // sub-language. 0x0804 is therefore 0x04 with 2, row 16, and 0x0c04 is 0x04 with 3. 0x00010011
    // loses its upper word and leaves 0x11, Japanese, row 0.
    constexpr Row kRows[] = {
        {0x0804, 16},      // Chinese, simplified
        {0x0404, 17},      // Chinese, traditional
        {0x0004, 16},      // Chinese without a sub-language: the first row
        {0x0409, 0xffff},  // English (United States): the English row has no sub-language
        {0x0407, 0xffff}, {0x0009, 1},
        {0x0019, 15},     {0x0c04, 0xffff},  // Chinese, Hong Kong: no row carries sub-language 3
        {0x00010011, 0},                     // the sort bits above the language id are not read
    };
    for (const Row& row : kRows) {
        CAPTURE(row.locale);
        CHECK(LcidToLanguageIndex(row.locale) == row.index);
    }
    CHECK(LangIdToLanguageIndex(0x07, 0) == 4);
    CHECK(LangIdToLanguageIndex(0x7f, 0) == kUnknownLanguageIndex);
}

TEST_CASE("a help file's language is in the two characters in front of its extension") {
    struct Row {
        std::wstring_view name;
        std::uint16_t index;
        std::wstring_view code;
    };
    // Case does not matter, and an unknown code gives us. In the name with two dots the two
    // characters before the last dot are ".x", so the kr further left does not count.
    constexpr Row kRows[] = {
        {L"TK2EL1us.hlp", 1, L"us"},
        {L"TK2EL1GM.HLP", 4, L"gm"},
        {L"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TK2EL1fr.hlp", 6, L"fr"},
        {L"..\\..\\jp\\TK2EL1ru.hlp", 15, L"ru"},
        {L"a.b\\TK2EL1kr.x.hlp", 1, L"us"},  // the last dot starts the extension
        {L"TK2EL1xx.hlp", 1, L"us"},
        {L"TK2EL1jp", 1, L"us"},   // no extension
        {L"j.hlp", 1, L"us"},      // one character in front of it
        {L"jp\\x.hlp", 1, L"us"},  // the folder is not the file name
        {L"", 1, L"us"},
    };
    for (const Row& row : kRows) {
        CAPTURE(ToUtf8(row.name));
        CHECK(HelpFileNameToLanguageIndex(row.name) == row.index);
        CHECK(HelpFileNameToCode(row.name) == row.code);
    }
}

TEST_CASE("only the file name of a stored help-file name is used") {
    CHECK(HelpFileNamePart(L"TK2EL1us.hlp") == L"TK2EL1us.hlp");
    CHECK(HelpFileNamePart(L"..\\..\\Windows\\TK2EL1us.hlp") == L"TK2EL1us.hlp");
    CHECK(HelpFileNamePart(L"C:/temp/TK2EL1us.hlp") == L"TK2EL1us.hlp");
    CHECK(HelpFileNamePart(L"C:TK2EL1us.hlp") == L"TK2EL1us.hlp");
    CHECK(HelpFileNamePart(L"\\\\server\\share\\") == L"");
}

TEST_CASE("the settings' language is kdmLanguageID, copied into the context's language code") {
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::kdmLanguageID, 15);
    CHECK(GetItemLanguageCode(context) == L"ru");
    // Reading the item leaves the context's cached code alone; GetLanguageCode is the call that
    // fills it.
    CHECK(context.work.languageCode.empty());
    CHECK(GetLanguageCode(context) == L"ru");
    CHECK(context.work.languageCode == L"ru");
    // Index 19 has no row, so the section name falls back to us, which also replaces the ru cached
    // just above.
    SetItemValue(context, Item::kdmLanguageID, 19);
    CHECK(GetLanguageSectionName(context) == L"us");
    CHECK(context.work.languageCode == L"us");

    // A context without settings has no language item.
    PrinterContext noSettings;
    PrepareContextTables(noSettings, 4, OpenMode::PropertySheets);
    REQUIRE_FALSE(noSettings.settings);
    CHECK(GetItemLanguageCode(noSettings) == L"us");
}

TEST_CASE("scaled numbers have as many decimals as the divisor has tens") {
    struct Row {
        std::uint32_t divisor;
        std::int32_t value;
        std::wstring_view text;
    };
    // 99 gives two decimals like 100, so the divisor need not be a power of ten. For -5 with
    // divisor 10 the whole part is 0 and has no sign, so the minus must be put in separately.
    // INT32_MIN has no positive counterpart in 32 bits.
    constexpr Row kRows[] = {
        {100, 12345, L"123.45"},
        {10000, 12345, L"1.2345"},
        {1, 12345, L"12345"},
        {0, 12345, L"12345"},
        {10, 1500, L"150.0"},
        {10, 5, L"0.5"},
        {1000, 7, L"0.007"},
        {100, 0, L"0.00"},
        {99, 12345, L"123.45"},
        {100000, 12345, L"12345"},
        {10, -15, L"-1.5"},
        {10, -5, L"-0.5"},
        {100, INT32_MIN, L"-21474836.48"},
    };
    for (const Row& row : kRows) {
        CAPTURE(row.divisor);
        CAPTURE(row.value);
        CHECK(FormatScaledNumber(row.divisor, row.value) == row.text);
    }
}

}  // namespace
}  // namespace kelm::test
