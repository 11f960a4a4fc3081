// The stored colour profiles: the list's numbers, an entry loaded into the dialog's edits or
// saved from them, a deletion, and the profile values of the colour-matching items.
#include <doctest/doctest.h>

#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "profiles_fixture.h"
#include "settings/colour_profiles/colour_profiles.h"

namespace kelm::test {
namespace {

// Runs the stored profile list against a real settings ini in a test folder. The cases build a
// ProfileContext, put a count and entries straight into the ini, call the function under test and
// then read back ini keys or item text. The count has to be written before an entry can be loaded,
// saved, deleted or selected, because it bounds the index. The name and path items stand in for
// the dialog's edits, and cases that concern both set-ups reopen the context with and without the
// dialogs' pages.
TEST_CASE("the list's numbers default to 0, 4 and 16 and are read from the language section") {
    ProfileContext profiles;
    REQUIRE(profiles.folder.created());
    CHECK(GetCmmCount(profiles.context) == 0);
    CHECK(GetCmmDefault(profiles.context) == 4);
    CHECK(GetCmmMax(profiles.context) == 16);

    // Only the count goes through its setter. The other two numbers are planted in the ini by
    // hand, which also pins the key names the getters read.
    SetCmmCount(profiles.context, 7);
    WriteIniString(profiles.Language(), L"CmmDefault", L"2", profiles.iniPath);
    WriteIniString(profiles.Language(), L"CmmMax", L"9", profiles.iniPath);
    // Reading the raw key shows that the setter reached the ini as decimal text, which the getter
    // alone could not prove.
    CHECK(ReadIniString(profiles.Language(), L"CmmCount", L"", 16, profiles.iniPath) == L"7");
    CHECK(GetCmmCount(profiles.context) == 7);
    CHECK(GetCmmDefault(profiles.context) == 2);
    CHECK(GetCmmMax(profiles.context) == 9);
    // The fixture builds its section names by this same rule, so if the rule changes, WriteEntry
    // and Key must change with it or the other cases will look in the wrong sections.
    CHECK(FormatProfileSection(profiles.context, 12) == L"ColorMatching12" + profiles.Language());
}

TEST_CASE("an entry loads into the dialog's edits; past the list entry 0, before it nothing") {
    ProfileContext profiles;
    profiles.SetCount(3);
    // The index is part of each name and path, so the text that comes back tells which entry was
    // read.
    for (int i = 0; i < 3; ++i)
        profiles.WriteEntry(i, L"Profile " + std::to_wstring(i),
                            L"C:\\profiles\\p" + std::to_wstring(i) + L".icc");

    struct Case {
        int index;
        const wchar_t* name;
        const wchar_t* path;
    };
    // With a count of 3, index 3 is the first one past the end and 5 lies well beyond it; both
    // give entry 0. Index -1 gives empty text instead of falling back.
    for (const Case& c :
         {Case{1, L"Profile 1", L"C:\\profiles\\p1.icc"}, Case{5, L"Profile 0", L"C:\\profiles\\p0.icc"},
          Case{3, L"Profile 0", L"C:\\profiles\\p0.icc"}, Case{-1, L"", L""}}) {
        CAPTURE(c.index);
        // Old text is planted on every pass, so that index -1 has to clear the edits and no pass
        // can succeed on text left by the one before.
        profiles.SetText(Item::wdmCmmProfileName, L"old name");
        profiles.SetText(Item::wdmCmmProfilePath, L"old path");
        LoadProfileEntry(profiles.context, c.index);
        CHECK(profiles.Text(Item::wdmCmmProfileName) == c.name);
        CHECK(profiles.Text(Item::wdmCmmProfilePath) == c.path);
    }
}

TEST_CASE("without the dialog's controls an entry loads into and saves from the items of their symbols") {
    ProfileContext profiles;
    // Reopening swaps in the tables without the profile dialogs but keeps the same ini path, so
    // the count and entries written next are seen by this context.
    profiles.context = profiles.Open(false);
    profiles.SetCount(3);
    profiles.WriteEntry(1, L"Second", L"C:\\second.icc");
    profiles.WriteEntry(2, L"Third", L"C:\\third.icc");
    // Holds the premise of the case: if a control were still found, the loads below would take the
    // dialog's route and not the fallback by symbol.
    REQUIRE(FindProfileNameControl(profiles.context) == nullptr);

    LoadProfileEntry(profiles.context, 1);
    CHECK(profiles.Text(Item::wdmCmmProfileName) == L"Second");
    CHECK(profiles.Text(Item::wdmCmmProfilePath) == L"C:\\second.icc");
    // Entry 2 differs from the entry just loaded, so text left over from the previous call cannot
    // pass.
    LoadProfileEntryToItems(profiles.context, 2);
    CHECK(profiles.Text(Item::wdmCmmProfileName) == L"Third");
    CHECK(profiles.Text(Item::wdmCmmProfilePath) == L"C:\\third.icc");

    profiles.SetText(Item::wdmCmmProfileName, L"Mine");
    profiles.SetText(Item::wdmCmmProfilePath, L"C:\\mine.icc");
    // Entry 0 has not been written in this case, so its two keys can only come from this save.
    SaveProfileEntry(profiles.context, 0);
    CHECK(profiles.Key(0, L"kdmColorMatchingMode") == L"Mine");
    CHECK(profiles.Key(0, L"wdmColorProfilePath") == L"C:\\mine.icc");
}

TEST_CASE("a control's item is the one its record binds, else the one its symbol names") {
    // Binds the mode combo to another item than the fixture does, so that an answer from the
    // record differs from an answer from the symbol. Both tables are static because the page
    // refers to the control array and the descriptor to the page array without owning them.
    static constexpr std::array<ControlRecord, 1> kRebound = {
        BoundControl(Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE, kModeCombo, Item::wdmColorMatchingText)};
    static constexpr std::array<PageRecord, 1> kPages = {
        DialogPage(Dialog::KLX_IDD_DIALOG_USER_ICMMODE, kRebound)};
    ProfileContext profiles;
    // The open context points at this descriptor, so changing its pages takes effect without
    // opening the context again.
    profiles.tables.pages = kPages;
    const PrinterContext& context = profiles.context;
    struct Case {
        std::uint16_t dialog;
        std::uint16_t control;
        SymbolId symbol;
        ItemId item;  // 0: no row
    };
    // The first row finds the rebound record. The next two name dialogs that have no page in
    // kPages, so the symbol decides: the same combo now yields kdmColorMatchingMode. Symbol 0
    // leaves nothing to fall back on.
    const Case cases[] = {
        {Dialog::KLX_IDD_DIALOG_USER_ICMMODE, kModeCombo, Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE,
         Item::wdmColorMatchingText},
        {Dialog::KLX_IDD_DIALOG_USER_PQC, kModeCombo, Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE,
         Item::kdmColorMatchingMode},
        {Dialog::KLX_IDD_CMMADDPROFILE, kFileEdit, Symbol::KLX_IDC_CMM_EDIT_FILE, Item::wdmCmmProfilePath},
        {Dialog::KLX_IDD_CMMADDPROFILE, kFileEdit, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.dialog);
        CAPTURE(c.symbol);
        const ItemRow* row = FindControlItemRow(context, c.dialog, c.control, c.symbol);
        CHECK((row != nullptr ? row->id : 0) == c.item);
    }
    // The mode row follows the rebound record, while the name row comes from its symbol, since the
    // add-profile dialog has no page here.
    CHECK(FindProfileModeRow(context) == FindItemRow(context, Item::wdmColorMatchingText));
    CHECK(FindProfileNameRow(context) == FindItemRow(context, Item::wdmCmmProfileName));
}

TEST_CASE("an entry is saved from the edits only inside the list") {
    ProfileContext profiles;
    profiles.SetCount(2);
    profiles.SetText(Item::wdmCmmProfileName, L"Mine");
    profiles.SetText(Item::wdmCmmProfilePath, L"C:\\mine.icc");
    // With a count of 2 the valid indexes are 0 and 1, so these are the nearest ones outside at
    // either end.
    for (int index : {-1, 2})
        SaveProfileEntry(profiles.context, index);
    CHECK(profiles.Key(-1, L"kdmColorMatchingMode") == L"<none>");
    CHECK(profiles.Key(2, L"kdmColorMatchingMode") == L"<none>");

    // The edits have not changed since the refused saves, so the index alone makes this one
    // succeed.
    SaveProfileEntry(profiles.context, 1);
    CHECK(profiles.Key(1, L"kdmColorMatchingMode") == L"Mine");
    CHECK(profiles.Key(1, L"wdmColorProfilePath") == L"C:\\mine.icc");
}

TEST_CASE("a line break in a saved name or path ends it, so that it starts no key or section") {
    ProfileContext profiles;
    profiles.SetCount(1);
    // Written as it stands, this text would open a section of its own with a ChapterMax key. Only
    // the part before the first break, "Mine", may be stored.
    profiles.SetText(Item::wdmCmmProfileName, L"Mine\r\n[Profile Printer]\r\nChapterMax=9");
    // Uses a lone line feed, so that cutting at a carriage return only would not be enough.
    profiles.SetText(Item::wdmCmmProfilePath, L"C:\\mine.icc\nCmmCount=9");
    SaveProfileEntry(profiles.context, 0);
    CHECK(profiles.Key(0, L"kdmColorMatchingMode") == L"Mine");
    CHECK(profiles.Key(0, L"wdmColorProfilePath") == L"C:\\mine.icc");
    CHECK(ReadIniString(L"Profile Printer", L"ChapterMax", L"<none>", 16, profiles.iniPath) == L"<none>");
    // The extra line would have landed right below the path key, so it is looked for in the
    // entry's own section.
    CHECK(ReadIniString(FormatProfileSection(profiles.context, 0), L"CmmCount", L"<none>", 16,
                        profiles.iniPath) == L"<none>");
}

TEST_CASE("deleting a profile moves the later ones up and leaves the last section behind") {
    for (bool withDialogs : {true, false}) {
        CAPTURE(withDialogs);
        ProfileContext profiles;
        profiles.context = profiles.Open(withDialogs);
        profiles.SetCount(3);
        for (int i = 0; i < 3; ++i)
            profiles.WriteEntry(i, L"P" + std::to_wstring(i), L"C:\\p" + std::to_wstring(i) + L".icc");
        // Stands for text the user is still typing. A delete that shifted entries through the
        // edits and left them there would show up in the last check.
        profiles.SetText(Item::wdmCmmProfileName, L"typed");

        DeleteProfileEntry(profiles.context, 3);  // past the list
        CHECK(GetCmmCount(profiles.context) == 3);
        // From P0, P1, P2 the delete copies entry 2 over entry 1 and lowers the count to 2.
        // Section 2 still holds P2, but the count no longer reaches it.
        DeleteProfileEntry(profiles.context, 1);
        CHECK(GetCmmCount(profiles.context) == 2);
        CHECK(profiles.Key(0, L"kdmColorMatchingMode") == L"P0");
        CHECK(profiles.Key(1, L"kdmColorMatchingMode") == L"P2");
        CHECK(profiles.Key(1, L"wdmColorProfilePath") == L"C:\\p2.icc");
        CHECK(profiles.Key(2, L"kdmColorMatchingMode") == L"P2");
        CHECK(profiles.Text(Item::wdmCmmProfileName) == L"typed");
    }
}

TEST_CASE("a delete under a count far beyond the nameable profiles moves only those") {
    ProfileContext profiles;
    // Matching values name profiles from 200 on, so entry 55 is value 255, the largest that one
    // byte holds. The count of 300 goes far past that.
    profiles.SetCount(300);
    profiles.WriteEntry(2, L"P2", L"C:\\p2.icc");
    profiles.WriteEntry(55, L"P55", L"C:\\p55.icc");
    DeleteProfileEntry(profiles.context, 1);
    CHECK(GetCmmCount(profiles.context) == 299);
    CHECK(profiles.Key(1, L"kdmColorMatchingMode") == L"P2");
    CHECK(profiles.Key(54, L"kdmColorMatchingMode") == L"P55");
    // A shift that followed the count would have run through these sections; they must stay
    // unwritten although the count itself drops to 299.
    CHECK(profiles.Key(56, L"kdmColorMatchingMode") == L"<none>");
    CHECK(profiles.Key(298, L"kdmColorMatchingMode") == L"<none>");
}

TEST_CASE("a colour-matching value names a stored profile from 200 on, within the list") {
    ProfileContext profiles;
    profiles.SetCount(3);
    struct Case {
        std::uint32_t value;
        int index;
    };
    // The index is the value less 200, if that is below the count of 3: 202 gives 2, while 203
    // would give 3 and is refused. The largest value checks that unsigned arithmetic does not wrap
    // into a valid index.
    for (const Case& c :
         {Case{200, 0}, Case{202, 2}, Case{203, -1}, Case{199, -1}, Case{0, -1}, Case{0xffffffff, -1}}) {
        CAPTURE(c.value);
        CHECK(GetProfileIndexOfValue(profiles.context, c.value) == c.index);
    }
    SetItemValue(profiles.context, Item::wdmColorMatchingLine, 201);
    CHECK(GetProfileIndexOfItem(profiles.context, Item::wdmColorMatchingLine) == 1);

    for (bool withDialogs : {true, false}) {
        CAPTURE(withDialogs);
        // Reopening replaces the whole context, so the item has to be set again on each pass; the
        // count persists in the ini.
        profiles.context = profiles.Open(withDialogs);
        SetItemValue(profiles.context, Item::kdmColorMatchingMode, 202);
        CHECK(GetSelectedProfileIndex(profiles.context) == 2);
    }
}

TEST_CASE("selecting a profile sets the mode item; one outside the list takes the combo's first entry") {
    // Declared ahead of the contexts because the context keeps a pointer to the builder's
    // database.
    OptionDbBuilder builder;
    builder.AddList(Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE, Item::kdmColorMatchingMode,
                    {Value::IDS_COLORMATCHING_AUTO, Value::IDS_COLORMATCHING_OFF});
    ProfileContext profiles;
    profiles.context.options = &builder.database();
    struct Case {
        int count;
        int index;
        std::uint32_t value;
    };
    // Index 2 is inside a list of 5 and gives 200 + 2, but is just past a list of 2 and gives the
    // combo's first entry, stored as 1.
    for (const Case& c : {Case{5, 2, 202}, Case{2, 2, 1}, Case{2, -1, 1}, Case{5, 0, 200}}) {
        CAPTURE(c.count);
        CAPTURE(c.index);
        profiles.SetCount(c.count);
        // Starts from a value that no case expects, so an item left untouched fails.
        SetItemValue(profiles.context, Item::kdmColorMatchingMode, 7);
        SelectProfileInModeItem(profiles.context, c.index);
        CHECK(GetItemValue(profiles.context, Item::kdmColorMatchingMode) == c.value);
    }
}

}  // namespace
}  // namespace kelm::test
