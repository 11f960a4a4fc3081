// The custom-size dialogs of the language library on a test printer: the editor of the ten stored
// sizes, the unit dialog it opens and the entry of the custom paper; the stored sizes as
// DeviceCapabilitiesW gives them to programs; and the built-in functions that the description's
// actions run.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "page_harness.h"
#include "pages/custom_sizes/custom_size_page.h"
#include "settings/paper/option_actions.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm::test {
namespace {

// The ids are controls of the stored-size editor, except the radio button kInchRadio, which
// belongs to the unit dialog that the editor's unit button opens.
constexpr std::uint16_t kEntryList = 2364;
constexpr std::uint16_t kNameEdit = 2365;
constexpr std::uint16_t kWidthEdit = 2224;
constexpr std::uint16_t kLengthEdit = 2220;
// These two stand for the same width and length as 2224 and 2220. Which pair is visible depends on
// the display unit, so a test has to type into the pair of the unit in force.
constexpr std::uint16_t kInchWidthEdit = 2394;
constexpr std::uint16_t kInchLengthEdit = 2392;
constexpr std::uint16_t kUnitButton = 2228;
constexpr std::uint16_t kInchRadio = 3221;
// Rows of the editor count from 0, so row r is offered under code 384 + r: the second row is paper
// 385.
constexpr std::uint16_t kFirstStoredSize = 384;  // the paper code of stored size 1
// DC_PAPERNAMES fills fixed slots of 64 characters, not packed strings, so this is also the stride
// between two names.
constexpr std::size_t kPaperNameChars = 64;
// The wait between two tries and not a deadline: the timer goes on ticking until a matching dialog
// is found.
constexpr UINT kAnswerDelayMs = 50;

// Answers the dialog that this thread shows next and that has a control `mark` (a modal
// sub-dialog) with `answer`, from a timer that fires inside the dialog's own message loop.
struct PendingAnswer {
    // A control id that the awaited dialog has as a direct child; it tells that dialog from the
    // thread's other windows.
    std::uint16_t mark = 0;
    // Moved out before it runs, so one registration answers one dialog.
    std::function<void(HWND)> answer;
};
// Neither a timer procedure nor the window search has a spare parameter for this data, so it is
// kept at namespace scope. There is one slot: a second AnswerNextDialog before the first dialog is
// answered replaces the first answer.
PendingAnswer gPending;

// A callback for EnumThreadWindows, which hands it the thread's top-level windows. A modal dialog
// disables its owner, so the test for an enabled window passes over a page that waits beneath the
// dialog.
BOOL CALLBACK FindMarkedDialog(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsWindowEnabled(window) && GetDlgItem(window, gPending.mark) != nullptr) {
        *reinterpret_cast<HWND*>(found) = window;
        // FALSE ends the enumeration, so the first match stands.
        return FALSE;
    }
    return TRUE;
}

// Windows calls this when a message loop of the thread dispatches the timer message. The test
// itself is then still inside the click that opened the dialog, and the dialog's own loop is what
// makes the call possible.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMarkedDialog, reinterpret_cast<LPARAM>(&dialog));
    // With no matching dialog yet, the timer is left running and the next tick looks again.
    if (dialog == nullptr || !gPending.answer)
        return;
    // The timer is stopped and the slot emptied before the answer runs. The answer sends clicks
    // that may dispatch further messages, and a tick among them would otherwise answer again.
    // Clearing the slot afterwards would also wipe an answer that this one had registered for a
    // following dialog.
    KillTimer(nullptr, timer);
    auto answer = std::move(gPending.answer);
    gPending = {};
    answer(dialog);
}

// Has to be called before the action that opens the dialog, because a modal dialog does not give
// control back to the test until it is closed.
void AnswerNextDialog(std::uint16_t mark, std::function<void(HWND)> answer) {
    gPending = {mark, std::move(answer)};
    // A timer without a window gets its id from the system. The id need not be kept here, since
    // AnswerDialog receives it as an argument and stops the timer with it.
    SetTimer(nullptr, 0, kAnswerDelayMs, AnswerDialog);
}

