// The repair of the stored custom sizes and stamps of the settings ini from the install list:
// which ones count as incomplete, and that a repair fills what is missing and leaves the rest.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "first_run_fixture.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/stamps.h"

namespace kelm::test {
namespace {

// Serves twice: as the section that holds the counts, and as the ending of each entry's own
// section, as in Stamp0us.
constexpr wchar_t kLanguage[] = L"us";
constexpr std::uint32_t kTextStamp = 1;  // kdmWmKind
constexpr std::uint32_t kImageStamp = 2;

// Writes its test data through the context: the helpers set the items and then save them as a
// section. They therefore change the context's items, and a test that checks those has to set them
// after its last helper call.
struct RepairFixture : FirstRunFixture {
    // The ini key is looked up from the item, so the tests follow the names that the saving code
    // uses.
    std::wstring KeyOf(ItemId id) { return GetItemKeyName(context, id); }

    void SetText(ItemId id, const wchar_t* text) { SetRowString(context, FindItemRow(context, id), text); }
    std::wstring Text(ItemId id) {
        wchar_t buffer[600] = {};
        GetRowString(context, FindItemRow(context, id), buffer);
        return buffer;
    }

    // A stamp of the items into `path`, section "Stamp<index>us".
    void WriteStamp(const std::wstring& path, int index, std::uint32_t kind, const wchar_t* text,
                    const wchar_t* image, std::uint32_t angle) {
        // The text and the image are written whatever the kind is, and each also serves as its own
        // name. A test can thus leave out exactly one part.
        SetItemValue(context, Item::kdmWmKind, kind);
        SetText(Item::wdmWmChar, text);
        SetText(Item::wdmWmCharName, text);
        SetText(Item::wdmWmImage, image);
        SetText(Item::wdmWmImageName, image);
        SetText(Item::wdmWmFontName, L"Arial");
        SetItemValue(context, Item::wdmWmAngle, angle);
        const std::wstring section = L"Stamp" + std::to_wstring(index) + kLanguage;
        // The flag picks the stamp's items for saving, so the section gets these and not the
        // context's other settings.
        REQUIRE(SaveSettingsFile(context, path, {.flags = SettingsFileFlag::StampClass, .section = section}));
    }

    void WriteFreeSize(const std::wstring& path, int index, const wchar_t* name, std::uint32_t width) {
        SetText(Item::wdmFreeSizeName, name);
        SetItemValue(context, Item::wdmFreeSizeWidth, width);
        // The length follows from the width: 1003 gives 2006. The tray is the same for all sizes,
        // so it cannot tell where a size came from.
        SetItemValue(context, Item::wdmFreeSizeLength, width * 2);
        SetItemValue(context, Item::wdmFreeSizeTray, 7);
        SetItemValue(context, Item::wdmFreeSizeOrient, DMORIENT_PORTRAIT);
        const std::wstring section = L"FreeSize" + std::to_wstring(index) + kLanguage;
        REQUIRE(SaveSettingsFile(context, path, {.flags = SettingsFileFlag::CustomSize, .section = section}));
    }

    // The count lies in the language's section, apart from the entries, so the two can be made to
    // disagree.
    void SetCount(const std::wstring& path, const wchar_t* key, int count) const {
        REQUIRE(WriteIniString(kLanguage, key, std::to_wstring(count).c_str(), path));
    }
    // Leaves the key in place with an empty value; to remove an entry altogether the tests delete
    // its section.
    void Empty(const std::wstring& sectionName, ItemId id) {
        REQUIRE(WriteIniString(sectionName, KeyOf(id).c_str(), L"", settingsIni));
    }
    std::wstring Stored(const std::wstring& sectionName, ItemId id) {
        return Read(settingsIni, sectionName, KeyOf(id).c_str());
    }
    // The whole text of the file, so that comparing two of them shows a change in any section.
    std::string SettingsText() const { return ReadFileImage(settingsIni).text; }

