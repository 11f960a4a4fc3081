// The user's road over the covers page of the document sheet: a front cover, slip sheets and
// designated pages set in the dialogs its buttons open, kept by Apply in the printer's stored
// settings; and a Cancel at each depth that undoes that depth only.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "chapter_fixture.h"
#include "engine/control_lookup.h"
#include "kelm/settings_buffer.h"
#include "printed_job.h"

namespace kelm::test {
namespace {

// Controls of the covers page and the cover and slip-sheet dialogs.
namespace CoversControl {
enum : std::uint16_t {
    FrontCover = 2071,
    FrontCoverButton = 2716,
    SlipSheets = 2073,
    SlipSheetsButton = 2725,
    DesignatedPages = 2726,
    DesignatedPagesButton = 2727,
    List = 2813,
    PrintOnFrontCover = 2435,  // IDC_COVER_RADIO_FRONT
    PrintedSlipSheets = 2448,  // IDC_MARK_RADIO_PRINTED
};
}
// The values the items must hold after the matching radio buttons are clicked; they are compared
// with the items, not with control ids.
constexpr std::uint32_t kPrintOnFrontCover = 2;  // kdmCoverType
constexpr std::uint32_t kPrintedSlipSheets = 2;  // kdmMarkPaperType

// The control is looked up when the step runs, not when it is made, because the dialog does not
// exist yet while the list of steps is being written. BM_CLICK is sent, not posted, so the
// button's handler has finished before the next step.
DialogDriver::Step Click(int controlId) {
    return [controlId](HWND dialog) { SendMessageW(GetDlgItem(dialog, controlId), BM_CLICK, 0, 0); };
}

// Does the work of ChapterDialog::Type for a dialog that a button of the sheet opens: it works
// from the dialog handle given to the step instead of the harness's page. The text is captured by
// value because the step outlives this call.
DialogDriver::Step TypePages(std::wstring text) {
    return [text](HWND dialog) {
        HWND edit = GetDlgItem(dialog, ChapterControl::PageEdit);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, WM_CLEAR, 0, 0);
        for (const wchar_t character : text)
            SendMessageW(edit, WM_CHAR, character, 0);
    };
}

// The covers page in a document sheet of a test printer.
struct CoversSheet : ChapterDialog {
    explicit CoversSheet(std::wstring_view hint, std::vector<int> answers = {})
        : ChapterDialog(hint, std::move(answers)) {}

