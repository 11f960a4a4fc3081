// The page engine on fixture pages: the order in which a message reaches the built-in hook, the
// page extensions and the controls; control types without a row; the size answer before the
// context; captions, help and the lookups by point; the rule state of a control; the lock
// pictures of a page that the sheet hides.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <doctest/doctest.h>
#include <array>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "import_patch.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "page_harness.h"
#include "settings/environment/names.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/resource_libraries.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kFixtureDialog = 4901;
// FindControlType gives null for this type, so the engine leaves such a control's window procedure
// alone. Fixture pages use it where the control itself is not under test.
constexpr std::uint16_t kTypeWithoutRow = 999;
constexpr std::uint16_t kFirstControl = 3001;
constexpr std::uint16_t kSecondControl = 3002;
// Lies in the range that Windows leaves to applications, so neither the dialog manager nor a
// system control class sends it, and what the rows record of it comes from the test's own
// SendMessageW.
constexpr std::uint32_t kProbeMessage = WM_APP + 7;

ControlRecord Row(std::uint16_t controlId, std::uint16_t type, std::uint16_t helpId = 0) {
    ControlRecord record = MakeRecord(controlId, type);
    record.helpId = helpId;
    return record;
}

// The second control is a push button in spite of the name. The help ids 71 and 72 differ so that
// the help test can tell which record was read. A box is left, top, width and height.
FixturePage TwoStaticsPage(std::wstring caption = L"Fixture") {
    return FixturePage{
        .dialogId = kFixtureDialog,
        .caption = std::move(caption),
        .controls =
            {{Row(kFirstControl, kTypeWithoutRow, 71), L"STATIC", SS_LEFT, {10, 10, 60, 12}, L"One"},
             {Row(kSecondControl, kTypeWithoutRow, 72), L"BUTTON", BS_PUSHBUTTON, {10, 30, 60, 14}, L"Two"}},
    };
}

// What the page extensions saw, in order: {row, message, control id or 0}.
struct Seen {
    int row;
    std::uint32_t message;
    std::uint16_t control;
};
// Shared by both rows and the tests. It grows until a test clears it, so a test clears it just
// before the step that it measures.
std::vector<Seen> seen;
// What FirstRow returns for the probe message. A test that sets it puts it back to 0, since it
// outlives the test case.
std::intptr_t firstAnswer = 0;
std::uint16_t claimedControl = 0;  // the control whose WM_INITDIALOG the first row takes

// Keeps just the probe and WM_INITDIALOG, as opening a page sends many other messages that would
// blur the order. A null control stands for the page itself and is noted as 0. The result 0 means
// "not answered".
std::intptr_t Record(int row, const ControlRecord* control, std::uint32_t message) {
    if (message == kProbeMessage || message == WM_INITDIALOG)
        seen.push_back({row, message, control != nullptr ? control->controlId : std::uint16_t{0}});
    return 0;
}

// Records before it answers, so a message that it ends still appears once in the list. The claim
// needs a control, so the page's own WM_INITDIALOG always passes on, also while claimedControl is
// 0.
std::intptr_t FirstRow(PrinterContext&, const PageRecord*, const ControlRecord* control,
                       std::uint32_t message, std::uintptr_t, std::intptr_t, void*) {
    Record(1, control, message);
    if (message == WM_INITDIALOG && control != nullptr && control->controlId == claimedControl)
        return 1;
    return message == kProbeMessage ? firstAnswer : 0;
}

// Never answers. An entry of row 2 therefore proves that row 1 let the message through, and the
// engine goes on to the next receiver.
std::intptr_t SecondRow(PrinterContext&, const PageRecord*, const ControlRecord* control,
                        std::uint32_t message, std::uintptr_t, std::intptr_t, void*) {
    return Record(2, control, message);
}

const PageExtensionRow kRecordingRows[] = {{.message = FirstRow}, {.message = SecondRow}};

}  // namespace

// Runs the two recording rows over a page of two controls, first through WM_INITDIALOG while the
// page opens and then through a probe message sent to the open page.
TEST_CASE("A page's messages reach the page extensions in table order until one answers") {
    PageHarness harness(L"dispatch order", {.extensions = kRecordingRows});
    REQUIRE(harness.ready());
    harness.AddFixturePage(TwoStaticsPage());
    seen.clear();
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);

    // At WM_INITDIALOG the page is offered first, then each control in record order.
    std::vector<std::pair<int, std::uint16_t>> initOrder;
    // The probe is not sent yet, but the filter keeps this comparison about WM_INITDIALOG alone,
    // whatever else Record may be made to keep.
    for (const Seen& entry : seen) {
        if (entry.message == WM_INITDIALOG)
            initOrder.emplace_back(entry.row, entry.control);
    }
    // Each receiver passes through the whole table before the next one is offered the message:
    // both rows for the page, then both for 3001, then both for 3002.
    const std::vector<std::pair<int, std::uint16_t>> expected{
        {1, 0}, {2, 0}, {1, kFirstControl}, {2, kFirstControl}, {1, kSecondControl}, {2, kSecondControl}};
    CHECK(initOrder == expected);

    for (const std::intptr_t answer : {std::intptr_t{0}, std::intptr_t{1}}) {
        CAPTURE(answer);
        seen.clear();
        firstAnswer = answer;
        // SendMessageW returns after the page has handled the probe, so the list is complete
        // without pumping messages.
        SendMessageW(harness.page(), kProbeMessage, 0, 0);
        // Without an answer the message goes to the second row and then to each control with a
        // window; an answer from the first row ends it there.
        std::vector<int> rows;
        for (const Seen& entry : seen)
            rows.push_back(entry.row);
        // Three receivers, the page and two controls, times two rows give six entries. With the
        // answer 1 the page's first row ends the round, so neither row 2 nor a control is reached.
        if (answer == 0)
            CHECK(rows == std::vector<int>{1, 2, 1, 2, 1, 2});
        else
            CHECK(rows == std::vector<int>{1});
    }
    firstAnswer = 0;
}

