// The designated-pages dialog on screen: typed pages join the list with the kind, tray and printing
// chosen for them; a refused text or list is told and changes nothing; deleting asks first; the
// Delete button is greyed on an empty row; the tray lists mark the default trays; and the snapshot
// of each open dialog keeps its own list.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "chapter_fixture.h"
#include "engine/sheet_work.h"
#include "model/extensions/settings_snapshots.h"

namespace kelm::test {
namespace {

using namespace ChapterValue;

// Works the designated-pages dialog through the ChapterDialog fixture: Choose sets the kind, tray
// and printing, Add enters a page text, and the outcome is read back from the entries, the
// selected row, the chapter items and the recorded message boxes. Choose has to come before Add,
// because the pages take whatever is chosen at that moment. Boxes are compared by the text that
// dialog.Text gives for the message numbers below. The last case leaves the dialog closed and
// works on the settings snapshots directly.
constexpr std::uint16_t kBadCharacter = 10067;
constexpr std::uint16_t kMalformed = 10073;
constexpr std::uint16_t kListFull = 10065;
constexpr std::uint16_t kTooManyTrays = 10066;
constexpr std::uint16_t kDuplexSharesTray = 10068;
constexpr std::uint16_t kDeleteQuestion = 10064;
constexpr std::uint16_t kDeleteAllQuestion = 12001;
// Not a message like the numbers above: this text is the ending of a marked entry in the tray
// list.
constexpr std::uint16_t kChapterTrayMark = 921;

// Builds an entry of kind Copy. The refused cases pass page 0, which is never used there, since
// their pages come from the typed text.
DesignatedPageEntry CopyEntry(std::uint16_t page, std::uint16_t tray, std::uint8_t print) {
    return {.page = page, .tray = tray, .kind = ChapterValue::Copy, .print = print};
}

TEST_CASE("typed pages join the list in page order; a listed page takes the new kind") {
    ChapterDialog dialog(L"chapter add");
    REQUIRE(dialog.harness.ready());
    REQUIRE(dialog.Open());
    // The list box has a row for every place, filled or not, so it counts 10 before any page is
    // added. Its row count therefore says nothing about the number of entries.
    CHECK(dialog.harness.Send(ChapterControl::List, LB_GETCOUNT) == 10);

    dialog.Choose(Copy, Tray2, PrintOn);
    // The range is written backwards and after a higher page: 3-1 must be read as 1, 2, 3, and the
    // page 5 typed first must end up last.
    dialog.Add(L"5,3-1");
    CHECK(dialog.Entries() ==
          std::vector<DesignatedPageEntry>{CopyEntry(1, Tray2, PrintOn), CopyEntry(2, Tray2, PrintOn),
                                           CopyEntry(3, Tray2, PrintOn), CopyEntry(5, Tray2, PrintOn)});
    // Rows count from 0, so row 3 is page 5, the last of four entries. The second add selects the
    // last filled row too: row 4, again page 5, although page 4 was the one typed last.
    CHECK(dialog.SelectedRow() == 3);
    // Four pages share one tray, so the item counts distinct trays and not entries.
    CHECK(GetItemValue(dialog.context(), Item::wdmChapterTrayNum) == 1);
    CHECK(GetItemValue(dialog.context(), Item::wdmChapterUseTray1) == Tray2);

    dialog.Choose(Break);
    // Page 2 is already listed as a copy and page 4 is new. Page 2 changes its kind in place and
    // loses its tray and printing, so the list grows from four entries to five, not six.
    dialog.Add(L"2,4");
    const std::vector<DesignatedPageEntry> expected{CopyEntry(1, Tray2, PrintOn),
                                                    {.page = 2, .kind = Break},
                                                    CopyEntry(3, Tray2, PrintOn),
                                                    {.page = 4, .kind = Break},
                                                    CopyEntry(5, Tray2, PrintOn)};
    CHECK(dialog.Entries() == expected);
    CHECK(dialog.SelectedRow() == 4);
    CHECK(dialog.boxes.shown.empty());

    // An empty text adds nothing and says nothing.
    dialog.Add(L"");
    CHECK(dialog.Entries() == expected);
    CHECK(dialog.boxes.shown.empty());
}

TEST_CASE("a refused text or list is told with a warning, keeps the list and gives the edit the focus") {
    struct Case {
        const char* what;
        // The two limits are handed to Open: how many pages the list takes and how many different
        // trays it may use.
        std::uint32_t capacity;
        std::uint32_t trays;
        std::vector<DesignatedPageEntry> before;  // added one by one
        const wchar_t* text;
        DesignatedPageEntry next;  // the kind, tray and printing of the refused pages
        std::uint16_t message;
    };
    // Each row breaks one rule. With 10 places, 1-11 needs 11 and must be refused whole rather
    // than cut to the first ten. 99999 does not fit the 16-bit page number, whose highest value is
    // 65535, and counts as malformed, not as a full list. With a limit of one tray, a page from
    // Tray2 is refused beside one from Tray1.
    const Case cases[] = {
        {"a blank",
         10,
         2,
         {CopyEntry(2, Tray1, PrintOn)},
         L"1 3",
         CopyEntry(0, Tray1, PrintOn),
         kBadCharacter},
        {"an open range",
         10,
         2,
         {CopyEntry(2, Tray1, PrintOn)},
         L"3-",
         CopyEntry(0, Tray1, PrintOn),
         kMalformed},
        {"a page too large",
         10,
         2,
         {CopyEntry(2, Tray1, PrintOn)},
         L"99999",
         CopyEntry(0, Tray1, PrintOn),
         kMalformed},
        {"a range past the list", 10, 2, {}, L"1-11", CopyEntry(0, Tray1, PrintOn), kListFull},
        {"a full list",
         3,
         2,
         {CopyEntry(1, Tray1, PrintOn), CopyEntry(2, Tray1, PrintOn), CopyEntry(3, Tray1, PrintOn)},
         L"9",
         CopyEntry(0, Tray1, PrintOn),
         kListFull},
        {"a tray too many",
         10,
         1,
         {CopyEntry(1, Tray1, PrintOn)},
         L"4",
         CopyEntry(0, Tray2, PrintOn),
         kTooManyTrays},
        {"two-sided beside one-sided",
         10,
         2,
         {CopyEntry(1, Tray1, PrintOn)},
         L"4",
         CopyEntry(0, Tray1, PrintDuplex),
         kDuplexSharesTray},
    };
    for (const Case& row : cases) {
        CAPTURE(std::string(row.what));
        ChapterDialog dialog(L"chapter refused");
        REQUIRE(dialog.harness.ready());
        REQUIRE(dialog.Open(row.capacity, row.trays));
        for (const DesignatedPageEntry& entry : row.before) {
            dialog.Choose(entry.kind, entry.tray, entry.print);
            dialog.Add(std::to_wstring(entry.page));
        }
        // Makes sure that the starting entries really went in. Otherwise the later check for an
        // unchanged list could pass on a list that was never filled.
        REQUIRE(dialog.Entries() == row.before);
        // Noted before the refused add, so that a tray counted for pages that were then turned
        // down would be noticed.
        const std::uint32_t traysInUse = GetItemValue(dialog.context(), Item::wdmChapterTrayNum);
        dialog.Choose(row.next.kind, row.next.tray, row.next.print);
        dialog.Add(row.text);
        // REQUIRE rather than CHECK, because the next lines read element 0. It also rules out a
        // second warning for the same text.
        REQUIRE(dialog.boxes.shown.size() == 1);
        CHECK(dialog.boxes.shown[0].text == dialog.Text(row.message));
        // The mask leaves only the icon bits of the style, so the buttons of the box do not matter
        // here.
        CHECK((dialog.boxes.shown[0].style & MB_ICONMASK) == MB_ICONWARNING);
        CHECK(dialog.Entries() == row.before);
        CHECK(GetItemValue(dialog.context(), Item::wdmChapterTrayNum) == traysInUse);
        CHECK(GetFocus() == dialog.harness.control(ChapterControl::PageEdit));
    }
}

TEST_CASE("a full list still takes a page it holds, and two-sided pages may share a tray") {
    ChapterDialog dialog(L"chapter full");
    REQUIRE(dialog.harness.ready());
    // Three places, all filled by 1-3 below. Page 2 typed again needs no new place, so the full
    // list must not refuse it.
    REQUIRE(dialog.Open(3, 2));
    // Duplex pages exclude a tray only for one-sided ones. Here all pages in Tray1 are two-sided,
    // so no warning is due.
    dialog.Choose(Copy, Tray1, PrintDuplex);
    dialog.Add(L"1-3");
    dialog.Choose(Copy, Tray1, PrintDuplex);
    dialog.Add(L"2");
    CHECK(dialog.boxes.shown.empty());
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1, 2, 3});
}