    // The install list's two stamps and ten custom sizes; the stored lists as complete copies.
    void InstallLists() {
        // The origin of an entry can be read from its values: the list's sizes are 1000 to 1009
        // wide and named Installed, the stored ones 5000 to 5009 and named Mine. The list has two
        // stamps but the settings ini only one, so a repair after this has a stamp to add even if
        // nothing is emptied.
        SetCount(installList, L"StampCount", 2);
        WriteStamp(installList, 0, kTextStamp, L"CONFIDENTIAL", L"", 45);
        WriteStamp(installList, 1, kImageStamp, L"", L"C:\\logo.bmp", 0);
        SetCount(installList, L"FreeSizeCount", kStoredFreeSizes);
        for (int index = 0; index < kStoredFreeSizes; ++index)
            WriteFreeSize(installList, index, L"Installed", 1000 + index);
        SetCount(settingsIni, L"StampCount", 1);
        WriteStamp(settingsIni, 0, kTextStamp, L"MINE", L"", 30);
        SetCount(settingsIni, L"FreeSizeCount", kStoredFreeSizes);
        for (int index = 0; index < kStoredFreeSizes; ++index)
            WriteFreeSize(settingsIni, index, L"Mine", 5000 + index);
    }
};

TEST_CASE_FIXTURE(RepairFixture, "which stored stamps count as complete") {
    struct Case {
        const char* label;
        std::uint32_t kind;
        ItemId emptied;  // 0: none
        bool repaired;
    };
    // A stamp needs the parts of its own kind: a text stamp its text and the text's name, an image
    // stamp its image. The other kind's part may be empty. The kind, angle and font are needed by
    // both.
    const Case cases[] = {
        {"a whole text stamp", kTextStamp, 0, false},
        {"a text stamp without an image", kTextStamp, Item::wdmWmImage, false},
        {"a text stamp without its text", kTextStamp, Item::wdmWmChar, true},
        {"a text stamp without its text's name", kTextStamp, Item::wdmWmCharName, true},
        {"an image stamp without a text", kImageStamp, Item::wdmWmChar, false},
        {"an image stamp without its image", kImageStamp, Item::wdmWmImage, true},
        {"a stamp without its kind", kTextStamp, Item::kdmWmKind, true},
        {"a stamp without its angle", kTextStamp, Item::wdmWmAngle, true},
        {"a stamp without its font", kImageStamp, Item::wdmWmFontName, true},
    };
    InstallLists();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.label));
        WriteStamp(settingsIni, 0, c.kind, L"MINE", L"C:\\mine.bmp", 30);
        // The list has two stamps, so the stored count is raised to 2 and a second, complete stamp
        // is written. Otherwise the missing stamp would change the file in every case and hide
        // what the first one does.
        SetCount(settingsIni, L"StampCount", 2);
        WriteStamp(settingsIni, 1, kTextStamp, L"SECOND", L"", 90);
        if (c.emptied != 0)
            Empty(L"Stamp0us", c.emptied);
        // Taken after the item was emptied, so that a difference can only come from the repair.
        const std::string before = SettingsText();
        // True also when there was nothing to repair; only the file's text tells the two apart.
        CHECK(RepairStoredLists(context));
        CHECK((SettingsText() != before) == c.repaired);
    }
}

TEST_CASE_FIXTURE(RepairFixture,
                  "a repaired stamp takes what it lacks from the install list and keeps the rest") {
    InstallLists();
    Empty(L"Stamp0us", Item::wdmWmChar);
    // Set after InstallLists, whose helpers leave their own values in the items. 180 is neither
    // the stored angle, 30, nor the list's, 45, so a repair that left its working values behind
    // would show.
    SetItemValue(context, Item::wdmWmAngle, 180);
    SetText(Item::wdmWmChar, L"ON SCREEN");

    CHECK(RepairStoredLists(context));
    // Only the emptied text comes from the list. The name is still MINE and the angle 30, where
    // the list has CONFIDENTIAL and 45.
    CHECK(Stored(L"Stamp0us", Item::wdmWmChar) == L"CONFIDENTIAL");
    CHECK(Stored(L"Stamp0us", Item::wdmWmCharName) == L"MINE");
    CHECK(Stored(L"Stamp0us", Item::wdmWmAngle) == L"30");
    // The install list has more stamps: the count follows it and the new stamp is the list's.
    CHECK(Read(settingsIni, kLanguage, L"StampCount") == L"2");
    CHECK(Stored(L"Stamp1us", Item::wdmWmImage) == L"C:\\logo.bmp");
    CHECK(Stored(L"Stamp1us", Item::kdmWmKind) == std::to_wstring(kImageStamp));
    // The image stamp has no text: none of the stamp repaired before it carries over.
    CHECK(Stored(L"Stamp1us", Item::wdmWmChar) == L"");
    CHECK(Stored(L"Stamp1us", Item::wdmWmCharName) == L"");
    // The context's settings are as they were.
    CHECK(GetItemValue(context, Item::wdmWmAngle) == 180);
    CHECK(Text(Item::wdmWmChar) == L"ON SCREEN");

    // Complete now: nothing more is written.
    const std::string repaired = SettingsText();
    // The added image stamp has an empty text and still counts as complete, so a second repair
    // leaves the file as it is.
    CHECK(RepairStoredLists(context));
    CHECK(SettingsText() == repaired);
}