// Types into an edit of the page as a user does: the text, then the focus leaves.
void Type(PageHarness& harness, std::uint16_t edit, const wchar_t* text) {
    SetWindowTextW(harness.control(edit), text);
    // Setting the text from code does not move the focus, so the notification for leaving the
    // field is sent by hand.
    harness.Command(edit, EN_KILLFOCUS);
}

// A list box sends no LBN_SELCHANGE when LB_SETCURSEL changes the selection, so without the second
// call the page would not learn of the new row.
void PickStoredSize(PageHarness& harness, int row) {
    harness.Send(kEntryList, LB_SETCURSEL, static_cast<WPARAM>(row));
    harness.Command(kEntryList, LBN_SELCHANGE);
}

// With a null output, DC_PAPERS gives the number of papers. Failure is -1, which the cast turns
// into the largest DWORD, and callers have to compare with that value.
DWORD Ask(const std::wstring& printer, WORD capability, void* output) {
    return static_cast<DWORD>(
        DeviceCapabilitiesW(printer.c_str(), L"", capability, static_cast<LPWSTR>(output), nullptr));
}

struct OfferedPaper {
    std::wstring name;
    // In tenths of a millimetre, as DC_PAPERSIZE gives it: 200.0 mm is 2000.
    POINT size{};
};

// The paper that the capability answers list under `code`; an empty name when they list none.
OfferedPaper FindOfferedPaper(const std::wstring& printer, WORD code) {
    const DWORD count = Ask(printer, DC_PAPERS, nullptr);
    // Without this stop, a failed query would be taken as a count of 4294967295 and used as a
    // vector size.
    REQUIRE(count != static_cast<DWORD>(-1));
    // The three answers are parallel lists: one index means the same paper in the codes, the sizes
    // and the names.
    std::vector<WORD> codes(count);
    std::vector<POINT> sizes(count);
    // Slot n starts at character n * 64, so the name of the paper at index 2 begins at character
    // 128.
    std::vector<wchar_t> names(count * kPaperNameChars);
    Ask(printer, DC_PAPERS, codes.data());
    Ask(printer, DC_PAPERSIZE, sizes.data());
    Ask(printer, DC_PAPERNAMES, names.data());
    for (DWORD index = 0; index < count; ++index) {
        if (codes[index] == code)
            return {std::wstring(names.data() + index * kPaperNameChars), sizes[index]};
    }
    return {};
}

// Lets a conversion be off by a tenth of a millimetre either way: for 2000, the values 1999 to
// 2001 pass.
bool Near(LONG value, LONG expected) { return std::labs(value - expected) <= 1; }