TEST_CASE("Delete is greyed on an empty row; deleting asks, and only OK removes") {
    // One answer for each question, used in order: Delete is cancelled once and confirmed twice,
    // then Delete All is confirmed.
    ChapterDialog dialog(L"chapter delete", {IDCANCEL, IDOK, IDOK, IDOK});
    REQUIRE(dialog.harness.ready());
    REQUIRE(dialog.Open());
    dialog.Choose(Copy, Tray1, PrintOn);
    dialog.Add(L"1-3");

    // Three pages fill rows 0 to 2, so row 5 exists in the list box but holds no entry.
    dialog.SelectRow(5);
    CHECK_FALSE(IsWindowEnabled(dialog.harness.control(ChapterControl::Delete)));
    dialog.SelectRow(1);
    CHECK(IsWindowEnabled(dialog.harness.control(ChapterControl::Delete)));

    dialog.harness.Click(ChapterControl::Delete);  // Cancel
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1, 2, 3});
    dialog.harness.Click(ChapterControl::Delete);  // OK
    // Page 2 was in row 1. Page 3 moves up into that row, which stays selected, so the next Delete
    // removes page 3.
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1, 3});
    CHECK(dialog.SelectedRow() == 1);
    // The last entry gone, the row before it is selected.
    dialog.harness.Click(ChapterControl::Delete);
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1});
    CHECK(dialog.SelectedRow() == 0);

    dialog.harness.Click(ChapterControl::DeleteAll);
    CHECK(dialog.Pages().empty());
    // An emptied list still has row 0 selected rather than no row.
    CHECK(dialog.SelectedRow() == 0);
    // Comparing the whole sequence also proves that nothing else asked: three single deletions,
    // the cancelled one included, and one deletion of all.
    CHECK(MessageBoxScript::Texts() ==
          std::vector<std::wstring>{dialog.Text(kDeleteQuestion), dialog.Text(kDeleteQuestion),
                                    dialog.Text(kDeleteQuestion), dialog.Text(kDeleteAllQuestion)});
    for (const MessageBoxScript::Shown& box : MessageBoxScript::shown)
        CHECK((box.style & MB_TYPEMASK) == MB_OKCANCEL);
}