// Compares three controls that differ in one respect each, so that the missing row and the
// extension's claim are seen as separate reasons for leaving a window procedure in place.
TEST_CASE(
    "A control whose type has no row, or that an extension initialised, keeps its own window procedure") {
    PageHarness harness(L"no row", {.extensions = kRecordingRows});
    REQUIRE(harness.ready());
    // The first control's type has no row; the extension takes the second's WM_INITDIALOG; the
    // third is a plain static text.
    constexpr std::uint16_t kThirdControl = 3003;
    FixturePage fixture = TwoStaticsPage();
    // This type has a row, so the extension's claim is the sole reason why the second control is
    // not subclassed. With the type 999 it would be left alone anyway and the claim would prove
    // nothing.
    fixture.controls[1].record.type = ui::ControlType::StaticText;
    fixture.controls.push_back(
        {Row(kThirdControl, ui::ControlType::StaticText), L"STATIC", SS_LEFT, {10, 50, 60, 12}});
    harness.AddFixturePage(fixture);
    // Needed only while the page opens, when WM_INITDIALOG is offered to the controls. It is
    // cleared right after, so that later pages with a control 3002 are not claimed.
    claimedControl = kSecondControl;
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    claimedControl = 0;

    CHECK(ui::FindControlType(kTypeWithoutRow) == nullptr);
    ui::PageState* page = ui::FindPageState(harness.context(), kFixtureDialog);
    REQUIRE(page != nullptr);
    for (std::uint16_t id : {kFirstControl, kSecondControl, kThirdControl}) {
        CAPTURE(id);
        ui::ControlState* control = ui::FindControlState(*page, id);
        REQUIRE(control != nullptr);
        // The state is bound to its window even where the engine does not subclass it, so lookups
        // by id still reach such a control.
        CHECK(control->window == harness.control(id));
        const bool subclassed = id == kThirdControl;
        CHECK(static_cast<bool>(control->savedProc) == subclassed);
        // A subclassed window carries the address of its ControlState in its user data, which
        // leads from the window back to the state. The value 0 shows that the engine did not touch
        // the others.
        CHECK(GetWindowLongPtrW(control->window, GWLP_USERDATA) ==
              (subclassed ? reinterpret_cast<LONG_PTR>(control) : 0));
    }
    ui::ControlState& rowless = *ui::FindControlState(*page, kFirstControl);
    // The direct calls show that a type without a row is tolerated at each entry: initialisation
    // returns 0 and saves no procedure, and commands and messages are reported as not handled
    // instead of reaching a missing handler.
    CHECK(ui::InitControl(harness.context(), *page, rowless) == 0);
    CHECK_FALSE(static_cast<bool>(rowless.savedProc));
    CHECK_FALSE(ui::DispatchControlCommand(harness.context(), *page, rowless,
                                           MAKEWPARAM(kFirstControl, BN_CLICKED), 0));
    CHECK_FALSE(ui::DispatchControlMessage(harness.context(), *page, rowless, WM_LBUTTONDOWN, 0, 0));
}

// Windows sends WM_MEASUREITEM to the owner of an owner-drawn control while the control is being
// created, which for a dialog is before WM_INITDIALOG. The answer can therefore not depend on
// anything that the page sets up there.
TEST_CASE("The size table answers WM_MEASUREITEM before the page knows its context") {
    const auto sizes = GetModelDescriptor().controlSizes;
    REQUIRE_FALSE(sizes.empty());
    const ControlSizeRow& row = sizes.front();
    // A bare window that was never opened as a page, so PageDialogProc can find no page state or
    // printer context by it.
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(window != nullptr);

    MEASUREITEMSTRUCT measure{};
    measure.CtlID = row.controlId;
    // Starts from 1 and not from 0, so that a dimension left untouched can be told from one that
    // was set. A row with width 0 must leave itemWidth at 1, while a positive width replaces it.
    measure.itemWidth = 1;
    measure.itemHeight = 1;
    CHECK(ui::PageDialogProc(window, WM_MEASUREITEM, row.controlId, reinterpret_cast<LPARAM>(&measure)) ==
          TRUE);
    CHECK(measure.itemWidth == (row.width > 0 ? static_cast<UINT>(row.width) : 1u));
    CHECK(measure.itemHeight == (row.height > 0 ? static_cast<UINT>(row.height) : 1u));

    // Asks again with another control id. FALSE tells the caller that the size table had no
    // answer, and the height it brought stays as it was.
    MEASUREITEMSTRUCT other = measure;
    other.CtlID = 1;
    other.itemWidth = 1;
    other.itemHeight = 1;
    CHECK(ui::PageDialogProc(window, WM_MEASUREITEM, 1, reinterpret_cast<LPARAM>(&other)) == FALSE);
    CHECK(other.itemHeight == 1);
    DestroyWindow(window);
}

// Opens the same page with and without a caption of its own, in a fresh harness each time, and
// reads the title back from the window.
TEST_CASE("A page with an empty caption takes the printer's name") {
    for (const wchar_t* caption : {L"", L"Own caption"}) {
        CAPTURE(std::wstring(caption));
        PageHarness harness(L"caption");
        REQUIRE(harness.ready());
        harness.AddFixturePage(TwoStaticsPage(caption));
        REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
        std::wstring shown(256, L'\0');
        // GetWindowTextW returns the length without the terminator, so the cut removes the zeros
        // that would make the comparison fail.
        shown.resize(static_cast<std::size_t>(GetWindowTextW(harness.page(), shown.data(), 256)));
        CHECK(shown == (*caption == 0 ? GetPrinterName(harness.context()) : std::wstring(caption)));
    }
}

namespace {

// The pairs hold a control id, its help id and the closing pair 0, 0, as WinHelp expects them for
// its two context commands.
struct HelpCall {
    UINT command;
    std::vector<DWORD> pairs;
};
std::vector<HelpCall> helpCalls;

// Stands in for WinHelpW so that no help window opens. Only for the two context commands is data
// an address of id pairs; other commands may pass a plain number, which must not be read through.
// The four values are copied because the array belongs to the caller.
BOOL WINAPI RecordWinHelp(HWND, const wchar_t*, UINT command, ULONG_PTR data) {
    HelpCall call{command, {}};
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU) {
        const auto* pairs = reinterpret_cast<const DWORD*>(data);
        call.pairs.assign(pairs, pairs + 4);
    }
    helpCalls.push_back(call);
    return TRUE;
}

}  // namespace

