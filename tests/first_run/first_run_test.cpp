// The first-run defaults of a printer: the locale class of the user's country, the values
// computed from the locale and the help file, those provisioned in TK00C170.ini and taken once,
// and their rewrite after a rename.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "first_run_fixture.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "settings/first_run/first_run_defaults.h"

namespace kelm::test {
namespace {

// Only a locale whose sub-language a language row names, or one without a sub-language, has a
// language of ours; the others take the help file's.
constexpr LCID kChineseSimplified = 0x0804;
// The tests use it as a locale that gives no language by itself: with a us help file the result is
// 1, with a jp help file 0.
constexpr LCID kUnitedStates = 0x0409;
constexpr std::uint16_t kJapanese = 0;
constexpr std::uint16_t kEnglish = 1;
constexpr std::uint16_t kChineseIndex = 16;

// The buffer starts zeroed, so a row that writes nothing reads as an empty string.
std::wstring Text(PrinterContext& context, ItemId id) {
    wchar_t buffer[64] = {};
    GetRowString(context, FindItemRow(context, id), buffer);
    return buffer;
}

// What a set-up should leave behind. One language stands for two items, the driver's and the
// display's, which the first-run defaults set alike.
struct Defaults {
    std::uint32_t language;
    std::uint32_t paper;
    std::uint32_t unit;
    std::uint32_t localeClass;
};

void CheckItems(PrinterContext& context, const Defaults& expected) {
    CHECK(GetItemValue(context, Item::kdmLanguageID) == expected.language);
    CHECK(GetItemValue(context, Item::kdmDspLanguageID) == expected.language);
    CHECK(GetItemValue(context, Item::dmPaperSize) == expected.paper);
    CHECK(GetItemValue(context, Item::kdmDspUnit) == expected.unit);
    CHECK(GetItemValue(context, Item::kdmLocaleID) == expected.localeClass);
}

TEST_CASE_FIXTURE(FirstRunFixture, "the locale class is the first digit of the user's country code") {
    REQUIRE(locale.active());
    struct Case {
        const wchar_t* country;
        std::uint16_t localeClass;
        std::uint16_t paper;
        std::uint16_t unit;
    };
    // Not every first digit becomes a class: 1, 2 and 5 stand for themselves, while 44 and 81 give
    // 0, as does an empty country. Class 0 goes with A4 and unit 0, the other classes here with
    // Letter and unit 1.
    const Case cases[] = {
        {L"44", 0, DMPAPER_A4, 0},     {L"1", 1, DMPAPER_LETTER, 1}, {L"55", 5, DMPAPER_LETTER, 1},
        {L"27", 2, DMPAPER_LETTER, 1}, {L"81", 0, DMPAPER_A4, 0},    {L"", 0, DMPAPER_A4, 0},
    };
    // All cases run on the same context. The class goes 0, 1, 5, 2, 0, 0, so the later zeros also
    // show that an earlier class is overwritten.
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.country));
        LocaleStandIn::country = c.country;
        CHECK(GetUserCountryClass() == c.localeClass);
        // Fills the first-run record and the locale item both, so the two are checked against the
        // same class.
        SetLocaleIdFromUserLocale(context);
        CHECK(context.work.firstRun.localeClass == c.localeClass);
        CHECK(context.work.firstRun.paper == c.paper);
        CHECK(context.work.firstRun.unit == c.unit);
        CHECK(GetItemValue(context, Item::kdmLocaleID) == c.localeClass);
    }
}

