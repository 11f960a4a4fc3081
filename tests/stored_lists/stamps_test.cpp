// Stamps in the settings ini: the count, saves that extend it, loads that take nothing over from
// the stamp loaded before, deletes that move the later stamps down, and counts from a damaged ini.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/stored_lists/stamps.h"
#include "stamp_size_printer.h"

namespace kelm::test {
namespace {

// A stamp's section is its number followed by this ending, as in "Stamp12us"; the bare name is the
// section that holds StampCount.
constexpr wchar_t kLanguageSection[] = L"us";
constexpr std::uint32_t kTextStamp = 1;  // a kdmWmKind with a built-in value

// SaveStamp writes whatever the context holds, so SaveStamps sets text and name anew before each
// save. Afterwards the context still holds the last stamp's text and its number in kdmWmID, which
// the tests below build on.
struct StampPrinter : StampSizePrinter {
    // Saves stamps 0, 1, ... with these texts (wdmWmChar) and names (wdmWmCharName).
    void SaveStamps(const std::vector<std::wstring>& texts) {
        for (std::size_t index = 0; index < texts.size(); ++index) {
            SetText(Item::wdmWmChar, texts[index]);
            SetText(Item::wdmWmCharName, L"Stamp " + std::to_wstring(index));
            SaveStamp(context, static_cast<int>(index));
        }
    }
    // Reads the ini directly instead of through LoadStamp, so a check leaves the context's current
    // stamp alone. A missing key comes back as kAbsentKey, which keeps it apart from a stored
    // empty text.
    std::wstring StoredText(int index) const {
        return Key(L"Stamp" + std::to_wstring(index) + kLanguageSection, L"wdmWmChar", iniPath);
    }
    std::wstring StoredName(int index) const {
        return Key(L"Stamp" + std::to_wstring(index) + kLanguageSection, L"wdmWmCharName", iniPath);
    }
};

TEST_CASE_FIXTURE(StampPrinter, "a save past the count extends it, the uncounted stamp never does") {
    CHECK(FormatStampSection(context, 12) == L"Stamp12us");
    CHECK(GetStampCount(context) == 0);
    // A count of 3 with a save to index 5 tells "index + 1" from "one more": the count becomes 6,
    // not 4. Saving index 2 afterwards lies below the count and leaves it at 6.
    SetStampCount(context, 3);
    SetText(Item::wdmWmChar, L"DRAFT");
    SaveStamp(context, 5);
    CHECK(GetStampCount(context) == 6);
    CHECK(StoredText(5) == L"DRAFT");
    CHECK(GetItemValueId(context, Item::kdmWmID) == 5);
    SaveStamp(context, 2);
    CHECK(GetStampCount(context) == 6);
    // The uncounted stamp has index 256. Its section is written like the others, yet the count
    // stays 6 instead of growing to 257.
    SaveStamp(context, kUncountedStamp);
    CHECK(GetStampCount(context) == 6);
    CHECK(StoredText(kUncountedStamp) == L"DRAFT");
    // Outside 0-256 nothing is written.
    SaveStamp(context, -1);
    // 257 is the first index past the uncounted stamp, as -1 is the first below the list; both
    // saves must leave the file and the count as they were.
    SaveStamp(context, kUncountedStamp + 1);
    CHECK(StoredText(-1) == kAbsentKey);
    CHECK(StoredText(kUncountedStamp + 1) == kAbsentKey);
    CHECK(GetStampCount(context) == 6);
}

TEST_CASE_FIXTURE(StampPrinter,
                  "the uncounted stamp alone keeps the pattern and two-plane fields, and loads them back") {
    struct Extra {
        ItemId item;
        const wchar_t* key;
        std::uint32_t value;
    };
    // The values are all nonzero, so that they can be told from the 0 that the fields are reset to
    // before the loads.
    const Extra extras[] = {{Item::wdmWmLinePitch, L"wdmWmLinePitch", 480},
                            {Item::wdmWmTileColorB, L"wdmWmTileColorB", 255},
                            {Item::wdmWmTileRotate, L"wdmWmTileRotate", 2},
                            {Item::wdmWmSecretPattern, L"wdmWmSecretPattern", 6},
                            {Item::wdmWMPrinterStamp2PlanePrint, L"wdmWMPrinterStamp2PlanePrint", 1},
                            {Item::wdmWMFuncSelectOrder, L"wdmWMFuncSelectOrder", 1}};
    for (const Extra& extra : extras)
        SetItemValue(context, extra.item, extra.value);
    // Both saves run with the same values in the context. That stamp 0's section lacks the keys
    // therefore comes from the save leaving them out, not from their being unset.
    SaveStamp(context, 0);
    SaveStamp(context, kUncountedStamp);
    for (const Extra& extra : extras) {
        CAPTURE(extra.key);
        CHECK(Key(L"Stamp256us", extra.key, iniPath) == std::to_wstring(extra.value));
        CHECK(Key(L"Stamp0us", extra.key, iniPath) == kAbsentKey);
        // With the fields at 0, the values found after loading stamp 256 must come from its
        // section.
        SetItemValue(context, extra.item, 0);
    }
    // Loading a stamp without these keys must leave the fields at 0; this goes first, before the
    // uncounted stamp fills them.
    LoadStamp(context, 0);
    for (const Extra& extra : extras)
        CHECK(GetItemValue(context, extra.item) == 0);
    LoadStamp(context, kUncountedStamp);
    for (const Extra& extra : extras) {
        CAPTURE(extra.key);
        CHECK(GetItemValue(context, extra.item) == extra.value);
    }
}

TEST_CASE_FIXTURE(StampPrinter, "a load takes the stamp's values and numbers it") {
    SaveStamps({L"ONE", L"TWO"});
    // The context still holds "TWO" and number 1 from the last save. A text that no section has,
    // and loading stamp 0 first, make both the text and the number change visibly.
    SetText(Item::wdmWmChar, L"CURRENT");
    LoadStamp(context, 0);
    CHECK(Text(Item::wdmWmChar) == L"ONE");
    CHECK(Text(Item::wdmWmCharName) == L"Stamp 0");
    CHECK(GetItemValueId(context, Item::kdmWmID) == 0);
    LoadStamp(context, 1);
    CHECK(Text(Item::wdmWmChar) == L"TWO");
    CHECK(GetItemValueId(context, Item::kdmWmID) == 1);
}

TEST_CASE_FIXTURE(StampPrinter, "a load says whether the section held a whole stamp of its kind") {
    const ItemRow* kindRow = FindItemRow(context, Item::kdmWmKind);
    // The ini stores the kind as the number that the option table gives for a value id, so the
    // number is looked up here instead of being written into the test.
    const std::wstring textKind =
        std::to_wstring(MapValueIdToValue(context, kindRow, Value::KDMWATER_KIND_TEXT));
    const std::wstring pictureKind =
        std::to_wstring(MapValueIdToValue(context, kindRow, Value::KDMWATER_KIND_IMAGE));
    // These fields go into the stamp with the save: a font, which a whole stamp needs, and no
    // picture, which a text stamp can do without.
    SetText(Item::wdmWmFontName, L"Arial");
    SetText(Item::wdmWmImage, L"");
    SetText(Item::wdmWmImageName, L"");
    SaveStamps({L"TEXT"});
    SetKey(L"Stamp0us", L"kdmWmKind", textKind.c_str(), iniPath);
    struct Case {
        const char* name;
        const wchar_t* key;  // changed in stamp 0's section; null: none
        const wchar_t* value;
        bool loaded;
    };
    // The cases build on one another, since each changes one key of the same section and the
    // earlier changes stay. The image stamp is refused with neither picture key and with
    // wdmWmImage alone, then accepted once wdmWmImageName is there too; emptying its text changes
    // nothing, while emptying the font makes it incomplete again.
    const Case cases[] = {
        {"a text stamp without a picture", nullptr, nullptr, true},
        {"an image stamp without its picture", L"kdmWmKind", pictureKind.c_str(), false},
        {"... with the picture's file only", L"wdmWmImage", L"C:\\stamp.bmp", false},
        {"... and with its name", L"wdmWmImageName", L"Logo", true},
        {"... and without a text", L"wdmWmChar", L"", true},
        {"a stamp without its font", L"wdmWmFontName", L"", false},
        {"a stamp of no kind", L"kdmWmKind", L"", false},
    };
    for (const Case& each : cases) {
        CAPTURE(each.name);
        if (each.key != nullptr)
            SetKey(L"Stamp0us", each.key, each.value, iniPath);
        CHECK(LoadStamp(context, 0) == each.loaded);
        // The stamp is numbered whether or not the load succeeds, so a false result does not mean
        // that the context is unchanged.
        CHECK(GetItemValueId(context, Item::kdmWmID) == 0);
    }
    CHECK_FALSE(LoadStamp(context, 3));  // no section
    CHECK(GetItemValueId(context, Item::kdmWmID) == 3);
}

TEST_CASE_FIXTURE(StampPrinter, "a delete moves the later stamps down and writes the count last") {
    // The names "Stamp 0" to "Stamp 3" travel with the texts and show where a section came from.
    // Stamp 2 is empty on purpose: if its empty text were skipped on the way down, the text of a
    // stamp handled earlier would show up in its place.
    SaveStamps({L"A", L"B", L"", L"D"});
    SetText(Item::wdmWmChar, L"EDITED");
    // This is 3, the number that the last save left. The delete has to work through other stamps
    // and still bring back this number and the edited text.
    const std::uint32_t selected = GetItemValueId(context, Item::kdmWmID);

    // Stamp 2 moves to section 1 and stamp 3 to section 2, and the count drops from 4 to 3.
    // Section 3 keeps its old text, so the count alone tells where the list ends.
    DeleteStamp(context, 1);
    CHECK(GetStampCount(context) == 3);
    CHECK(StoredText(0) == L"A");
    CHECK(StoredText(1).empty());  // stamp 2's empty text, not stamp 0's
    CHECK(StoredName(1) == L"Stamp 2");
    CHECK(StoredText(2) == L"D");
    CHECK(StoredName(2) == L"Stamp 3");
    CHECK(StoredText(3) == L"D");  // the last section stays
    // The settings are those from before the delete.
    CHECK(Text(Item::wdmWmChar) == L"EDITED");
    CHECK(GetItemValueId(context, Item::kdmWmID) == selected);

    // An index outside the list deletes nothing.
    for (int index : {-1, 3, 300})
        DeleteStamp(context, index);
    // Index 3 is now equal to the count. Its section still exists, but it no longer belongs to the
    // list, so deleting it must change nothing.
    CHECK(GetStampCount(context) == 3);
    CHECK(StoredText(2) == L"D");

    // Deleting the last stamp has no later stamp to move; the count goes from 3 to 2 and stamp 1
    // keeps its empty text.
    DeleteStamp(context, 2);
    CHECK(GetStampCount(context) == 2);
    CHECK(StoredText(1).empty());
}

TEST_CASE_FIXTURE(StampPrinter, "a count from the ini is held to the stamps there can be") {
    struct Case {
        const wchar_t* stored;
        int count;
    };
    // A number above 256 is cut to 256, so 100000 gives 256, while a negative number and a text
    // that is no number both give 0.
    for (const Case& c :
         {Case{L"7", 7}, Case{L"256", 256}, Case{L"100000", 256}, Case{L"-5", 0}, Case{L"x", 0}}) {
        CAPTURE(c.count);
        // The same text goes into both files, because the three functions read different sources:
        // the settings ini, the install list, and a file and section named by the caller.
        SetKey(kLanguageSection, L"StampCount", c.stored, iniPath);
        SetKey(kLanguageSection, L"StampCount", c.stored, installPath);
        CHECK(GetStampCount(context) == c.count);
        CHECK(GetInstallStampCount(context) == c.count);
        CHECK(GetFileStampCount(context, iniPath, kLanguageSection) == c.count);
    }
}

TEST_CASE_FIXTURE(StampPrinter, "the install list gives stamps without numbering them") {
    SaveStamps({L"MINE"});
    // The install list has the same sections and keys as the settings ini, so a copy of the ini
    // serves as one.
    CopyFileW(iniPath.c_str(), installPath.c_str(), FALSE);
    SetItemValueId(context, Item::kdmWmID, 7);
    SetText(Item::wdmWmChar, L"");
    LoadInstallStamp(context, 0);
    CHECK(Text(Item::wdmWmChar) == L"MINE");
}

TEST_CASE_FIXTURE(StampPrinter, "the selected built-in stamp is loaded again") {
    SaveStamps({L"A", L"B"});
    // The selection consists of the switch, the kind and the number together. With all three set,
    // the edited text is replaced by stamp 1's stored "B"; with the switch at 0 further down, the
    // edit stays.
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
    SetItemValue(context, Item::kdmWmKind, kTextStamp);
    SetItemValueId(context, Item::kdmWmID, 1);
    SetText(Item::wdmWmChar, L"EDITED");
    ReapplySelectedStamp(context);
    CHECK(Text(Item::wdmWmChar) == L"B");

    SetText(Item::wdmWmChar, L"EDITED");
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 0);
    ReapplySelectedStamp(context);
    CHECK(Text(Item::wdmWmChar) == L"EDITED");
}

TEST_CASE_FIXTURE(StampPrinter, "a refresh writes every stamp again and keeps the settings") {
    SaveStamps({L"A", L"", L"C"});
    // The change is made in the file behind the context's back. It survives the refresh, which
    // therefore takes each stamp from its section before writing it back.
    SetKey(L"Stamp2us", L"wdmWmChar", L"HAND", iniPath);
    SetText(Item::wdmWmChar, L"EDITED");
    RefreshStamps(context);
    CHECK(StoredText(0) == L"A");
    CHECK(StoredText(1).empty());  // not stamp 0's text
    CHECK(StoredText(2) == L"HAND");
    CHECK(Text(Item::wdmWmChar) == L"EDITED");
}

}  // namespace
}  // namespace kelm::test