TEST_CASE("Context help names the control's help id, and a hidden control shows none") {
    // Redirects the import of this module, so it must be active before help is asked for. Without
    // the check a failed patch would show up as a missing call, or as a real help window.
    ImportPatch patch(GetModuleHandleW(nullptr), "user32.dll", "WinHelpW", RecordWinHelp);
    REQUIRE(patch.active());
    PageHarness harness(L"help");
    REQUIRE(harness.ready());
    harness.AddFixturePage(TwoStaticsPage());
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    ui::PageState* page = ui::FindPageState(harness.context(), kFixtureDialog);
    REQUIRE(page != nullptr);

    // Builds the message that Windows sends for F1 on a control. The list is cleared first and the
    // message is sent, not posted, so what is in the list on return belongs to this question.
    auto askHelp = [&](std::uint16_t id) {
        helpCalls.clear();
        HELPINFO info{};
        info.cbSize = sizeof(HELPINFO);
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = id;
        info.hItemHandle = harness.control(id);
        SendMessageW(harness.page(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    };
    askHelp(kSecondControl);
    REQUIRE(helpCalls.size() == 1);
    CHECK(helpCalls[0].command == HELP_WM_HELP);
    // 72 is the help id that TwoStaticsPage gives to control 3002; getting 71 would mean that the
    // wrong record was used.
    CHECK(helpCalls[0].pairs == std::vector<DWORD>{kSecondControl, 72, 0, 0});

    // Sets the bit in the engine's state and leaves the window itself visible. The silence that
    // follows therefore comes from the state and not from IsWindowVisible.
    ui::FindControlState(*page, kSecondControl)->state |= ui::ControlStateBit::Hidden;
    askHelp(kSecondControl);
    CHECK(helpCalls.empty());
}

// Overlaps two controls and probes their corners, so that both the choice between them and the
// treatment of the edges are fixed.
TEST_CASE("The control at a point: the last shown control whose window holds it, edges left and top") {
    PageHarness harness(L"at point");
    REQUIRE(harness.ready());
    FixturePage fixture = TwoStaticsPage();
    // The second control lies over the lower half of the first.
    fixture.controls[0].box = {10, 10, 60, 20};
    // The first box covers 10 to 30 from the top and the second 20 to 40, so they share the strip
    // from 20 to 30. The top left corner of the second lies in it.
    fixture.controls[1].box = {10, 20, 60, 20};
    harness.AddFixturePage(fixture);
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    ui::PageState* page = ui::FindPageState(harness.context(), kFixtureDialog);
    REQUIRE(page != nullptr);
    RECT first;
    RECT second;
    // Window rectangles are in screen coordinates, and FindControlAtPoint is asked with points
    // taken from them without conversion.
    GetWindowRect(harness.control(kFirstControl), &first);
    GetWindowRect(harness.control(kSecondControl), &second);

    auto idAt = [&](LONG x, LONG y) -> std::uint16_t {
        const ui::ControlState* control = ui::FindControlAtPoint(*page, POINT{x, y});
        return control != nullptr ? control->id() : 0;
    };
    // Left and top belong to the control, right and bottom do not: the point at left counts, the
    // one at left - 1 does not, and on the other side right - 1 is the last that counts.
    CHECK(idAt(first.left, first.top) == kFirstControl);
    CHECK(idAt(first.left - 1, first.top) == 0);
    CHECK(idAt(second.left, second.top) == kSecondControl);
    CHECK(idAt(second.right - 1, second.bottom - 1) == kSecondControl);
    CHECK(idAt(second.right, second.bottom - 1) == 0);
    CHECK(idAt(second.left, second.bottom) == 0);

    // The same corner now falls through to the control beneath, as the lookup skips a control
    // whose state says hidden.
    ui::FindControlState(*page, kSecondControl)->state |= ui::ControlStateBit::Hidden;
    CHECK(idAt(second.left, second.top) == kFirstControl);
}

TEST_CASE("Selecting a combo entry by value: the entry that carries it, else nothing changes") {
    constexpr std::uint16_t kCombo = 3010;
    PageHarness harness(L"combo value");
    REQUIRE(harness.ready());
    harness.AddFixturePage(FixturePage{
        .dialogId = kFixtureDialog,
        .caption = L"Combo",
        .controls =
            {{Row(kCombo, kTypeWithoutRow), L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, {10, 10, 80, 60}}},
    });
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    HWND combo = harness.control(kCombo);
    // The values 5 and 7 sit at the indices 0 and 1, so a lookup that mistook the value for an
    // index would not pass. The index that CB_ADDSTRING returns is used to attach the value to its
    // own entry.
    for (const auto& [text, value] : {std::pair{L"five", 5}, std::pair{L"seven", 7}}) {
        const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), value);
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    ui::PageState* page = ui::FindPageState(harness.context(), kFixtureDialog);
    REQUIRE(page != nullptr);

    // No entry carries 6, though it lies between two values that exist. The selection must stay at
    // index 0 and neither be cleared nor move to a neighbour.
    ui::SelectComboEntryByValue(harness.context(), *page, kCombo, 6);
    CHECK(SendMessageW(combo, CB_GETCURSEL, 0, 0) == 0);
    ui::SelectComboEntryByValue(harness.context(), *page, kCombo, 7);
    CHECK(SendMessageW(combo, CB_GETCURSEL, 0, 0) == 1);
}

namespace {

// Filled by TakePresetCommands in the order of arrival; a test clears it before the step whose
// commands it wants to see.
std::vector<WORD> presetCommands;

// Takes the preset commands that the page posts to itself, so that no dialog opens.
std::intptr_t TakePresetCommands(PrinterContext&, const PageRecord*, const ControlRecord* control,
                                 std::uint32_t message, std::uintptr_t wParam, std::intptr_t, void*) {
    // The low word of WM_COMMAND's wParam is the command id. Taking the command where it is
    // offered for the page, with a null control, and returning 1 ends it before the controls see
    // it.
    const WORD command = LOWORD(wParam);
    if (message != WM_COMMAND || control != nullptr ||
        (command != ui::PageCommand::SaveAsNewPreset && command != ui::PageCommand::OverwritePreset))
        return 0;
    presetCommands.push_back(command);
    return 1;
}

const PageExtensionRow kPresetCommandRows[] = {{.message = TakePresetCommands}};

std::wstring WindowText(HWND window) {
    std::wstring text(256, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), 256)));
    return text;
}

// Gives an empty text where the resources have no string, because the array starts out as zeros.
// Tests use this to make sure that an id is really unused.
std::wstring StringOf(PrinterContext& context, std::uint32_t id) {
    std::array<wchar_t, 128> text{};
    LoadResourceString(context, id, text, true);
    return text.data();
}

// Turns the screen rectangle into the frame's client coordinates, mapping its two corners as two
// points. Boxes from two different sheets can then be compared even if the sheets open at
// different places on the screen.
RECT BoxIn(HWND frame, HWND child) {
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

}  // namespace

