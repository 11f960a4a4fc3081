// The designated-page array and its four keys an entry in a printer section: the array follows
// the list's capacity, a count beyond it is cut, and a save ends the list at the first page 0.
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "chapter_fixture.h"
#include "platform/handles.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/settings_files/settings_file_io.h"
#include "test_files.h"

namespace kelm::test {
namespace {

// Saves lists of designated pages to ini files, loads them back and compares the result with the
// array in memory. WriteEntry seeds a section key by key, so a load can be tested without relying
// on a save, and Same compares two entries field by field. The tests set capacity and count with
// SetList, fill or read the array through GetDesignatedPages, then save or load. The count in use
// is the item wdmChapterNum, which a save or a load may lower, so it is checked along with the
// entries.
void WriteEntry(const std::wstring& path, const std::wstring& section, std::size_t index,
                const DesignatedPageEntry& entry) {
    const auto put = [&](ChapterKey key, std::uint32_t value) {
        WriteIniString(section, FormatChapterKey(index, key).c_str(), std::to_wstring(value).c_str(), path);
    };
    put(ChapterKey::Page, entry.page);
    put(ChapterKey::Tray, entry.tray);
    put(ChapterKey::Kind, entry.kind);
    put(ChapterKey::Print, entry.print);
}

bool Same(const DesignatedPageEntry& a, const DesignatedPageEntry& b) {
    return a.page == b.page && a.tray == b.tray && a.kind == b.kind && a.print == b.print;
}

TEST_CASE("the keys of an entry are numbered from 1") {
    CHECK(FormatChapterKey(0, ChapterKey::Page) == L"wdmChapterPage1");
    CHECK(FormatChapterKey(9, ChapterKey::Tray) == L"wdmChapterTray10");
    CHECK(FormatChapterKey(2, ChapterKey::Kind) == L"wdmChapterKind3");
    CHECK(FormatChapterKey(3, ChapterKey::Print) == L"wdmChapterPrint4");
}

TEST_CASE("the array holds one entry more than the capacity and follows a change of it") {
    ChapterContext chapters;
    chapters.SetList(4, 3);
    CHECK(GetDesignatedPages(chapters.context).size() == 5);
    // Index 2 is the last of the three entries in use. Index 3 exists in the five-element array,
    // yet the lookup is bounded by the count as well and gives null.
    GetChapterEntry(chapters.context, 2)->page = 7;
    CHECK(GetChapterEntry(chapters.context, 3) == nullptr);  // not in use

    chapters.SetList(8, 8);
    CHECK(GetDesignatedPages(chapters.context).size() == 9);
    CHECK(GetChapterEntry(chapters.context, 2)->page == 7);
    CHECK(GetChapterEntry(chapters.context, 7)->page == 0);

    chapters.SetList(2, 8);  // a count beyond the array finds no entry past it
    CHECK(GetDesignatedPages(chapters.context).size() == 3);
    // Index 2 is the extra element and is found because the count of 8 covers it; 3 and 7 are
    // below the count but past the array.
    CHECK(GetChapterEntry(chapters.context, 2) != nullptr);
    CHECK(GetChapterEntry(chapters.context, 3) == nullptr);
    CHECK(GetChapterEntry(chapters.context, 7) == nullptr);
}

TEST_CASE(
    "saving {5, 9, 0, 12} writes three entries into the file's section and ends the list at the page 0") {
    ChapterContext chapters;
    const std::wstring file = chapters.folder.File(L"saved.kst");
    // The old wdmChapterPage1=77 has to be replaced where it stands, while KstVersion and the
    // section after it must come through unchanged.
    WriteText(file, "[Driver Section]\r\nKstVersion=300\r\nwdmChapterPage1=77\r\n\r\n[Other]\r\nx=1\r\n");
    chapters.SetList(6, 4);
    // The members are page, tray, kind, print, but the file gets Page, Kind, Tray, Print: {5, 3,
    // 1, 2} becomes Page1=5, Kind1=1, Tray1=3, Print1=2.
    const std::vector<DesignatedPageEntry> list = {{5, 3, 1, 2}, {9, 4, 0, 1}, {0, 2, 2, 0}, {12, 1, 0, 1}};
    std::ranges::copy(list, GetDesignatedPages(chapters.context).begin());

    SaveChapterEntries(chapters.context, {.iniPath = file, .section = L"Driver Section"});
    // The entry with page 0 is written as the end mark but not counted, so the count drops from 4
    // to 2 and the entry with page 12 stays out of the file.
    CHECK(GetItemValue(chapters.context, Item::wdmChapterNum) == 2);
    CHECK(ReadText(file) ==
          "[Driver Section]\r\nKstVersion=300\r\nwdmChapterPage1=5\r\n"
          "wdmChapterKind1=1\r\nwdmChapterTray1=3\r\nwdmChapterPrint1=2\r\n"
          "wdmChapterPage2=9\r\nwdmChapterKind2=0\r\nwdmChapterTray2=4\r\nwdmChapterPrint2=1\r\n"
          "wdmChapterPage3=0\r\nwdmChapterKind3=2\r\nwdmChapterTray3=2\r\nwdmChapterPrint3=0\r\n"
          "\r\n[Other]\r\nx=1\r\n");
    CHECK_FALSE(Exists(chapters.iniPath));  // the settings ini was not the store
}

TEST_CASE("a printer name with brackets names its section as the ini calls do") {
    ChapterContext chapters;
    chapters.context.work.printerName = L"Office [2nd floor]";
    chapters.SetList(2, 1);
    GetDesignatedPages(chapters.context)[0] = {3, 1, 0, 1};
    SaveChapterEntries(chapters.context);
    CHECK(ChapterContext::Key(chapters.iniPath, L"Office [2nd floor]", L"wdmChapterPage1") == L"3");
    // Clearing the entry makes sure that the 3 checked below comes from the store and not from the
    // array.
    GetDesignatedPages(chapters.context)[0] = {};
    CHECK(LoadChapterEntries(chapters.context) == 1);
    CHECK(GetDesignatedPages(chapters.context)[0].page == 3);
}

TEST_CASE("a list without a page 0 is written up to its count, in the settings ini by default") {
    ChapterContext chapters;
    chapters.SetList(3, 2);
    GetDesignatedPages(chapters.context)[0] = {4, 1, 0, 1};
    GetDesignatedPages(chapters.context)[1] = {8, 2, 1, 0};
    // This entry lies in the array but past the count of 2, so a save that ran to the capacity
    // would show up as wdmChapterPage3.
    GetDesignatedPages(chapters.context)[2] = {16, 2, 1, 0};
    SaveChapterEntries(chapters.context);
    CHECK(chapters.Key(L"wdmChapterPage2") == L"8");
    CHECK(chapters.Key(L"wdmChapterPage3") == L"<none>");
    CHECK(GetItemValue(chapters.context, Item::wdmChapterNum) == 2);
}

TEST_CASE("a load reads the entries in use, zeroes the rest and cuts a count beyond the capacity") {
    ChapterContext chapters;
    const std::vector<DesignatedPageEntry> stored = {{3, 5, 1, 1}, {6, 7, 2, 0}, {9, 1, 0, 2}, {12, 2, 1, 1}};
    for (std::size_t i = 0; i < stored.size(); ++i)
        WriteEntry(chapters.iniPath, kChapterPrinter, i, stored[i]);

    // loaded is the smaller of capacity and count: a count of 65535 with room for 2 gives 2.
    struct Case {
        std::uint32_t capacity, count, loaded;
    };
    for (const Case& c : {Case{4, 2, 2}, Case{3, 4, 3}, Case{2, 65535, 2}}) {
        CAPTURE(c.capacity);
        CAPTURE(c.count);
        // A slot that the load failed to zero would still hold the 99s.
        chapters.context.work.designatedPages.assign(c.capacity + 1, {99, 99, 99, 99});
        chapters.SetList(c.capacity, c.count);
        CHECK(LoadChapterEntries(chapters.context) == c.loaded);
        CHECK(GetItemValue(chapters.context, Item::wdmChapterNum) == c.loaded);
        const std::span<DesignatedPageEntry> entries = GetDesignatedPages(chapters.context);
        for (std::size_t i = 0; i < c.capacity; ++i) {
            CAPTURE(i);
            // With capacity 4 and count 2, entries 2 and 3 have keys in the ini but must read as
            // zeros: the count decides, not the presence of keys.
            CHECK(Same(entries[i], i < c.loaded ? stored[i] : DesignatedPageEntry{}));
        }
    }
}

TEST_CASE("a load from a settings file reads the section that stood for the printer's name") {
    ChapterContext chapters;
    const std::wstring file = chapters.folder.File(L"loaded.kst");
    WriteEntry(file, L"Driver Section", 0, {21, 4, 2, 1});
    // A different entry under the printer's own name shows up if the load ignores the file and
    // section it was given.
    WriteEntry(chapters.iniPath, kChapterPrinter, 0, {1, 1, 1, 1});
    chapters.SetList(2, 1);
    CHECK(LoadChapterEntries(chapters.context, {.iniPath = file, .section = L"Driver Section"}) == 1);
    CHECK(Same(GetDesignatedPages(chapters.context)[0], {21, 4, 2, 1}));

    chapters.SetList(2, 0);  // no entry in use: nothing is read
    // The 5s stay because a count of 0 also skips the zeroing of unused entries that a larger
    // count brings.
    GetDesignatedPages(chapters.context)[1] = {5, 5, 5, 5};
    CHECK(LoadChapterEntries(chapters.context, {.iniPath = file, .section = L"Driver Section"}) == 0);
    CHECK(GetDesignatedPages(chapters.context)[1].page == 5);
}

TEST_CASE("a store that another program holds open for writing is still read, not taken as empty") {
    ChapterContext chapters;
    WriteEntry(chapters.iniPath, kChapterPrinter, 0, {14, 6, 1, 2});
    WriteEntry(chapters.iniPath, kChapterPrinter, 1, {30, 2, 0, 1});
    // The handle has write access and stays open to the end of the test. Opening the file without
    // sharing writes fails while it exists.
    const UniqueFileHandle writer(CreateFileW(chapters.iniPath.c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    REQUIRE(writer);
    // This proves the setup: the whole-file read fails here, so the entries below must reach the
    // load by another way.
    REQUIRE(ReadFileImage(chapters.iniPath).state == FileImage::State::Failed);

    chapters.SetList(3, 2);
    CHECK(LoadChapterEntries(chapters.context) == 2);
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(chapters.context);
    CHECK(Same(entries[0], {14, 6, 1, 2}));
    CHECK(Same(entries[1], {30, 2, 0, 1}));
}

}  // namespace
}  // namespace kelm::test