TEST_CASE_FIXTURE(FirstRunFixture, "first-run defaults come from the locale and the help file") {
    REQUIRE(locale.active());
    struct Case {
        const char* label;
        LCID lcid;
        const wchar_t* country;
        const wchar_t* helpFile;  // null: the driver names none
        std::uint8_t driverType;
        Defaults expected;
    };
    // The two letters before .HLP name the help file's language: cs is 16, us 1, jp 0. In the
    // fifth case the locale gives 16 and the file 0, so the file wins and turns the Letter and
    // unit 1 of country 1 into A4 and unit 0, though the class stays 1. In the sixth the locale
    // gives no language, nothing is overruled, and Letter and unit 1 stay. Driver type 0 changes
    // the paper alone: A4, but still unit 1.
    const Case cases[] = {
        {"a user of simplified Chinese",
         kChineseSimplified,
         L"86",
         L"TK2EE1cs.HLP",
         1,
         {kChineseIndex, DMPAPER_A4, 0, 0}},
        {"a user of the United States",
         kUnitedStates,
         L"1",
         L"TK2EE1us.HLP",
         1,
         {kEnglish, DMPAPER_LETTER, 1, 1}},
        {"a locale without a language of ours and no help file",
         kUnitedStates,
         L"55",
         nullptr,
         1,
         {kEnglish, DMPAPER_LETTER, 1, 5}},
        {"the help file's language stands over the locale's",
         kChineseSimplified,
         L"49",
         L"TK2EE1us.HLP",
         1,
         {kEnglish, DMPAPER_A4, 0, 0}},
        {"a help file of language 0 over another brings A4 and millimetres",
         kChineseSimplified,
         L"1",
         L"C:\\help\\TK2EE1jp.HLP",
         1,
         {kJapanese, DMPAPER_A4, 0, 1}},
        {"a help file of language 0 that gave the language changes nothing more",
         kUnitedStates,
         L"1",
         L"C:\\help\\TK2EE1jp.HLP",
         1,
         {kJapanese, DMPAPER_LETTER, 1, 1}},
        {"a domestic driver prints on A4 even in class 1",
         kUnitedStates,
         L"1",
         L"TK2EE1us.HLP",
         0,
         {kEnglish, DMPAPER_A4, 1, 1}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.label));
        LocaleStandIn::lcid = c.lcid;
        LocaleStandIn::country = c.country;
        registry.AddKey(HelpFileKey());
        if (c.helpFile != nullptr)
            SetHelpFile(c.helpFile);
        PrinterContext opened = Open();
        // The index in the table makes the name, so the first case writes to section "KELM First
        // Run [1]0". With a section of its own no case reads what the one before it stored. This
        // needs c to be a reference into the array; a copy would have another address.
        opened.work.printerName = section + std::to_wstring(&c - cases);
        opened.model.driverType = c.driverType;
        InitFirstRunDefaults(opened);
        CheckItems(opened, c.expected);
        const std::wstring& name = opened.work.printerName;
        // The ini holds plain numbers as text: Letter is 1 and A4 is 9.
        CHECK(Read(userCodeIni, name, L"DispLang") == std::to_wstring(c.expected.language));
        CHECK(Read(userCodeIni, name, L"DefPaper") == std::to_wstring(c.expected.paper));
        CHECK(Read(userCodeIni, name, L"DefUnit") == std::to_wstring(c.expected.unit));
        // Computed values are stored without the KelmInstDone mark, so a later set-up does not
        // take them for provisioned ones.
        CHECK(Read(userCodeIni, name, L"KelmInstDone") == kAbsent);
        registry.SetText(HelpFileKey(), L"Help File", L"");
    }
}

TEST_CASE_FIXTURE(FirstRunFixture, "provisioned first-run values are taken once") {
    REQUIRE(locale.active());
    LocaleStandIn::lcid = kChineseSimplified;
    // Chosen so that the computed values differ from the provisioned ones: country 44 gives A4 and
    // unit 0, the ini below says Letter and unit 1. The language is 1 either way, so paper and
    // unit tell the source.
    LocaleStandIn::country = L"44";
    SetHelpFile(L"TK2EE1us.HLP");
    SetKey(L"KelmInstDone", L"0");
    SetKey(L"DispLang", L"1");
    SetKey(L"DefPaper", L"1");
    SetKey(L"DefUnit", L"1");
    SetKey(L"UserCode", L"1");
    SetKey(L"UserCodeFIX", L"1");
    // One character more than the item keeps; the check below expects the first eight.
    SetKey(L"UserCodeString", L"123456789");

    InitFirstRunDefaults(context);
    // The last value is the locale class, which is not among the provisioned keys: it is 0 from
    // country 44 even beside Letter paper.
    CheckItems(context, {kEnglish, DMPAPER_LETTER, 1, 0});
    CHECK(GetItemValue(context, Item::kdmLogCodeUse) == 1);
    CHECK(Text(context, Item::kdmLogCode) == L"12345678");
    CHECK(GetUserCodeFixedFlag(context) == Value::KDMUSERCODEFIX_ON);
    // Taking the values turns the mark from 0 to 1 and leaves the paper as it was provisioned.
    CHECK(Key(L"KelmInstDone") == L"1");
    CHECK(Key(L"DefPaper") == L"1");

    // Taken: the next printer set-up computes them from the locale again.
    PrinterContext next = Open();
    // The context is new but the section is the same, so this set-up meets the mark at 1.
    InitFirstRunDefaults(next);
    CheckItems(next, {kEnglish, DMPAPER_A4, 0, 0});
    CHECK(GetItemValue(next, Item::kdmLogCodeUse) == 0);
    // The computed paper has replaced the provisioned one in the file, 9 where 1 stood.
    CHECK(Key(L"DefPaper") == std::to_wstring(DMPAPER_A4));
    CHECK(Key(L"DispLang") == std::to_wstring(kEnglish));
}