// Opens the sheet twice for each set of requests: once without any, to measure OK and Cancel, and
// once with them, to compare the replaced buttons against those places.
TEST_CASE("The preset requests put the preset buttons of the frame in the place of OK, and Apply saves") {
    using namespace ui::PageRequest;
    using ui::PageCommand::OverwritePreset;
    using ui::PageCommand::SaveAsNewPreset;
    constexpr std::uint32_t kSaveAsNewText = 372;
    constexpr std::uint32_t kOverwriteText = 373;
    struct Case {
        std::uint32_t requests;
        WORD okId;
        std::uint32_t okText;
        bool extraButton;
    };
    // With both requests Overwrite takes OK's place and Save as new becomes the additional button.
    // With one request there is no additional button.
    const Case cases[] = {
        {SaveAsNewButton, SaveAsNewPreset, kSaveAsNewText, false},
        {OverwriteButton, OverwritePreset, kOverwriteText, false},
        {SaveAsNewButton | OverwriteButton, OverwritePreset, kOverwriteText, true},
    };
    for (const Case& test : cases) {
        CAPTURE(test.requests);
        PageHarness harness(L"frame buttons", {.extensions = kPresetCommandRows});
        REQUIRE(harness.ready());
        FixturePage fixture = TwoStaticsPage();
        fixture.kind = PageKind::DocumentSheet;
        harness.AddFixturePage(fixture);
        // The width OK has in a sheet of its own.
        const std::uint16_t pages[] = {kFixtureDialog};
        REQUIRE(harness.OpenSheet(pages) != nullptr);
        // Must be measured before the sheet closes, since the requests of the second opening take
        // effect on its frame and leave no button with the id IDOK.
        const RECT plainOk = BoxIn(harness.frame(), GetDlgItem(harness.frame(), IDOK));
        const RECT cancel = BoxIn(harness.frame(), GetDlgItem(harness.frame(), IDCANCEL));
        harness.Close();

        // The request is posted while no sheet is open and waits in the context until the next one
        // builds its frame.
        PostPageRequest(harness.context(), test.requests);
        REQUIRE(harness.OpenSheet(pages) != nullptr);
        const HWND frame = harness.frame();
        CHECK(GetDlgItem(frame, IDOK) == nullptr);
        // The button carries the preset command as its id instead of IDOK, which is how it can be
        // found and why the lookup of IDOK gives null.
        const HWND ok = GetDlgItem(frame, test.okId);
        REQUIRE(ok != nullptr);
        CHECK(WindowText(ok) == StringOf(harness.context(), test.okText));
        const RECT okBox = BoxIn(frame, ok);
        CHECK(okBox.right == plainOk.right);
        // The right edge stays and the button grows to the left by a third: a width of 75 becomes
        // 75 * 4 / 3 = 100. The product comes first, as 4 / 3 alone would be 1 in whole numbers.
        CHECK(okBox.right - okBox.left == (plainOk.right - plainOk.left) * 4 / 3);
        // Where Save as new itself stands in OK's place the id would find that button, so the
        // additional one is looked for only next to Overwrite.
        const HWND extra = test.okId == OverwritePreset ? GetDlgItem(frame, SaveAsNewPreset) : nullptr;
        CHECK((extra != nullptr) == test.extraButton);
        if (extra != nullptr) {
            CHECK(WindowText(extra) == StringOf(harness.context(), kSaveAsNewText));
            const RECT extraBox = BoxIn(frame, extra);
            // The additional button lies as far to the left of OK as Cancel lies to the right.
            // With OK at 100 and Cancel at 180 it starts at 2 * 100 - 180 = 20.
            CHECK(extraBox.left == 2 * okBox.left - cancel.left);
            CHECK(extraBox.top == cancel.top);
            CHECK((GetWindowLongPtrW(extra, GWL_STYLE) & BS_DEFPUSHBUTTON) == 0);
        }
        // The requests are used up by the opening, so a later sheet would not inherit them, while
        // FrameButtonsReplaced records that this frame has been changed.
        CHECK((GetPageRequests(harness.context()) & (SaveAsNewButton | OverwriteButton)) == 0);
        CHECK((GetPageRequests(harness.context()) & FrameButtonsReplaced) != 0);

        presetCommands.clear();
        // The page posts the preset command to itself, so it arrives only once the queue is
        // pumped. Exactly one command is expected, also when both buttons are shown: the one that
        // stands in OK's place.
        PropSheet_Apply(frame);
        harness.Pump();
        CHECK(presetCommands == std::vector<WORD>{test.okId});
    }
}

namespace {

int commits = 0;

// Counts the event that marks a committed sheet, as opposed to the notices that the single pages
// get while they are still being asked.
bool CountCommits(PrinterContext&, std::uint32_t event, void*, void*) {
    if (event == ui::PageEngineEvent::DocumentApplied)
        ++commits;
    return false;
}

const PageExtensionRow kCommitCountingRows[] = {{.event = CountCommits}};

}  // namespace