    // Hides ChapterDialog::Open. The page is put in a property sheet here, which gives the tests
    // an Apply and a Cancel for the whole sheet. The capacity of 10 also decides how many rows the
    // page's list has.
    bool Open() {
        SetLimits(10, 2);
        const std::uint16_t pages[] = {Dialog::KLX_IDD_CVRMARK};
        return harness.OpenSheet(pages) != nullptr;
    }
    // Presses a button of the page, which opens its dialog, and runs `steps` in that dialog.
    bool RunDialog(std::uint16_t button, std::vector<DialogDriver::Step> steps) {
        // The driver has to exist before the click, since the click is what opens the dialog it
        // acts in. The result is true only if the driver finished its steps, so a dialog that
        // never appeared shows up as a failed check.
        DialogDriver driver(std::move(steps));
        harness.Click(button);
        return driver.finished();
    }
    std::wstring Stored(const wchar_t* key) {
        return ReadIniString(GetPrinterName(context()), key, L"<none>", 64, GetSettingsIniPath(context()));
    }
};

TEST_CASE(
    "a front cover, printed slip sheets and designated pages chosen in their dialogs are kept by Apply") {
    CoversSheet sheet(L"covers road");
    REQUIRE(sheet.harness.ready());
    REQUIRE(sheet.Open());
    PrinterContext& context = sheet.context();

    // Each function takes two actions: the click on the page switches it on, and the dialog behind
    // the button sets its details. The item checks below look at both, for example
    // kdmFuncSelectCover for the switch and kdmCoverType for the choice.
    sheet.harness.Click(CoversControl::FrontCover);
    CHECK(sheet.RunDialog(CoversControl::FrontCoverButton,
                          {Click(CoversControl::PrintOnFrontCover), Press(IDOK)}));
    sheet.harness.Click(CoversControl::SlipSheets);
    CHECK(sheet.RunDialog(CoversControl::SlipSheetsButton,
                          {Click(CoversControl::PrintedSlipSheets), Press(IDOK)}));
    sheet.harness.Click(CoversControl::DesignatedPages);
    // The pages are typed out of order on purpose; the entries must come out as 2, 3, 6. Add comes
    // before OK because it is the step that turns the typed text into entries.
    CHECK(sheet.RunDialog(CoversControl::DesignatedPagesButton,
                          {TypePages(L"6,2-3"), Press(ChapterControl::Add), Press(IDOK)}));
    // The sheet was made without answers, so this whole road has to run without a message box.
    CHECK(sheet.boxes.shown.empty());

    CHECK(GetItemValue(context, Item::kdmFuncSelectCover) == 1);
    CHECK(GetItemValue(context, Item::kdmCoverType) == kPrintOnFrontCover);
    CHECK(GetItemValue(context, Item::kdmFuncSelectMark) == 1);
    CHECK(GetItemValue(context, Item::kdmMarkPaperType) == kPrintedSlipSheets);
    CHECK(GetItemValue(context, Item::kdmFuncSelectChapter) == 1);
    CHECK(sheet.Pages() == std::vector<std::uint16_t>{2, 3, 6});
    // The page's own list shows the entries.
    CHECK(sheet.harness.Send(CoversControl::List, LB_GETCOUNT) == 10);

    PropSheet_Apply(sheet.harness.frame());
    sheet.harness.Pump();
    // The stored keys count from 1, whereas GetDesignatedPages and GetChapterEntry count from 0:
    // the entry at index 0 is stored as wdmChapterPage1.
    CHECK(sheet.Stored(L"wdmChapterNum") == L"3");
    CHECK(sheet.Stored(L"wdmChapterPage1") == L"2");
    CHECK(sheet.Stored(L"wdmChapterPage2") == L"3");
    CHECK(sheet.Stored(L"wdmChapterPage3") == L"6");

    // A job printed with the sheet's DEVMODE names the pages in its header; the covers and slip
    // sheets travel in the DEVMODE.
    const std::vector<std::uint8_t> devmode(context.settings->bytes.begin(),
                                            context.settings->bytes.begin() + kDevmodeSize);
    // The job is given a copy of only the first kDevmodeSize bytes of the settings buffer, so what
    // the header says beyond them has to come from the settings that Apply stored.
    const PrintedJob printed =
        PrintOnePage(sheet.harness.printer(), devmode, {.documentName = L"designated pages"});
    REQUIRE(printed.printed);
    REQUIRE(printed.job.jobStartTexts.size() == 1);
    const std::string& header = printed.header;
    // Each expected line is written out with its space and line end, so a longer number cannot
    // match: "CHAPTERPAGENUMBER1 = 2 " is not found in a line that sets 23. No step chose a kind,
    // so COPY is what a new entry gets by default.
    for (const char* line : {"@PJL SET CHAPTER = ON \r\n", "@PJL SET CHAPTERPAGENUMBER1 = 2 \r\n",
                             "@PJL SET CHAPTERPAGENUMBER2 = 3 \r\n", "@PJL SET CHAPTERPAGENUMBER3 = 6 \r\n",
                             "@PJL SET CHAPTERPAGE1 = COPY \r\n"}) {
        CAPTURE(line);
        CHECK(header.find(line) != std::string::npos);
    }
}

TEST_CASE("Cancel in the designated-pages dialog undoes that dialog only; the sheet keeps the rest") {
    // The single answer is for the box that Delete All brings up later in this case.
    CoversSheet sheet(L"covers cancel", {IDOK});
    REQUIRE(sheet.harness.ready());
    REQUIRE(sheet.Open());
    PrinterContext& context = sheet.context();

    sheet.harness.Click(CoversControl::DesignatedPages);
    REQUIRE(sheet.RunDialog(CoversControl::DesignatedPagesButton,
                            {TypePages(L"4-5"), Press(ChapterControl::Add), Press(IDOK)}));
    // Required, not just checked: the comparisons after each Cancel mean something only if the
    // list starts out as 4, 5.
    REQUIRE(sheet.Pages() == std::vector<std::uint16_t>{4, 5});

    // A page added, or every page deleted, and then cancelled: the list is as the dialog found it.
    REQUIRE(sheet.RunDialog(CoversControl::DesignatedPagesButton,
                            {TypePages(L"9"), Press(ChapterControl::Add), Press(IDCANCEL)}));
    CHECK(sheet.Pages() == std::vector<std::uint16_t>{4, 5});
    REQUIRE(sheet.RunDialog(CoversControl::DesignatedPagesButton,
                            {Press(ChapterControl::DeleteAll), Press(IDCANCEL)}));
    // The one box belongs to Delete All; adding page 9 and cancelling brought up none.
    CHECK(sheet.boxes.shown.size() == 1);
    CHECK(sheet.Pages() == std::vector<std::uint16_t>{4, 5});
    // Cancelling in the dialog leaves the function's switch on the page alone too.
    CHECK(GetItemValue(context, Item::kdmFuncSelectChapter) == 1);

    // The sheet's Cancel keeps nothing of it.
    PropSheet_PressButton(sheet.harness.frame(), PSBTN_CANCEL);
    // PropSheet_PressButton posts its message instead of sending it, so the sheet has not acted on
    // the Cancel until the messages are pumped.
    sheet.harness.Pump();
    // Pages 4 and 5 were accepted with OK in their dialog, yet they lived only in the sheet's
    // settings; without Apply no key is written for them.
    CHECK(sheet.Stored(L"wdmChapterPage1") == L"<none>");
}

TEST_CASE("each button of the covers page opens its dialog, which closes with OK") {
    struct Case {
        std::uint16_t button;
        std::uint16_t dialog;
    };
    constexpr Case kCases[] = {{2716, Dialog::KLX_IDD_DIALOG_COVER},
                               {2722, Dialog::KLX_IDD_DIALOG_BACKCOVER},
                               {2724, Dialog::KLX_IDD_DIALOG_REVERSECOVER},
                               {2725, Dialog::KLX_IDD_DIALOG_MARK},
                               {2727, Dialog::KLX_IDD_DIALOG_CHAPTER}};
    CoversSheet sheet(L"covers buttons");
    REQUIRE(sheet.harness.ready());
    REQUIRE(sheet.Open());
    for (const Case& row : kCases) {
        CAPTURE(row.button);
        // Stays 0 when no page belongs to the opened window, which matches none of the expected
        // dialogs and fails the check.
        std::uint16_t shown = 0;
        // The page is identified while its window is still open, so this step must come before the
        // OK. Capturing by reference is sound because the steps run inside RunDialog, while shown
        // and sheet are alive.
        CHECK(sheet.RunDialog(row.button, {[&](HWND dialog) {
                                               if (const ui::PageState* page =
                                                       ui::FindPageByWindow(sheet.context(), dialog))
                                                   shown = page->id();
                                           },
                                           Press(IDOK)}));
        CHECK(shown == row.dialog);
    }
}

TEST_CASE("switching designated pages on warns when a page takes its paper from the document's source") {
    constexpr std::uint16_t kSourceTrayInUse = 10074;
    CoversSheet sheet(L"covers source tray");
    REQUIRE(sheet.harness.ready());
    REQUIRE(sheet.Open());
    PrinterContext& context = sheet.context();
    // The click on the check box toggles it, so the case has to start with the function off for
    // the first click to switch it on.
    REQUIRE(GetItemValue(context, Item::kdmFuncSelectChapter) == 0);
    SetItemValue(context, Item::dmDefaultSource, DMBIN_UPPER);
    // The entry is written straight into the list, bypassing the dialog. Its tray equals the
    // document's source set just above, which is the condition for the warning.
    GetDesignatedPages(context)[0] = {
        .page = 3, .tray = DMBIN_UPPER, .kind = ChapterValue::Copy, .print = ChapterValue::PrintOn};
    // The count has to be raised by hand as well, because an entry beyond wdmChapterNum is not
    // part of the list.
    SetItemValue(context, Item::wdmChapterNum, 1);

    sheet.harness.Click(CoversControl::DesignatedPages);
    // Comparing the whole list of texts proves that the right message was shown and that it was
    // the only one.
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{sheet.Text(kSourceTrayInUse)});
    // The message is a warning and not a refusal: the function is on afterwards.
    CHECK(GetItemValue(context, Item::kdmFuncSelectChapter) == 1);
    // Switched off and on again with the pages on another tray: no warning.
    sheet.harness.Click(CoversControl::DesignatedPages);
    // The tray is changed while the function is off, so the next click is a fresh switching-on
    // that checks the new tray.
    GetDesignatedPages(context)[0].tray = ChapterValue::Tray2;
    sheet.harness.Click(CoversControl::DesignatedPages);
    // Still the one box of the first switching-on; the script's record runs over the whole case.
    CHECK(MessageBoxScript::shown.size() == 1);
}