TEST_CASE("sizes typed in millimetres and in inches are stored and offered by the capability answers") {
    PageHarness harness(L"custom size road");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // Both unit items are set before the page opens, so that it comes up with the millimetre edits
    // that the test types into first.
    SetItemValue(context, Item::kdmDspUnit, 0);
    SetItemValue(context, Item::wdmDspUnit, 0);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_FREESIZE) != nullptr);
    REQUIRE(harness.Send(kEntryList, LB_GETCOUNT) == kStoredFreeSizes);

    // No row is picked first, so the text goes to the row on which the editor starts. Finding the
    // poster under code 384 later shows that this is row 0.
    Type(harness, kNameEdit, L"Poster");
    Type(harness, kWidthEdit, L"200.0");
    Type(harness, kLengthEdit, L"300.0");

    PickStoredSize(harness, 1);
    // Set inside the answer, so that a click that opened no dialog can be told from one whose
    // dialog was answered.
    bool answered = false;
    AnswerNextDialog(kInchRadio, [&](HWND unitDialog) {
        answered = true;
        SendMessageW(GetDlgItem(unitDialog, kInchRadio), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(unitDialog, IDOK), BM_CLICK, 0, 0);
    });
    // Returns after the unit dialog has been answered and closed, so the captured flag is settled
    // when the next line reads it.
    harness.Click(kUnitButton);
    REQUIRE(answered);
    // Closing the unit dialog must leave the editor beneath it open, since the second size is
    // still to be typed.
    REQUIRE(IsWindowVisible(harness.page()));
    CHECK(GetItemValue(context, Item::kdmDspUnit) == 1);
    CHECK(GetItemValue(context, Item::wdmDspUnit) == 1);
    // The inch edits now stand where the millimetre edits stood.
    CHECK(IsWindowVisible(harness.control(kInchWidthEdit)));
    CHECK_FALSE(IsWindowVisible(harness.control(kWidthEdit)));
    Type(harness, kNameEdit, L"Wide letter");
    Type(harness, kInchWidthEdit, L"8.50");
    Type(harness, kInchLengthEdit, L"11.00");
    harness.Command(IDOK);
    // The page's state outlasts its window: a closed page is still found, with a null window.
    CHECK(ui::FindPageState(context, Dialog::KLX_IDD_DIALOG_FREESIZE)->window == nullptr);

    const std::wstring& printer = harness.printer().name();
    const OfferedPaper poster = FindOfferedPaper(printer, kFirstStoredSize);
    // The typed name is looked for within the offered one, so the driver may add to it. A paper
    // that is not offered has an empty name and fails here.
    CHECK(poster.name.find(L"Poster") != std::wstring::npos);
    CHECK(Near(poster.size.x, 2000));
    CHECK(Near(poster.size.y, 3000));
    const OfferedPaper letter = FindOfferedPaper(printer, kFirstStoredSize + 1);
    CHECK(letter.name.find(L"Wide letter") != std::wstring::npos);
    // No tolerance is needed: an inch is 254 tenths of a millimetre, so 8.50 inches are exactly
    // 2159 and 11.00 inches exactly 2794.
    CHECK(letter.size.x == 2159);
    CHECK(letter.size.y == 2794);
}

TEST_CASE("each length shows the edit of the unit chosen for lengths, in the one place they share") {
    struct Alternatives {
        std::uint16_t dialog;
        // The index is the display unit's value, so at unit 1 entry 1 has to be the visible one.
        std::array<std::uint16_t, 3> edits;  // millimetres, inches, any other unit
        std::array<std::uint16_t, 3> spins;
    };
    // Each row is one length with its three alternatives, two lengths for each dialog. The spin at
    // an index belongs to the edit at the same index.
    constexpr Alternatives kCases[] = {
        {Dialog::KLX_IDD_DIALOG_FREESIZE, {2224, 2394, 2398}, {2225, 2395, 2399}},
        {Dialog::KLX_IDD_DIALOG_FREESIZE, {2220, 2392, 2400}, {2221, 2393, 2401}},
        {Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, {2689, 2690, 2691}, {2692, 2693, 2694}},
        {Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, {2682, 2683, 2684}, {2685, 2686, 2687}},
    };
    PageHarness harness(L"custom size units");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    ui::CustomSizePrivate state;
    for (const Alternatives& test : kCases) {
        CAPTURE(test.edits[0]);
        // The third alternative is not chosen here; it is checked for its place and for being
        // hidden under both units.
        for (std::uint32_t unit : {0u, 1u}) {
            CAPTURE(unit);
            SetItemValue(context, Item::kdmDspUnit, unit);
            REQUIRE(harness.OpenPage(test.dialog) != nullptr);
            // The entry shows the custom output size's lengths by the same rules.
            if (test.dialog == Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT) {
                // The rebinding comes before the refresh, so that the refresh works on the items
                // of the output size.
                ui::CustomSizeOnCommand(context, ui::CustomSizeCommand::BindOutput, &state);
                ui::RefreshPage(context, ui::FindPageState(context, test.dialog), true);
            }
            // Goes through all three alternatives, the hidden ones too. At unit 1 in the first
            // row, 2394 must be visible while 2224 and 2398 are hidden, all at the same place.
            for (std::size_t shown = 0; shown < test.edits.size(); ++shown) {
                CAPTURE(shown);
                RECT edit{}, first{};
                GetWindowRect(harness.control(test.edits[shown]), &edit);
                GetWindowRect(harness.control(test.edits[0]), &first);
                CHECK(EqualRect(&edit, &first));
                // IsWindowVisible is also false when a parent window is hidden, so this needs the
                // page itself to be on show.
                CHECK(IsWindowVisible(harness.control(test.edits[shown])) == (shown == unit));
                CHECK(IsWindowVisible(harness.control(test.spins[shown])) == (shown == unit));
            }
            // The next unit is set before a fresh opening, so the page has to be closed in each
            // round.
            harness.Close();
        }
    }
}