// The first page accepts in both rounds and the second refuses in one. A commit made as soon as
// the first page accepts would show as a count of 1 in the refused round.
TEST_CASE(
    "Apply commits the settings once every page of the sheet accepted, and nothing when a later page "
    "refuses") {
    // The second page's rule refuses while the copies are 7.
    constexpr SymbolId kGuardedPage = 9001;
    constexpr std::uint16_t kRefusedCopies = 7;
    OptionDbBuilder builder;
    builder.AddOption({.symbol = kGuardedPage, .item = Item::dmCopies, .type = UiType::Boolean},
                      BooleanDefault(0));
    // The alert's condition holds while dmCopies is 7. It hangs on the rule of kGuardedPage, which
    // the second page takes as its own symbol, so the page as a whole refuses and not one of its
    // controls.
    const std::int32_t condition = builder.AddCondition(ItemEquals(Item::dmCopies, kRefusedCopies));
    const std::int32_t alerts = builder.AddAlerts({Alert{.condition = condition,
                                                         .message = kGuardedPage,
                                                         .icon = MB_ICONWARNING,
                                                         .buttons = MB_OK,
                                                         .timing = 0,
                                                         .reactions = kNone}});
    builder.AddRule({.option = kGuardedPage, .alerts = alerts});
    constexpr std::uint16_t kSecondDialog = kFixtureDialog + 1;

    for (const std::uint16_t copies : {kRefusedCopies, std::uint16_t{1}}) {
        CAPTURE(copies);
        PageHarness harness(L"apply veto", {.extensions = kCommitCountingRows});
        REQUIRE(harness.ready());
        FixturePage first = TwoStaticsPage(L"First");
        first.kind = PageKind::DocumentSheet;
        FixturePage second = TwoStaticsPage(L"Second");
        second.dialogId = kSecondDialog;
        second.kind = PageKind::DocumentSheet;
        second.symbol = kGuardedPage;
        harness.AddFixturePage(first);
        harness.AddFixturePage(second);
        const OptionDatabase* ownOptions = harness.context().options;
        // The context keeps only a pointer to the builder's database. The former pointer is put
        // back after the sheet is closed, as an open page still works with the rules.
        harness.context().options = &builder.database();

        const std::uint16_t pages[] = {kFixtureDialog, kSecondDialog};
        REQUIRE(harness.OpenSheet(pages) != nullptr);
        // A property sheet creates a page when it is first shown and asks only created pages at
        // Apply. Without this step the second page would have no say.
        PropSheet_SetCurSel(harness.frame(), nullptr, 1);
        harness.Pump();
        const HWND secondPage = harness.page();
        // Set when both pages exist, so that the rule meets the refused value at Apply and has no
        // part in opening the sheet or changing the page.
        SetItemValue(harness.context(), Item::dmCopies, copies);
        commits = 0;
        PropSheet_Apply(harness.frame());
        harness.Pump();

        const bool refused = copies == kRefusedCopies;
        // Apply leaves the sheet open in both rounds, so the count is the mark of refusal, and the
        // second page stays in front either way.
        CHECK(commits == (refused ? 0 : 1));
        CHECK(harness.page() == secondPage);
        harness.Close();
        harness.context().options = ownOptions;
    }
}

namespace {

// A bitmap file whose information header has `headerSize` bytes.
void WriteBitmapFile(const std::wstring& path, std::uint32_t headerSize) {
    // The file header takes 14 bytes: the letters BM and zeros for the rest, so the sizes and
    // offsets in it say nothing.
    std::vector<std::uint8_t> bytes{'B', 'M'};
    bytes.resize(14, 0);
    // Writes the header size with its lowest byte first, as the first field of the information
    // header: 40 becomes the bytes 40, 0, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(headerSize >> shift));
    // Pads the information header with zeros to its full size and adds four bytes behind it. A
    // size of 40 gives 58 bytes in all and a size of 12 gives 30, so the file is never shorter
    // than its header claims.
    bytes.resize(14 + headerSize + 4, 0);
    WriteBytes(path, bytes);
}

}  // namespace

TEST_CASE("The stamp-image dialog closes on OK only with a bitmap file of a 40-byte information header") {
    constexpr std::uint16_t kStampImageDialog = 1023;
    constexpr std::uint16_t kImageFile = 2341;
    PageHarness harness(L"stamp image");
    REQUIRE(harness.ready());
    ControlRecord fileField = Row(kImageFile, kTypeWithoutRow);
    // Binds the edit field to the image item; its text is the path that OK has to check.
    fileField.item = Item::wdmWmImage;
    harness.AddFixturePage(FixturePage{
        .dialogId = kStampImageDialog,
        .caption = L"Image",
        .controls = {{fileField, L"EDIT", ES_AUTOHSCROLL, {10, 10, 120, 12}},
                     {Row(IDOK, kTypeWithoutRow), L"BUTTON", BS_DEFPUSHBUTTON, {10, 30, 50, 14}, L"OK"}},
    });
    TestFolder folder(L"stamp image");
    struct Case {
        const wchar_t* name;
        std::uint32_t headerSize;  // 0: no file
        bool closes;
    };
    // Three ways to come to OK: a path without a file, a bitmap with the older 12-byte header and
    // one with the 40-byte header. The refused cases come first, so acceptance in the last is not
    // left over from an earlier one.
    const Case cases[] = {{L"missing.bmp", 0, false}, {L"core.bmp", 12, false}, {L"info.bmp", 40, true}};
    for (const Case& test : cases) {
        CAPTURE(std::wstring(test.name));
        const std::wstring path = folder.File(test.name);
        if (test.headerSize != 0)
            WriteBitmapFile(path, test.headerSize);
        REQUIRE(harness.OpenPage(kStampImageDialog) != nullptr);
        REQUIRE(SetControlString(harness.context(), kImageFile, path));
        harness.Command(IDOK);
        ui::PageState* page = ui::FindPageState(harness.context(), kStampImageDialog);
        // The page state outlives its window: after closing it can still be found by dialog id,
        // with a null window. Window, visibility and the accepted flag must agree, so a dialog
        // that closes without being accepted fails too.
        CHECK((page->window == nullptr) == test.closes);
        CHECK(IsWindowVisible(harness.page()) == !test.closes);
        CHECK(ui::Sheet(harness.context()).engine.accepted == test.closes);
    }
}