TEST_CASE("the tray list marks the trays set aside for designated pages") {
    ChapterDialog dialog(L"chapter trays");
    REQUIRE(dialog.harness.ready());
    constexpr std::uint32_t kSecondTrayIndexBit = 1u << 1;
    // The item is a set of bits counted from tray index 0, so bit 1 is the second tray. It is set
    // before Open, so that it is in force when the tray list is filled.
    SetItemValue(dialog.context(), Item::kdmTrayChapterSep1, kSecondTrayIndexBit);
    REQUIRE(dialog.Open());
    HWND trays = dialog.harness.control(ChapterControl::Tray);
    const auto count = SendMessageW(trays, CB_GETCOUNT, 0, 0);
    // More than one entry is needed to see both a marked and an unmarked one. A failed query,
    // which gives -1, stops here as well.
    REQUIRE(count > 1);
    const std::wstring mark = dialog.Text(kChapterTrayMark);
    int marked = 0;
    for (int entry = 0; entry < count; ++entry) {
        wchar_t text[128]{};
        SendMessageW(trays, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
        const bool hasMark = std::wstring(text).ends_with(mark);
        marked += hasMark ? 1 : 0;
        CAPTURE(entry);
        // Checked both ways: the mark must be there for the second tray and missing for every
        // other entry. The entry is known by its item data, not by its position.
        CHECK(hasMark == (SendMessageW(trays, CB_GETITEMDATA, entry, 0) == Value::IDS_SOURCE_TRAY2));
    }
    // The comparison in the loop would also hold if the second tray were not listed at all, so the
    // number of marks is checked separately.
    CHECK(marked == 1);
}

TEST_CASE("each open dialog keeps its own copy of the list for its Cancel") {
    ChapterDialog dialog(L"chapter levels");
    REQUIRE(dialog.harness.ready());
    PrinterContext& context = dialog.context();
    // The dialog is not opened in this case, so the capacity that Open is given elsewhere is set
    // by hand.
    SetItemValue(context, Item::wdmChapterMax, 10);
    // Clears the whole list before writing, so that going from two pages to one leaves no old page
    // behind. The entries and wdmChapterNum are stored apart and must be changed together.
    const auto setList = [&](std::vector<std::uint16_t> pages) {
        std::span<DesignatedPageEntry> list = GetDesignatedPages(context);
        std::ranges::fill(list, DesignatedPageEntry{});
        for (std::size_t i = 0; i < pages.size(); ++i)
            list[i].page = pages[i];
        SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(pages.size()));
    };
    setList({1});
    PushSettingsSnapshot(context);
    setList({1, 2});
    PushSettingsSnapshot(context);
    setList({1, 2, 3});
    // Passing true restores the newest snapshot, taken when the list was 1, 2, so page 3
    // disappears again.
    PopSettingsSnapshot(context, true);
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1, 2});
    PushSettingsSnapshot(context);
    setList({9});
    // Passing false drops the snapshot and keeps the current list with page 9. The next call
    // restores the one below it, taken first of all, which brings back page 1 alone.
    PopSettingsSnapshot(context, false);
    PopSettingsSnapshot(context, true);
    CHECK(dialog.Pages() == std::vector<std::uint16_t>{1});
}

}  // namespace
}  // namespace kelm::test