TEST_CASE_FIXTURE(FirstRunFixture,
                  "first-run values count as provisioned only with KelmInstDone 0 and DispLang") {
    struct Case {
        const char* label;
        const wchar_t* done;      // null: missing
        const wchar_t* language;  // null: missing
        bool provisioned;
    };
    // Presence is what counts for DispLang, not its content, so an empty value passes and a
    // missing key does not. KelmInstDone has to be there and be 0.
    const Case cases[] = {
        {"both", L"0", L"3", true},
        {"an empty DispLang is present", L"0", L"", true},
        {"taken", L"1", L"3", false},
        {"no KelmInstDone", nullptr, L"3", false},
        {"no DispLang", L"0", nullptr, false},
    };
    CHECK_FALSE(ReadProvisionedFirstRunValues(context));  // no file
    for (const Case& c : cases) {
        CAPTURE(std::string(c.label));
        // With neither key nor value the whole section goes, so that a key left out by this case
        // is not found from the last one.
        REQUIRE(WriteIniString(section, nullptr, nullptr, userCodeIni));
        if (c.done != nullptr)
            SetKey(L"KelmInstDone", c.done);
        if (c.language != nullptr)
            SetKey(L"DispLang", c.language);
        SetKey(L"DefUnit", L"1");
        // Cleared so that a unit of 1 can only come from this read. A refused read has to leave it
        // at 0, although DefUnit is in the file.
        context.work.firstRun = {};
        CHECK(ReadProvisionedFirstRunValues(context) == c.provisioned);
        CHECK(context.work.firstRun.unit == (c.provisioned ? 1 : 0));
        // Only a successful read touches the mark. Otherwise it stays as it was: 1, missing, or 0
        // when DispLang is the missing one.
        CHECK(Key(L"KelmInstDone") == (c.provisioned ? L"1" : (c.done != nullptr ? c.done : kAbsent)));
    }
}

TEST_CASE_FIXTURE(FirstRunFixture,
                  "after a rename the first-run values are written from the items and taken") {
    struct Case {
        std::uint32_t localeClass;
        bool codeInUse;
        const wchar_t* paper;
        const wchar_t* userCode;
        const wchar_t* codeText;
    };
    // The paper follows the locale class, 2 giving Letter (1) and 0 giving A4 (9). The user code's
    // two switches and its text follow whether the code is in use.
    const Case cases[] = {
        {2, true, L"1", L"1", L"4711"},
        {0, false, L"9", L"0", L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.localeClass);
        SetItemValue(context, Item::kdmLanguageID, 6);
        SetItemValue(context, Item::kdmLocaleID, c.localeClass);
        // The same unit in both cases: class 0 would bring unit 0 from the locale, so the 1 found
        // below shows that the item was written.
        SetItemValue(context, Item::kdmDspUnit, 1);
        SetItemValue(context, Item::kdmLogCodeUse, c.codeInUse ? 1 : 0);
        // The item holds 4711 in the second case too, where an empty text is expected: a code that
        // is not in use is not written out.
        SetRowString(context, FindItemRow(context, Item::kdmLogCode), std::wstring_view(L"4711"));
        WriteFirstRunDefaults(context);
        CHECK(Key(L"DispLang") == L"6");
        CHECK(Key(L"DefPaper") == c.paper);
        CHECK(Key(L"DefUnit") == L"1");
        CHECK(Key(L"UserCode") == c.userCode);
        CHECK(Key(L"UserCodeFIX") == c.userCode);
        CHECK(Key(L"UserCodeString") == c.codeText);
        // Written as taken already, so the next set-up does not read these values as provisioned.
        CHECK(Key(L"KelmInstDone") == L"1");
        // The record in the context has to agree with what went into the ini, field by field.
        const FirstRunRecord& record = context.work.firstRun;
        CHECK(record.language == 6);
        CHECK(std::to_wstring(record.paper) == c.paper);
        CHECK(record.unit == 1);
        CHECK(record.userCodeOn == c.codeInUse);
        CHECK(record.userCodeFixed == c.codeInUse);
        CHECK(record.userCode == c.codeText);
    }
}

}  // namespace
}  // namespace kelm::test