TEST_CASE(
    "An option's value text by its type: the value's string, a marked number, yes or no, a number and unit") {
    constexpr std::uint32_t kCollatedText = 3048;  // the string of dmCollate 1
    constexpr std::uint32_t kYesText = 370;
    constexpr std::uint32_t kNoStringCopies = 29999;
    PageHarness harness(L"value text");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // Makes sure that 29999 really has no string, since the case of the marked number depends on
    // it; the next check makes sure that the collate text does exist.
    REQUIRE(StringOf(context, kNoStringCopies).empty());
    const std::wstring collated = StringOf(context, kCollatedText);
    REQUIRE_FALSE(collated.empty());

    NumericValue unit{};
    // The collate string serves as the unit merely because it is known to be there. The number
    // comes first, without a space: 7 gives "7" followed by that text.
    unit.unitStringId = kCollatedText;
    struct Case {
        std::uint16_t type;
        SymbolId symbol;
        ItemId item;
        std::uint32_t value;
        std::size_t length;
        std::wstring expected;
    };
    // The length counts the terminator: with 4 the text "29999 is not string-ID" is cut to the
    // three characters "299". The two cases with dmCollate 1 differ in the type alone and give the
    // value's own string or the one for yes.
    const Case cases[] = {
        {UiType::PickOne, Symbol::KLX_dmCollate, Item::dmCollate, 1, 64, collated},
        {UiType::PickOne, Symbol::KLX_dmCopies, Item::dmCopies, kNoStringCopies, 64,
         L"29999 is not string-ID"},
        {UiType::PickOne, Symbol::KLX_dmCopies, Item::dmCopies, kNoStringCopies, 4, L"299"},
        {UiType::Boolean, Symbol::KLX_dmCollate, Item::dmCollate, 1, 64, StringOf(context, kYesText)},
        {UiType::Numeric, Symbol::KLX_dmCopies, Item::dmCopies, 7, 64, L"7" + collated},
    };
    const OptionDatabase* ownOptions = context.options;
    for (const Case& test : cases) {
        CAPTURE(test.type);
        CAPTURE(test.value);
        // A new database for each case, so that the symbol has one option, of the type under test.
        // It dies at the end of the round, which is why the context gets its former pointer back
        // before that.
        OptionDbBuilder builder;
        if (test.type == UiType::PickOne)
            builder.AddList(test.symbol, test.item, {});
        else if (test.type == UiType::Boolean)
            builder.AddOption({.symbol = test.symbol, .item = test.item, .type = test.type},
                              BooleanDefault(0));
        else
            builder.AddOption({.symbol = test.symbol, .item = test.item, .type = test.type}, ValueData(unit));
        context.options = &builder.database();
        SetItemValue(context, test.item, test.value);
        CHECK(ui::FormatOptionValueText(context, test.symbol, test.length) == test.expected);
        context.options = ownOptions;
    }

    // An item that no option offers: its map's name for the value, else the number.
    constexpr std::uint32_t kAutomaticDither = 3191;  // value id of wdmDitherTypeText 0
    const std::wstring automatic = StringOf(context, kAutomaticDither);
    REQUIRE_FALSE(automatic.empty());
    // A database without options makes the symbol lead to its item alone. The two checks cover an
    // item whose value has a named string and one whose value has none.
    OptionDbBuilder none;
    context.options = &none.database();
    SetItemValue(context, Item::wdmDitherTypeText, 0);
    CHECK(ui::FormatOptionValueText(context, Symbol::KLX_wdmDitherTypeText, 64) == automatic);
    SetItemValue(context, Item::dmCopies, 7);
    CHECK(ui::FormatOptionValueText(context, Symbol::KLX_dmCopies, 64) == L"7");
    // The empty database is destroyed before the harness, so the context must not point to it any
    // longer when the harness is taken down.
    context.options = ownOptions;
}

namespace {

// An extension row is given the context and the records but no window, so the test leaves the
// page's window here. It is null while the page opens.
HWND brushPage = nullptr;
// Not a brush made by GDI. It is only handed through and compared, and it differs from 1, the
// row's answer, so the two cannot be mixed up.
constexpr LONG_PTR kListBrush = 0x5150;

// Paints the second control's list: the brush goes into the page's message result.
std::intptr_t PaintSecondList(PrinterContext&, const PageRecord*, const ControlRecord* control,
                              std::uint32_t message, std::uintptr_t, std::intptr_t, void*) {
    if (message != WM_CTLCOLORLISTBOX || control == nullptr || control->controlId != kSecondControl)
        return 0;
    // The row's return value says only that the message is answered, so the brush itself needs
    // another way back to the page.
    SetWindowLongPtrW(brushPage, DWLP_MSGRESULT, kListBrush);
    return 1;
}

const PageExtensionRow kListBrushRows[] = {{.message = PaintSecondList}};

}  // namespace

// For the WM_CTLCOLOR messages Windows takes a dialog procedure's return value as the brush and
// does not look at DWLP_MSGRESULT. The page must therefore read the stored brush and return it
// itself; passing on the row's 1 would give a useless handle.
TEST_CASE("A list colour a control answers is the brush it left in the message result") {
    PageHarness harness(L"list brush", {.extensions = kListBrushRows});
    REQUIRE(harness.ready());
    harness.AddFixturePage(TwoStaticsPage());
    brushPage = harness.OpenPage(kFixtureDialog);
    REQUIRE(brushPage != nullptr);
    HDC dc = GetDC(brushPage);
    CHECK(SendMessageW(brushPage, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(harness.control(kSecondControl))) == kListBrush);
    ReleaseDC(brushPage, dc);
    brushPage = nullptr;
}

namespace {

// Does nothing of its own. What counts is its address, by which the test sees whether the button
// still has the host's procedure.
LRESULT CALLBACK HostSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// Both rounds subclass the button in the same way and differ only in whether a window of the
// host's class exists, so that window alone decides.
TEST_CASE("The controls get their class's own procedure back only while a subclassing host is running") {
    PageHarness harness(L"host procedures");
    REQUIRE(harness.ready());
    harness.AddFixturePage(TwoStaticsPage());
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    const HWND button = harness.control(kSecondControl);
    WNDCLASSEXW buttonClass{};
    buttonClass.cbSize = sizeof(buttonClass);
    // Asks the system for the button class's registered procedure, which is what the restored
    // button must have, and not the one it had before the host's was set.
    REQUIRE(GetClassInfoExW(nullptr, L"BUTTON", &buttonClass));

    WNDCLASSW hostClass{};
    hostClass.lpfnWndProc = DefWindowProcW;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    // The name by which the running host is recognised; the class is registered by the test and
    // its window does nothing.
    hostClass.lpszClassName = L"CorelDRAW 9.0";
    REQUIRE(RegisterClassW(&hostClass) != 0);
    for (const bool hostRuns : {false, true}) {
        CAPTURE(hostRuns);
        HWND host = hostRuns ? CreateWindowExW(0, hostClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10,
                                               nullptr, nullptr, hostClass.hInstance, nullptr)
                             : nullptr;
        // Set anew in each round, so the second does not depend on what the first left behind.
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostSubclassProc));
        ui::RestoreAppWindowProcs(harness.context(), harness.page());
        const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(button, GWLP_WNDPROC));
        CHECK((procedure == buttonClass.lpfnWndProc) == hostRuns);
        CHECK((procedure == HostSubclassProc) == !hostRuns);
        if (host != nullptr)
            DestroyWindow(host);
    }
    // A class can be unregistered only when no window of it is left, so this comes after the loop
    // has destroyed the host.
    UnregisterClassW(hostClass.lpszClassName, hostClass.hInstance);
}