TEST_CASE("the custom-size dialogs' trays and feed directions run their built-in functions") {
    // The values do not follow the tray numbers in the names: tray 3 is 2 and tray 2 is 3.
    constexpr std::uint32_t kTray3 = 2;
    constexpr std::uint32_t kTray2 = 3;
    constexpr std::uint32_t kTray7 = 263;
    constexpr std::uint32_t kAutoSelect = 7;
    PageHarness harness(L"custom size actions");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();

    // The entry's tray: the paper source follows the tray of the size that the entry edits.
    struct Case {
        std::uint32_t inputType;  // 1 the custom paper, 0 the custom output size
        std::uint32_t source;
    };
    for (const Case& test : {Case{1, kTray3}, Case{0, kTray2}}) {
        CAPTURE(test.inputType);
        SetItemValue(context, Item::dmPaperSize, 256);
        SetItemValue(context, Item::kdmOutPaperSize, 448);
        // The two sizes get different trays, so that the resulting source tells which of them was
        // used: input type 1 must give 2, and input type 0 must give 3.
        SetItemValue(context, Item::kdmPaperFreeSizeTray, kTray3);
        SetItemValue(context, Item::kdmPrintFreeSizeTray, kTray2);
        // Put back in each round, so that a source left by the round before cannot pass for a
        // result.
        SetItemValue(context, Item::dmDefaultSource, kAutoSelect);
        SetItemValue(context, Item::wdmInputFreeSizeType, test.inputType);
        RunOptionTransact(context, FindOptionNodeBySymbol(context, Symbol::KLX_IDC_FREE_CHOICE_SOURCETRAY));
        CHECK(GetItemValue(context, Item::dmDefaultSource) == test.source);
    }
    // A settings take-in runs the options of the items, and leaves the source as it is.
    SetItemValue(context, Item::dmDefaultSource, kAutoSelect);
    // The input type is still 0 and its tray still 3 from the last round, so a source of 3 here
    // would mean that the entry's tray action had run as well.
    RunAllOptionActions(context);
    CHECK(GetItemValue(context, Item::dmDefaultSource) == kAutoSelect);

    // The editor's tray: a stored size's new tray goes into its row at once.
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_FREESIZE) != nullptr);
    // The row is picked before the tray is set, because the action writes into the row that is
    // current when it runs.
    PickStoredSize(harness, 3);
    SetItemValue(context, Item::wdmFreeSizeTray, kTray7);
    RunOptionTransact(context, FindOptionNodeBySymbol(context, Symbol::KLX_IDC_FREESIZE_CHOICE_SOURCETRAY));
    // Read while the page is still open: the row has the tray without an OK.
    CHECK(context.work.customSizes[3].tray == kTray7);
    harness.Close();

    // Choosing the feed direction in the entry puts the custom size in portrait order.
    constexpr std::uint16_t kLandscapeFeed = 2702;
    // The length is the shorter side, so the size is not in portrait order and the click has
    // something to swap.
    SetItemValue(context, Item::kdmPaperFreeSizeLength, 7000);
    SetItemValue(context, Item::kdmPaperFreeSizeWidth, 9000);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT) != nullptr);
    harness.Click(kLandscapeFeed);
    CHECK(GetItemValue(context, Item::kdmPaperFreeSizeOrient) == 1);
    CHECK(GetItemValue(context, Item::kdmPaperFreeSizeLength) == 9000);
    CHECK(GetItemValue(context, Item::kdmPaperFreeSizeWidth) == 7000);
}