TEST_CASE_FIXTURE(RepairFixture, "no stored stamp at all takes the install list's") {
    // Only the install list is written here; the settings ini has neither a count nor a stamp
    // section before the repair.
    SetCount(installList, L"StampCount", 2);
    WriteStamp(installList, 0, kTextStamp, L"CONFIDENTIAL", L"", 45);
    WriteStamp(installList, 1, kImageStamp, L"", L"C:\\logo.bmp", 0);
    CHECK(RepairStoredLists(context));
    CHECK(Read(settingsIni, kLanguage, L"StampCount") == L"2");
    CHECK(Stored(L"Stamp0us", Item::wdmWmChar) == L"CONFIDENTIAL");
    CHECK(Stored(L"Stamp1us", Item::wdmWmImage) == L"C:\\logo.bmp");
}

TEST_CASE_FIXTURE(RepairFixture, "only the incomplete custom sizes are loaded again") {
    InstallLists();
    // A size is replaced as a whole, unlike a stamp. One missing tray also brings the list's name
    // and the width 1003 in place of 5003.
    Empty(L"FreeSize3us", Item::wdmFreeSizeTray);
    Empty(L"FreeSize5us", Item::wdmFreeSizeName);  // a size may be unnamed
    // Removes the section itself, so the size is missing and not just incomplete.
    REQUIRE(WriteIniString(L"FreeSize8us", nullptr, nullptr, settingsIni));
    // Too small on purpose. The count has to return to ten, and the complete sizes from index 4 on
    // must keep their own values although the count leaves them out.
    SetCount(settingsIni, L"FreeSizeCount", 4);

    CHECK(RepairStoredLists(context));
    CHECK(Read(settingsIni, kLanguage, L"FreeSizeCount") == std::to_wstring(kStoredFreeSizes));
    CHECK(Stored(L"FreeSize3us", Item::wdmFreeSizeName) == L"Installed");
    CHECK(Stored(L"FreeSize3us", Item::wdmFreeSizeWidth) == L"1003");
    CHECK(Stored(L"FreeSize3us", Item::wdmFreeSizeTray) == L"7");
    CHECK(Stored(L"FreeSize8us", Item::wdmFreeSizeWidth) == L"1008");
    CHECK(Stored(L"FreeSize5us", Item::wdmFreeSizeName) == L"");
    // Still the stored width and not 1005: an empty name alone does not make a size incomplete.
    CHECK(Stored(L"FreeSize5us", Item::wdmFreeSizeWidth) == L"5005");
    // The sizes that nobody touched. 3 and 8 were loaded again, and 5 is checked above.
    for (int index : {0, 1, 2, 4, 6, 7, 9}) {
        CAPTURE(index);
        CHECK(Stored(L"FreeSize" + std::to_wstring(index) + kLanguage, Item::wdmFreeSizeWidth) ==
              std::to_wstring(5000 + index));
    }
}

TEST_CASE_FIXTURE(RepairFixture,
                  "the lists are not repaired without the printer's name or the install list") {
    // Both sources of the name are emptied, as either could still supply it.
    context.printer = nullptr;
    context.work.printerName.clear();
    CHECK_FALSE(RepairStoredLists(context));
    PrinterContext withoutList = Open();
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x') + L".ini";
    // The path is too long to open, which stands for an install list that cannot be had. The
    // settings ini path of this context is still a usable one.
    withoutList.model.installListName = tooLong.c_str();
    CHECK_FALSE(RepairStoredLists(withoutList));
    // The settings ini was never written in this test, and neither refused repair may create it.
    CHECK(ReadFileImage(settingsIni).state == FileImage::State::NotFound);
}

}  // namespace
}  // namespace kelm::test