namespace {

FontSubstitutionRow Substitution(const wchar_t* face, const wchar_t* deviceFont) {
    FontSubstitutionRow row;
    // wcsncpy fills the rest of its count with zeros, so rows made from the same names also agree
    // behind the end of the text, which matters as the tables are compared row by row.
    std::wcsncpy(row.faceName.data(), face, kFontNameChars - 1);
    std::wcsncpy(row.deviceFont.data(), deviceFont, kFontNameChars - 1);
    return row;
}

}  // namespace

TEST_CASE("A replaced font table keeps the settings' own table aside once, and substitutes by exact name") {
    PageHarness harness(L"font table");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const std::vector<FontSubstitutionRow> own{Substitution(L"Arial", L"Helvetica")};
    const std::vector<FontSubstitutionRow> first{Substitution(L"Times New Roman", L"Times")};
    const std::vector<FontSubstitutionRow> second{Substitution(L"Courier New", L"Courier")};
    context.fonts.substitution = own;
    // Starts without a stash, so the first replacement has to make one from the settings' own
    // table.
    context.work.stashedFontTable.reset();

    ui::ReplaceFontTable(context, first);
    CHECK(context.fonts.substitution == first);
    // The second replacement finds a stash and must leave it alone. Stashing again would put the
    // first replacement there and lose the settings' own table.
    ui::ReplaceFontTable(context, second);
    CHECK(context.fonts.substitution == second);
    REQUIRE(context.work.stashedFontTable.has_value());
    CHECK(*context.work.stashedFontTable == own);

    CHECK(ui::FindFontSubstitute(context, L"Courier New") == L"Courier");
    // A name that differs in case only is another face: the first font name stands in.
    CHECK(ui::FindFontSubstitute(context, L"courier new") == ui::GetFontName(context, 0));
    // Indices start at 0, so the count is the first index behind the last name; it gives an empty
    // name instead of reading past the end.
    CHECK(ui::GetFontName(context, ui::CountFontNames(context)).empty());
}

}  // namespace kelm::test

namespace kelm::test {
namespace {

// The windows on the page that a control's lock picture owns.
int CountLockPictures(PrinterContext& context, HWND page) {
    ui::PageState* state = ui::FindPageByWindow(context, page);
    REQUIRE(state != nullptr);
    int count = 0;
    // A lock picture is a child of the page whose user data holds a control's state address. A
    // subclassed control's own window holds the same address, so it is excluded by its handle. The
    // value is only compared and never followed, since other children may keep something else
    // there.
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto* owner =
            reinterpret_cast<const ui::ControlState*>(GetWindowLongPtrW(child, GWLP_USERDATA));
        for (const ui::ControlState& control : state->controls)
            count += owner == &control && child != control.window ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST_CASE(
    "A sheet page that is left takes its lock pictures away, gets them back when shown, and keeps "
    "them through Apply") {
    // The box greys, and so locks, while the scale reads 7. It stands on the second page, which
    // does not commit the sheet.
    constexpr std::uint16_t kLockedScale = 7;
    constexpr std::uint16_t kLockMessage = 1;
    OptionDbBuilder builder;
    builder.AddOption(
        {.symbol = Symbol::KLX_dmPaperLength, .item = Item::dmPaperLength, .type = UiType::Boolean},
        BooleanDefault(0));
    // The condition greys the option while dmScale is 7. The scale is another item than the one
    // the box shows, so the lock does not depend on the box's own value.
    const std::int32_t greyed = builder.AddCondition(ItemEquals(Item::dmScale, kLockedScale));
    builder.AddRule({.option = Symbol::KLX_dmPaperLength, .disable = greyed});

    PageHarness harness(L"lock pictures of a hidden page");
    REQUIRE(harness.ready());
    FixturePage first = TwoStaticsPage(L"First");
    first.kind = PageKind::DocumentSheet;
    ControlRecord box = Row(kFirstControl, ui::ControlType::CheckBox);
    box.symbol = Symbol::KLX_dmPaperLength;
    // Together with the greyed state, the lock message is what gives the box its lock picture.
    box.lockMessageId = kLockMessage;
    FixturePage second{.dialogId = kFixtureDialog + 1,
                       .kind = PageKind::DocumentSheet,
                       .caption = L"Second",
                       .controls = {{box, L"BUTTON", BS_CHECKBOX, {40, 10, 100, 14}, L"&Box"}}};
    harness.AddFixturePage(first);
    harness.AddFixturePage(second);
    PrinterContext& context = harness.context();
    const OptionDatabase* ownOptions = context.options;
    context.options = &builder.database();
    // Set before the sheet opens, so the box is already greyed and locked when its page is
    // created.
    SetItemValue(context, Item::dmScale, kLockedScale);

    const std::uint16_t pages[] = {first.dialogId, second.dialogId};
    REQUIRE(harness.OpenSheet(pages) != nullptr);
    PropSheet_SetCurSel(harness.frame(), nullptr, 1);
    harness.Pump();
    // Kept because harness.page() follows the page in front, while the later counts must look at
    // this page also when it is hidden.
    const HWND lockedPage = harness.page();
    REQUIRE(ui::FindPageByWindow(context, lockedPage)->id() == second.dialogId);
    REQUIRE_FALSE(IsWindowEnabled(harness.control(kFirstControl)));
    CHECK(CountLockPictures(context, lockedPage) == 1);
    // Pictures are saved only when the environment variable names a folder; unset or empty, the
    // test runs without writing any.
    if (const wchar_t* shots = _wgetenv(L"KELM_CONTROL_SHOTS"); shots != nullptr && *shots != L'\0')
        SaveWindowPng(harness.frame(), std::wstring(shots) + L"\\page_engine_lock_pictures.png");

    PropSheet_Apply(harness.frame());
    harness.Pump();
    // Still exactly one: Apply must neither remove the picture nor add a second one on top of it.
    CHECK(CountLockPictures(context, lockedPage) == 1);

    PropSheet_SetCurSel(harness.frame(), nullptr, 0);
    harness.Pump();
    // The page's window goes on existing while it is hidden, so the 0 means that the picture was
    // removed and not that the page was destroyed.
    CHECK(CountLockPictures(context, lockedPage) == 0);

    PropSheet_SetCurSel(harness.frame(), nullptr, 1);
    harness.Pump();
    // The same window comes back, so the picture counted next was made again on showing the page
    // and not by a new WM_INITDIALOG.
    CHECK(harness.page() == lockedPage);
    CHECK(CountLockPictures(context, lockedPage) == 1);
    harness.Close();
    context.options = ownOptions;
}

}  // namespace kelm::test

namespace kelm::test {
namespace {

bool claimDisableState = false;

// The argument's type depends on the event, so it is cast only after the event has been checked.
// The claim goes into the query's claimed field and not into the return value.
bool ClaimControlState(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (event == ExtensionEvent::ControlStateQuery && claimDisableState)
        static_cast<ControlStateQuery*>(argument)->claimed = 1;
    return false;
}

const PageExtensionRow kClaimingRows[] = {{.event = ClaimControlState}};

}  // namespace

TEST_CASE("A control is hidden and greyed by its option as a whole or, in a list, by its own value") {
    // Scale 1 hides and greys the whole option; scale 2 only the value that the control stands for,
    // which a list option asks about and a yes-or-no option does not.
    constexpr std::uint16_t kValue = kFirstControl;
    OptionDbBuilder builder;
    const std::int32_t whole = builder.AddCondition(ItemEquals(Item::dmScale, 1));
    const std::int32_t ownValue = builder.AddCondition(ItemEquals(Item::dmScale, 2));
    const std::int32_t valueRules =
        builder.AddValueRules({{.valueId = kValue, .hide = ownValue, .disable = ownValue}});
    const std::int32_t list = builder.AddList(Symbol::KLX_dmCollate, Item::dmCollate, {kValue});
    const std::int32_t yesNo = builder.AddOption(
        {.symbol = Symbol::KLX_dmCopies, .item = Item::dmCopies, .type = UiType::Boolean}, BooleanDefault(0));
    // Both options get the same rule, value rules included, so any difference in the answers comes
    // from their type and not from the rules.
    for (const SymbolId symbol : {Symbol::KLX_dmCollate, Symbol::KLX_dmCopies})
        builder.AddRule({.option = symbol, .hide = whole, .disable = whole, .valueRules = valueRules});

    PageHarness harness(L"control rule state", {.extensions = kClaimingRows});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const OptionDatabase* ownOptions = context.options;
    context.options = &builder.database();
    // The builder returns indices into the options. The pointers are taken once everything has
    // been added, so no later addition can move what they point to.
    const OptionNode* listOption = &builder.database().options[static_cast<std::size_t>(list)];
    const OptionNode* yesNoOption = &builder.database().options[static_cast<std::size_t>(yesNo)];
    PageRecord pageRecord{};
    pageRecord.dialogId = kFixtureDialog;
    const ControlRecord controlRecord = Row(kValue, ui::ControlType::RadioButton);
    // Page and control states are put together by hand; no page is opened, as the rule evaluation
    // works on records, options and items alone.
    ui::PageState page;
    page.record = &pageRecord;

    struct Case {
        std::uint16_t scale;
        std::uint32_t listAnswer;
        std::uint32_t yesNoAnswer;
    };
    // Scale 0 meets no condition. Scale 1 meets the one for the whole option, so both controls
    // answer 1. Scale 2 meets only the value's condition, so the list control answers 1 and the
    // yes-or-no control 0.
    for (const Case& test : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 1, 0}}) {
        CAPTURE(test.scale);
        SetItemValue(context, Item::dmScale, test.scale);
        CHECK(ui::IsControlHidden(context, listOption, kValue) == test.listAnswer);
        CHECK(ui::IsControlHidden(context, yesNoOption, kValue) == test.yesNoAnswer);
        ui::ControlState listControl{.record = &controlRecord, .option = listOption};
        ui::ControlState yesNoControl{.record = &controlRecord, .option = yesNoOption};
        CHECK(ui::EvaluateControlDisableState(context, page, listControl) == test.listAnswer);
        CHECK(ui::EvaluateControlDisableState(context, page, yesNoControl) == test.yesNoAnswer);
    }
    // A control without an option has no rules to hide it.
    CHECK(ui::IsControlHidden(context, nullptr, kValue) == 0);