TEST_CASE("the editor keeps its ten rows, and a picked row shows its own stored size") {
    PageHarness harness(L"custom size rows");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_FREESIZE) != nullptr);
    Type(harness, kNameEdit, L"First");
    PickStoredSize(harness, 2);
    Type(harness, kNameEdit, L"Third");
    PickStoredSize(harness, 0);
    // Row 0 is shown again after row 2 was edited; "Third" here would mean that the pick had left
    // the old text standing.
    std::array<wchar_t, 64> shown{};
    GetWindowTextW(harness.control(kNameEdit), shown.data(), static_cast<int>(shown.size()));
    CHECK(std::wstring(shown.data()) == L"First");
    // The typed name is in the working list before the page is closed with OK.
    CHECK(context.work.customSizes[2].userName == L"Third");

    // The list's own initialisation again, as a refresh may ask, adds nothing.
    ui::PageState* page = ui::FindPageState(context, Dialog::KLX_IDD_DIALOG_FREESIZE);
    REQUIRE(page != nullptr);
    ui::ControlState* list = ui::FindControlState(*page, kEntryList);
    REQUIRE(list != nullptr);
    // The rows are already there, so an initialisation that added them without a check would
    // double the count.
    ui::InitControl(context, *page, *list);
    CHECK(harness.Send(kEntryList, LB_GETCOUNT) == kStoredFreeSizes);
}

TEST_CASE("the built-in functions put lengths in portrait order and rebind the entry") {
    PageHarness harness(L"custom size commands");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    ui::CustomSizePrivate state;
    struct Case {
        std::uint32_t length, width, expectedLength, expectedWidth;
    };
    // One case swaps, one is already in order and one is square. The longer side ends as the
    // length: 5000 by 9000 becomes 9000 by 5000.
    for (const Case& test :
         {Case{5000, 9000, 9000, 5000}, Case{9000, 5000, 9000, 5000}, Case{7000, 7000, 7000, 7000}}) {
        CAPTURE(test.length);
        SetItemValue(context, Item::kdmPaperFreeSizeLength, test.length);
        SetItemValue(context, Item::kdmPaperFreeSizeWidth, test.width);
        // The result is true for a command that is known, even if there was nothing to swap.
        CHECK(ui::CustomSizeOnCommand(context, ui::CustomSizeCommand::PortraitOrder, &state));
        CHECK(GetItemValue(context, Item::kdmPaperFreeSizeLength) == test.expectedLength);
        CHECK(GetItemValue(context, Item::kdmPaperFreeSizeWidth) == test.expectedWidth);
    }
    // 199 is no known command, and the function reports that with false.
    CHECK_FALSE(ui::CustomSizeOnCommand(context, 199, &state));

    // The bind commands change the item rows of the page's controls, so the entry has to be open
    // first.
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT) != nullptr);
    ui::PageState* page = ui::FindPageState(context, Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT);
    REQUIRE(page != nullptr);
    CHECK(ui::CustomSizeOnCommand(context, ui::CustomSizeCommand::BindOutput, &state));
    // One control of each length stands for the whole: 2682 is an edit of the length and 2692 a
    // spin of the width.
    CHECK(ui::FindControlState(*page, 2682)->itemRow->id == Item::kdmPrintFreeSizeLength);
    CHECK(ui::FindControlState(*page, 2692)->itemRow->id == Item::kdmPrintFreeSizeWidth);
    // Binding back is checked on its own, so that a switch to the output size does not stick.
    CHECK(ui::CustomSizeOnCommand(context, ui::CustomSizeCommand::BindPaper, &state));
    CHECK(ui::FindControlState(*page, 2682)->itemRow->id == Item::kdmPaperFreeSizeLength);
    CHECK(ui::FindControlState(*page, 2702)->itemRow->id == Item::kdmPaperFreeSizeOrient);
}