TEST_CASE("a paper type chosen for one special page is the paper type of them all") {
    constexpr std::uint16_t kCoverPaperType = 2441;
    ChapterDialog dialog(L"covers paper type");
    REQUIRE(dialog.harness.ready());
    REQUIRE(dialog.harness.OpenPage(Dialog::KLX_IDD_DIALOG_COVER) != nullptr);
    PrinterContext& context = dialog.context();
    // With a single entry there would be no other paper type to change to, and the case would
    // prove nothing.
    REQUIRE(dialog.harness.Send(kCoverPaperType, CB_GETCOUNT) > 1);
    const auto before = GetItemValue(context, Item::kdmCoverMediaType);
    // Picks an entry that is not the current one: entry 1 when entry 0 is selected, otherwise
    // entry 0.
    const int other = dialog.harness.Send(kCoverPaperType, CB_GETCURSEL) == 0 ? 1 : 0;
    dialog.harness.SelectComboEntry(kCoverPaperType, other);
    const std::uint32_t chosen = GetItemValue(context, Item::kdmCoverMediaType);
    // Makes sure the choice really changed the item; otherwise siblings that were equal from the
    // start would pass the loop below.
    CHECK(chosen != before);
    // Only the front cover's combo box was used, so the siblings can have the new value only if
    // the choice was carried over to them.
    for (const ItemId sibling : {Item::kdmBackCoverMediaType, Item::kdmMPInputMediaType,
                                 Item::kdmChapterMediaType, Item::kdmReverseCoverMediaType}) {
        CAPTURE(sibling);
        CHECK(GetItemValue(context, sibling) == chosen);
    }
}

}  // namespace
}  // namespace kelm::test