    // A module that claims the control keeps the disable state it has, whatever the rules say.
    claimDisableState = true;
    // Both controls start in the state opposite to what the rules ask for: greyed at scale 0,
    // where nothing disables, and enabled at scale 1, where the whole option is disabled. Keeping
    // the state and following the rules thus give different answers.
    ui::ControlState greyed{
        .record = &controlRecord, .option = listOption, .state = ui::ControlStateBit::Disabled};
    SetItemValue(context, Item::dmScale, 0);
    CHECK(ui::EvaluateControlDisableState(context, page, greyed) == 1);
    ui::ControlState enabled{.record = &controlRecord, .option = listOption};
    SetItemValue(context, Item::dmScale, 1);
    CHECK(ui::EvaluateControlDisableState(context, page, enabled) == 0);
    claimDisableState = false;
    context.options = ownOptions;
}

}  // namespace kelm::test

namespace kelm::test {

// Opens three of the model's own dialogs, not fixture pages, once as a tab of a sheet and once
// alone. In a sheet the frame has its own OK and Cancel, so the page's pair would be a second one.
TEST_CASE("A page that is also a dialog shows its own OK and Cancel only when opened as a dialog") {
    PageHarness harness(L"dual pages");
    REQUIRE(harness.ready());
    const wchar_t* shots = _wgetenv(L"KELM_CONTROL_SHOTS");
    for (const std::uint16_t dialogId :
         {Dialog::KLX_IDD_DIALOG_INIT, Dialog::KLX_IDD_DIALOG_OPTION, Dialog::KLX_IDD_DIALOG_PRINTPOST}) {
        for (const bool asTab : {true, false}) {
            CAPTURE(dialogId);
            CAPTURE(asTab);
            const std::uint16_t pages[] = {dialogId};
            REQUIRE((asTab ? harness.OpenSheet(pages) : harness.OpenPage(dialogId)) != nullptr);
            // The buttons must exist in both forms, so that an invisible one is known to be hidden
            // and not missing from the template.
            REQUIRE(harness.control(IDOK) != nullptr);
            REQUIRE(harness.control(IDCANCEL) != nullptr);
            CHECK(IsWindowVisible(harness.control(IDOK)) == !asTab);
            CHECK(IsWindowVisible(harness.control(IDCANCEL)) == !asTab);
            if (shots != nullptr && *shots != L'\0')
                SaveWindowPng(asTab ? harness.frame() : harness.page(),
                              std::wstring(shots) + L"\\page_engine_" + std::to_wstring(dialogId) +
                                  (asTab ? L"_tab.png" : L"_dialog.png"));
            // The harness is used again for the next form of the same dialog, so this one is
            // closed first.
            harness.Close();
        }
    }
}

}  // namespace kelm::test