TEST_CASE("a change to inches keeps the custom paper inch-exact, and back to millimetres takes it over") {
    PageHarness harness(L"custom size unit");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    constexpr std::uint32_t kCustomPaper = 256;
    SetItemValue(context, Item::dmPaperSize, kCustomPaper);
    SetItemValue(context, Item::kdmDspUnit, 0);
    SetItemValue(context, Item::wdmDspUnit, 0);
    // Letter, 215.9 by 279.4 mm, in 1/1200 inch.
    SetItemValue(context, Item::kdmPaperFreeSizeWidth, 10200);
    SetItemValue(context, Item::kdmPaperFreeSizeLength, 13200);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_UNIT) != nullptr);
    harness.Click(kInchRadio);
    harness.Command(IDOK);
    CHECK(GetItemValue(context, Item::wdmDspUnit) == 1);
    CHECK(GetItemValue(context, Item::kdmPaperINCHWidth) == 850);
    CHECK(GetItemValue(context, Item::kdmPaperINCHLength) == 1100);

    // Changes the inch item alone, so that the way back to millimetres has to take its width from
    // here and not from the 10200 stored before.
    SetItemValue(context, Item::kdmPaperINCHWidth, 900);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_UNIT) != nullptr);
    harness.Click(3220);
    harness.Command(IDOK);
    CHECK(GetItemValue(context, Item::wdmDspUnit) == 0);
    // 9.00 inches are 228.6 mm.
    CHECK(ToTenthsMillimetre(GetItemValue(context, Item::kdmPaperFreeSizeWidth), kInternalResolution) ==
          2286);
}

TEST_CASE("the document size's button opens the entry, which leads on to the stored sizes and the units") {
    struct Case {
        SymbolId button;
        std::uint16_t dialog;
    };
    constexpr Case kCases[] = {
        {Symbol::KLX_IDC_BASIC_BUTTON_FREESIZE, Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT},
        {Symbol::KLX_IDC_FREE_BUTTON_SAVED, Dialog::KLX_IDD_DIALOG_FREESIZE},
        {Symbol::KLX_IDC_FREE_BUTTON_UNIT, Dialog::KLX_IDD_DIALOG_UNIT},
        {Symbol::KLX_IDC_FREESIZE_BUTTON_UNIT, Dialog::KLX_IDD_DIALOG_UNIT},
    };
    PageHarness harness(L"custom size buttons");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    for (const Case& row : kCases) {
        CAPTURE(row.button);
        const OptionNode* option = FindOptionNodeBySymbol(context, row.button);
        REQUIRE(option != nullptr);
        // The transaction returns the id of the dialog that the button leads to; the test compares
        // that id and opens no page itself.
        CHECK(RunOptionTransact(context, option) == row.dialog);
    }
    // The entry edits the document's custom paper, or from the output size's button the custom
    // output size.
    CHECK(GetItemValue(context, Item::dmPaperSize) == 256);
    CHECK(GetItemValue(context, Item::wdmInputFreeSizeType) == 1);
    const OptionNode* output = FindOptionNodeBySymbol(context, Symbol::KLX_IDC_BASIC_BUTTON_PRINTFREESIZE);
    REQUIRE(output != nullptr);
    // The same dialog as for the paper's button, so its id cannot tell the two apart; the items
    // checked next do.
    CHECK(RunOptionTransact(context, output) == Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT);
    CHECK(GetItemValue(context, Item::kdmOutPaperSize) == 448);
    CHECK(GetItemValue(context, Item::wdmInputFreeSizeType) == 0);
}

}  // namespace
}  // namespace kelm::test
