// The controls' window procedure on fixture pages: what edits let in, the auto-repeat of a step
// button and how it ends, clicks on the printer picture, and the help balloon.
#include <windows.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "controls/combo_controls.h"
#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "controls/text_controls.h"
#include "dib_section.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "import_patch.h"
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"
#include "page_harness.h"
#include "settings/environment/names.h"
#include "test_library_traits.h"
#include "timed_input.h"
#include "wide_text.h"
#include "window_png.h"

namespace kelm::test {
namespace {

// Every fixture page gets this dialog id in FixtureScope, which opens one page at a time, so the
// lookups by page can all use the same number.
constexpr std::uint16_t kFixturePage = 4921;
constexpr std::uint16_t kNumericEdit = 3201;
constexpr std::uint16_t kTextEdit = 3202;
constexpr std::uint16_t kStepButton = 3203;
constexpr std::uint16_t kStepTarget = 3204;
constexpr std::uint16_t kPrinterPicture = 2067;  // the printer picture of the basic page
constexpr std::uint16_t kSourceCombo = 2007;     // the paper-source combo of the basic page
constexpr std::uint16_t kTrayCombo = 3205;
constexpr std::uint16_t kLinkedPicture = 3206;
constexpr std::uint16_t kSourceIcon = 3207;
constexpr std::uint16_t kTrayList = 3208;
constexpr std::uint16_t kOptionChoiceList = 2164;  // a picture list that is never under the hand
constexpr std::uint16_t kLockMessage = 563;
// Must equal the number of copies in the condition that FixtureOptions builds, or the tests that
// set it would meet an enabled paper source.
constexpr std::uint32_t kCopiesLockingSource = 99;
constexpr std::uint16_t kAsciiCharacters = 0x2;
// Both the scale's default and the value Press starts from, so the steps made during a hold are
// the scale minus 100.
constexpr std::int32_t kStartScale = 100;

// The limits matter to the Up and Down test: at 400 Up changes nothing, and at 25 Down changes
// nothing.
NumericValue Scale() {
    NumericValue numeric;
    numeric.minimum = 25;
    numeric.maximum = 400;
    numeric.defaultValue = kStartScale;
    return numeric;
}

// The options the fixture pages edit: the scale as a number, the user id as ASCII text of eight
// characters, the paper source and the output tray as lists; the rules disable the paper source.
struct FixtureOptions {
    FixtureOptions() {
        builder.AddOption(
            {.symbol = ItemSymbol(Item::dmScale), .item = Item::dmScale, .type = UiType::Numeric},
            ValueData(Scale()));
        StringValue text;
        // Only the character class is set here, no length; the limit of eight that the text tests
        // meet is that of the item.
        text.characterClasses = kAsciiCharacters;
        builder.AddOption(
            {.symbol = ItemSymbol(Item::kdmUserID), .item = Item::kdmUserID, .type = UiType::String},
            ValueData(text));
        const SymbolId source = ItemSymbol(Item::dmDefaultSource);
        // The order counts: the linked picture test starts at 1 and expects the next entry, 2,
        // after one click.
        builder.AddList(source, Item::dmDefaultSource, {1, 2, 3, 5});
        builder.AddList(ItemSymbol(Item::kdmOutputTrayID), Item::kdmOutputTrayID, {26, 27, 430});
        // The rule refers to its condition by the number returned here, so the condition has to be
        // added first.
        const std::int32_t sourceLocked = builder.AddCondition(ItemEquals(Item::dmCopies, 99));
        builder.AddRule({.option = source, .disable = sourceLocked});
    }
    OptionDbBuilder builder;
};

// Puts the fixture's options in place of the printer's for as long as the object lives. The
// constructor only registers the page; nothing is created until Open, so a test can first set the
// item values the page should start with.
class FixtureScope {
public:
    // The printer's database is remembered here, before the body replaces the pointer in the
    // context. The resource library name is then copied from it.
    explicit FixtureScope(FixturePage page) : real_(harness.context().options) {
        // The description's resource libraries stay those of the printer.
        options.builder.database().resourceLibraryName = real_->resourceLibraryName;
        harness.context().options = &options.builder.database();
        page.dialogId = kFixturePage;
        page.kind = PageKind::DocumentSheet;
        harness.AddFixturePage(page);
    }
    ~FixtureScope() {
        // The page closes while the fixture's options still exist, since its controls refer to
        // them. The context then gets the printer's database back before the members are
        // destroyed, so it never points at a dead builder.
        harness.Close();
        harness.context().options = real_;
    }
    // The context points into this object's own builder, which a copy would not change, and two
    // destructors would each close the page and put the options back.
    FixtureScope(const FixtureScope&) = delete;
    FixtureScope& operator=(const FixtureScope&) = delete;

    // False when the harness is not ready or the page could not be created. Items that decide the
    // page's first state, such as the copies that grey the paper source, are set before this call.
    bool Open() { return harness.ready() && harness.OpenPage(kFixturePage) != nullptr; }
    std::wstring Text(std::uint16_t controlId) {
        // Room for 63 characters and the terminating null; longer text would come back cut.
        wchar_t text[64]{};
        GetWindowTextW(harness.control(controlId), text, 64);
        return text;
    }
    ui::ControlState& Control(std::uint16_t controlId) {
        // Both lookups are dereferenced unchecked, so this may be called only after Open has
        // succeeded and with the id of a control on the page.
        return *ui::FindControlState(*ui::FindPageState(harness.context(), kFixturePage), controlId);
    }

    // Declared before real_, because members are initialised in this order and real_ is read from
    // the harness. In reverse order the options go before the harness, by which time the
    // destructor has already detached them.
    PageHarness harness;
    FixtureOptions options;

private:
    const OptionDatabase* real_;
};

// The width must cover the rightmost control. On the printer page the combo ends at 140 + 100 =
// 240, beyond the default of 220, so that page passes 260.
FixturePage PageOf(std::vector<FixtureControl> controls, short width = 220) {
    FixturePage page;
    page.width = width;
    page.controls = std::move(controls);
    return page;
}

void Type(FixtureScope& scope, std::uint16_t controlId, std::wstring_view text) {
    // Each character goes as its own WM_CHAR without key messages, so the edit judges it alone: a
    // refused one is dropped and those after it still get their turn.
    for (wchar_t character : text)
        scope.harness.Send(controlId, WM_CHAR, character);
}

// Pastes through the real clipboard and replaces what was on it. The result tells only whether the
// clipboard could be opened; whether the edit accepted the text has to be read from the edit
// afterwards.
bool Paste(FixtureScope& scope, std::uint16_t controlId, const std::wstring& text) {
    if (!OpenClipboard(scope.harness.page()))
        return false;
    EmptyClipboard();
    // The clipboard wants movable memory, and CF_UNICODETEXT ends at a null, hence one character
    // more than the text has.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    // From here the system owns the memory, so it is not freed here. The clipboard is closed
    // before WM_PASTE, because the edit has to open it itself.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    scope.harness.Send(controlId, WM_PASTE);
    return true;
}

FixturePage EditsPage() {
    return PageOf({
        {MakeRecord(kNumericEdit, ui::ControlType::NumericEdit, Item::dmScale),
         L"EDIT",
         ES_AUTOHSCROLL | WS_BORDER,
         {10, 10, 60, 12}},
        {MakeRecord(kTextEdit, ui::ControlType::TextEdit, Item::kdmUserID),
         L"EDIT",
         ES_AUTOHSCROLL | WS_BORDER,
         {10, 30, 120, 12}},
    });
}

// Emptied with the focus in it, as a person types into it.
void ClearEdit(FixtureScope& scope, std::uint16_t controlId) {
    SetFocus(scope.harness.control(controlId));
    SetWindowTextW(scope.harness.control(controlId), L"");
    // In an empty edit this leaves the caret at the start, with nothing selected that the next
    // characters or paste would replace.
    scope.harness.Send(controlId, EM_SETSEL, 0, -1);
}

TEST_CASE("a numeric edit lets digits and the point in, typed or pasted") {
    FixtureScope scope(EditsPage());
    REQUIRE(scope.Open());
    ClearEdit(scope, kNumericEdit);
    // The letter and the minus are dropped one at a time while their neighbours stay: 1, then the
    // point, then 5.
    Type(scope, kNumericEdit, L"1a.5-");
    CHECK(scope.Text(kNumericEdit) == L"1.5");
    ClearEdit(scope, kNumericEdit);
    // A paste is taken whole or not at all: "12x" leaves the edit empty instead of letting "12"
    // through, unlike the same characters typed.
    REQUIRE(Paste(scope, kNumericEdit, L"12x"));
    CHECK(scope.Text(kNumericEdit) == L"");
    REQUIRE(Paste(scope, kNumericEdit, L"12.5"));
    CHECK(scope.Text(kNumericEdit) == L"12.5");
}

TEST_CASE("an ASCII text edit takes letters and digits, no more than its item holds, typed or pasted") {
    FixtureScope scope(EditsPage());
    REQUIRE(scope.Open());
    ClearEdit(scope, kTextEdit);
    // The hyphen is neither a letter nor a digit, so three of the four characters arrive.
    Type(scope, kTextEdit, L"ab-c");
    CHECK(scope.Text(kTextEdit) == L"abc");
    // Three characters are in already, so d to h fill the five places left and i, j and k are
    // refused.
    Type(scope, kTextEdit, L"defghijk");
    CHECK(scope.Text(kTextEdit) == L"abcdefgh");  // the item has room for eight characters
    ClearEdit(scope, kTextEdit);
    // One character of the wrong class refuses the whole paste.
    REQUIRE(Paste(scope, kTextEdit, L"a-b"));
    CHECK(scope.Text(kTextEdit) == L"");
    // Nine characters are not cut to eight but refused. The edit therefore stays empty for the
    // next paste, which fits exactly, without being cleared in between.
    REQUIRE(Paste(scope, kTextEdit, L"abcdefghi"));
    CHECK(scope.Text(kTextEdit) == L"");
    REQUIRE(Paste(scope, kTextEdit, L"abcdefgh"));
    CHECK(scope.Text(kTextEdit) == L"abcdefgh");
    // The edit is full with eight characters. Positions 2 to 4 cover "cd", so the two pasted
    // characters make 8 - 2 + 2 = 8, which still fits.
    scope.harness.Send(kTextEdit, EM_SETSEL, 2, 4);  // a selection makes room for what replaces it
    REQUIRE(Paste(scope, kTextEdit, L"XY"));
    CHECK(scope.Text(kTextEdit) == L"abXYefgh");
}

// A step button that steps the scale by 1 while held.
const RepeatStep kSteps[] = {{kStepTarget, 1}};
// The record is given the address of this object, so it has static storage and outlives each page
// that StepPage describes.
const ControlExtra kRepeat = RepeatSteps{kSteps};

FixturePage StepPage() {
    // The button's record names item 0, no item of its own; it changes the scale through the steps
    // in kRepeat, which name the edit beside it as their target.
    return PageOf({
        {MakeRecord(kStepButton, ui::ControlType::PushButton, 0, &kRepeat),
         L"BUTTON",
         BS_PUSHBUTTON,
         {10, 10, 40, 14},
         L"+"},
        {MakeRecord(kStepTarget, ui::ControlType::NumericEdit, Item::dmScale),
         L"EDIT",
         ES_AUTOHSCROLL | WS_BORDER,
         {60, 10, 40, 12}},
    });
}

// Set by Press, so it is valid only after that call and until the page closes.
HWND heldButton = nullptr;
// RunLater takes a plain function pointer, which a lambda with captures cannot become, so the
// window to receive the capture reaches the lambda through this variable.
HWND captureThief = nullptr;

// Presses the step button as the mouse does, with the pointer on it, and gives the press's point.
LPARAM Press(FixtureScope& scope) {
    heldButton = scope.harness.control(kStepButton);
    RECT button{};
    GetWindowRect(heldButton, &button);
    // The cursor is placed in screen coordinates, while the message below carries the same middle
    // relative to the button, half its width and half its height.
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    // Puts the scale back to 100 so that the count of steps starts at nothing.
    SetItemValue(scope.harness.context(), Item::dmScale, kStartScale);
    const LPARAM point = MAKELPARAM((button.right - button.left) / 2, (button.bottom - button.top) / 2);
    // Posted, not sent: the button handles the press only once PumpMessages runs, which lets the
    // test arrange how the hold ends first. Sending it would start the hold before the release is
    // scheduled.
    PostMessageW(heldButton, WM_LBUTTONDOWN, MK_LBUTTON, point);
    return point;
}

std::int32_t Scale(FixtureScope& scope) {
    // Signed, so that a scale below the start would give a negative count of steps instead of a
    // huge one.
    return static_cast<std::int32_t>(GetItemValue(scope.harness.context(), Item::dmScale));
}

// The repeat waits three ticks of 100 ms and then steps each tick: a hold of 650 ms gives the step
// at the press and three more (one more when the release comes late); a slow machine gives fewer.
void CheckHeldAndEnded(FixtureScope& scope) {
    const std::int32_t steps = Scale(scope) - kStartScale;
    // The press alone gives one step, so a second one proves that the repeat began at all.
    CHECK(steps >= 2);
    CHECK(steps <= 5);
    // Half a second is five more ticks, so a repeat that was still alive would move the scale and
    // fail the comparison below.
    PumpMessages(500);
    CHECK(Scale(scope) - kStartScale == steps);
}

TEST_CASE("a held step button steps at once, repeats after a delay and ends when released") {
    FixtureScope scope(StepPage());
    REQUIRE(scope.Open());
    const LPARAM point = Press(scope);
    SendLater(650, heldButton, WM_LBUTTONUP, 0, point);
    // The pump runs 350 ms beyond the release, which leaves a slow machine time to handle it. No
    // value back means that no quit message turned up.
    CHECK_FALSE(PumpMessages(1000).has_value());
    CheckHeldAndEnded(scope);
}

TEST_CASE("a step button that loses the mouse stops repeating") {
    FixtureScope scope(StepPage());
    REQUIRE(scope.Open());
    captureThief = scope.harness.page();
    Press(scope);
    // No button-up is ever sent here. Moving the capture to the page is the one thing that can end
    // the repeat, by the WM_CAPTURECHANGED the button gets.
    RunLater(650, [] { SetCapture(captureThief); });
    PumpMessages(1000);
    // The page still holds the capture that the timer gave it; it lets go before the last check
    // pumps messages again.
    ReleaseCapture();
    CheckHeldAndEnded(scope);
}

TEST_CASE("a quit message that arrives while a step button repeats still reaches the thread's loop") {
    FixtureScope scope(StepPage());
    REQUIRE(scope.Open());
    const LPARAM point = Press(scope);
    RunLater(650, [] { PostQuitMessage(7); });
    // If a message loop inside the button's procedure kept the quit message to itself, this pump
    // would run its full 1500 ms and return no value instead of 7.
    CHECK(PumpMessages(1500) == std::optional<int>(7));
    // PumpMessages returned at the quit message and nothing has released the button yet, so the
    // release is sent by hand. The quit message was removed from the queue, so the pump in the
    // next check runs normally.
    SendMessageW(heldButton, WM_LBUTTONUP, 0, point);
    CheckHeldAndEnded(scope);
}

// The first source-tray region that no option conditions, and the centre of it.
const ui::PictureRegion& PlainSourceRegion() {
    for (const ui::PictureRegion& region : ui::GetSourceTrayPictureRegions()) {
        // With both condition items zero, the region does not hang on other options, and the
        // result of a click depends on the paper source alone.
        if (region.conditionItem == 0 && region.secondItem == 0 && region.value != 0)
            return region;
    }
    // FAIL leaves the test case with an exception, so the throw after it is never reached; it only
    // keeps the function from ending without a return.
    FAIL("the source trays have no plain region");
    throw;
}

FixturePage PrinterPage() {
    return PageOf(
        {{MakeRecord(kPrinterPicture, ui::ControlType::OptionPicture), L"STATIC", SS_LEFT, {10, 10, 120, 80}},
         {MakeRecord(kSourceCombo, ui::ControlType::ComboBox, Item::dmDefaultSource),
          L"COMBOBOX",
          CBS_DROPDOWNLIST | WS_VSCROLL,
          {140, 10, 100, 80}}},
        260);
}

TEST_CASE("a click on the printer picture picks the tray under it, unless the tray's combo is greyed") {
    FixtureScope scope(PrinterPage());
    const ui::PictureRegion& region = PlainSourceRegion();
    // The region's rectangle is used as client coordinates of the picture, so its middle can go
    // straight into the click message.
    const int x = (region.rectangle.left + region.rectangle.right) / 2;
    const int y = (region.rectangle.top + region.rectangle.bottom) / 2;
    // The start has to differ from the region's value, or an ignored click would look like a
    // successful one. A region of value 1 gives 3 and every other region gives 1, both in the
    // fixture's list.
    std::uint32_t other = 1;
    if (region.value == other)
        other = 3;
    SUBCASE("enabled") {
        SetItemValueId(scope.harness.context(), Item::dmDefaultSource, other);
        REQUIRE(scope.Open());
        // The release alone is sent, since picking a tray does not need a press before it.
        scope.harness.Send(kPrinterPicture, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        CHECK(GetItemValueId(scope.harness.context(), Item::dmDefaultSource) == region.value);
    }
    SUBCASE("greyed by its rule") {
        SetItemValue(scope.harness.context(), Item::dmCopies, 99);
        SetItemValueId(scope.harness.context(), Item::dmDefaultSource, other);
        REQUIRE(scope.Open());
        // Makes sure that the rule has greyed the combo; otherwise an unchanged source would not
        // show that the greying stopped the click.
        REQUIRE_FALSE(IsWindowEnabled(scope.harness.control(kSourceCombo)));
        scope.harness.Send(kPrinterPicture, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        CHECK(GetItemValueId(scope.harness.context(), Item::dmDefaultSource) == other);
    }
}

FixturePage BalloonPage() {
    return PageOf({
        {MakeRecord(kTrayCombo, ui::ControlType::ComboBox, Item::kdmOutputTrayID),
         L"COMBOBOX",
         CBS_DROPDOWNLIST | WS_VSCROLL,
         {10, 10, 120, 80}},
    });
}

// Moves the real pointer, because the balloon depends on where it stands when the timer fires, not
// only on the coordinates passed to TrackBalloonTip.
void PointAt(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

TEST_CASE("the balloon comes a second after the pointer rests on a control, and only while it stays there") {
    FixtureScope scope(BalloonPage());
    REQUIRE(scope.Open());
    PrinterContext& context = scope.harness.context();
    HWND combo = scope.harness.control(kTrayCombo);
    HWND page = scope.harness.page();
    ui::ControlState& control = scope.Control(kTrayCombo);
    // Entries without a value show their own text in the balloon.
    scope.harness.Send(kTrayCombo, CB_RESETCONTENT);
    scope.harness.Send(kTrayCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Upper tray"));
    scope.harness.Send(kTrayCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Lower tray"));
    // The combo is not sorted, so index 1 is the second string added. CB_SETCURSEL sends the page
    // no selection message, so no command arrives that could change the entries.
    scope.harness.Send(kTrayCombo, CB_SETCURSEL, 1);
    // A reference to the live state, not a copy, so each later check sees the window as it is at
    // that moment.
    const ui::BalloonState& balloon = ui::Sheet(context).balloon;
    SetFocus(combo);
    PointAt(combo);
    // This call already creates the window but leaves it hidden until the timer fires, which is
    // why the checks below want a window that exists and cannot be seen.
    ui::TrackBalloonTip(context, &control, page, 10, 40);
    REQUIRE(balloon.window != nullptr);
    CHECK_FALSE(IsWindowVisible(balloon.window));
    // The owner has to be the top-level window: an owned window stays above its owner and is
    // destroyed with it.
    CHECK(GetWindow(balloon.window, GW_OWNER) == GetAncestor(page, GA_ROOT));

    SUBCASE("shown by the timer, then taken away by a command") {
        ui::TrackBalloonTip(context, nullptr, page, 0, 0);  // a pending balloon stays
        REQUIRE(balloon.window != nullptr);
        // The second of delay and 300 ms to spare for a slow machine.
        PumpMessages(1300);
        REQUIRE(balloon.window != nullptr);
        CHECK(IsWindowVisible(balloon.window));
        // A picture is saved only when the variable names a folder; the checks do not depend on
        // it.
        if (const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS"); folder != nullptr && *folder != L'\0')
            SaveWindowPng(balloon.window, std::wstring(folder) + L"\\balloon.png");
        wchar_t text[64]{};
        GetWindowTextW(balloon.window, text, 64);
        CHECK(std::wstring(text) == L"Lower tray");
        scope.harness.Command(kTrayCombo, CBN_SETFOCUS);  // a command to the page takes it away
        CHECK(balloon.window == nullptr);
    }
    SUBCASE("not shown when the pointer has left") {
        // The pointer leaves for the corner of the screen before the delay has run out.
        SetCursorPos(0, 0);
        PumpMessages(1300);
        // Both ends are right: the balloon may be destroyed or may still exist unseen.
        CHECK((balloon.window == nullptr || !IsWindowVisible(balloon.window)));
    }
    SUBCASE("not shown when the page was put away") {
        // The pointer stays where the combo was, so this case fails if the balloon looks at the
        // position alone and not at whether the page is visible.
        ShowWindow(page, SW_HIDE);
        PumpMessages(1300);
        CHECK((balloon.window == nullptr || !IsWindowVisible(balloon.window)));
    }
}

TEST_CASE("the edit page's stamp check box also names overlays while the overlay button is offered") {
    constexpr std::uint16_t kStampCheckBox = 2088;
    constexpr std::uint16_t kStampWithOverlayText = 563;
    // The harness alone, without FixtureScope: this case opens the printer's real edit page with
    // the printer's own options.
    PageHarness harness;
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    wchar_t caption[64]{};
    GetWindowTextW(harness.control(kStampCheckBox), caption, 64);
    CHECK(std::wstring(caption) == ui::LoadControlString(harness.context(), kStampWithOverlayText));
    // Two empty strings would pass the comparison above, so the caption must also hold something.
    CHECK(std::wstring(caption) != L"");
}

TEST_CASE("Up and Down step a numeric edit by one within its option's limits") {
    FixtureScope scope(EditsPage());
    REQUIRE(scope.Open());
    struct Case {
        std::int32_t start;
        WPARAM key;
        std::int32_t after;
    };
    // Two starts inside the limits, where a key moves the scale by one, and the two ends given by
    // Scale(), where it must stay.
    const Case cases[] = {{100, VK_UP, 101}, {100, VK_DOWN, 99}, {400, VK_UP, 400}, {25, VK_DOWN, 25}};
    for (const Case& c : cases) {
        CAPTURE(c.start);
        // The start is written to the item while the page is open, and the result is read from the
        // item too, so the case tests the stored value and not the text in the edit.
        SetItemValue(scope.harness.context(), Item::dmScale, static_cast<std::uint32_t>(c.start));
        scope.harness.Send(kNumericEdit, WM_KEYDOWN, c.key);
        CHECK(static_cast<std::int32_t>(GetItemValue(scope.harness.context(), Item::dmScale)) == c.after);
    }
}

FixturePage LinkedPicturePage() {
    ControlRecord picture = MakeRecord(kLinkedPicture, ui::ControlType::OptionPicture);
    // The picture has no item of its own; this link is how a click on it reaches the paper source
    // of the icon.
    picture.linkedControl = kSourceIcon;
    return PageOf({
        {picture, L"STATIC", SS_LEFT, {10, 10, 40, 30}},
        {MakeRecord(kSourceIcon, ui::ControlType::ValueIcon, Item::dmDefaultSource),
         L"STATIC",
         SS_LEFT,
         {60, 10, 40, 30}},
    });
}

TEST_CASE("a click on a picture moves its linked control on, but not while that control is greyed") {
    struct Case {
        std::uint32_t copies;
        std::uint32_t after;
    };
    // One copy leaves the icon enabled and the click moves the source from 1 to 2. With 99 copies
    // the rule greys it and the source stays 1.
    const Case cases[] = {{1, 2}, {kCopiesLockingSource, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.copies);
        // A new page for each case, because the copies must be set before it opens.
        FixtureScope scope(LinkedPicturePage());
        SetItemValue(scope.harness.context(), Item::dmCopies, c.copies);
        SetItemValueId(scope.harness.context(), Item::dmDefaultSource, 1);
        REQUIRE(scope.Open());
        REQUIRE(scope.Control(kSourceIcon).disabled() == (c.copies == kCopiesLockingSource));
        scope.harness.Send(kLinkedPicture, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        CHECK(GetItemValueId(scope.harness.context(), Item::dmDefaultSource) == c.after);
    }
}

// LBS_HASSTRINGS makes the list keep the strings although its owner draws the rows, and LBS_NOTIFY
// makes it report selections to the page.
constexpr DWORD kOwnerDrawnList = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER;

FixturePage PictureListPage() {
    // The first two lists edit the same item, so only their ids can make the hand differ between
    // them. The third edits the paper source, which the rule can grey.
    return PageOf(
        {
            {MakeRecord(kTrayList, ui::ControlType::OwnerDrawList, Item::kdmOutputTrayID),
             L"LISTBOX",
             kOwnerDrawnList,
             {10, 10, 60, 40}},
            {MakeRecord(kOptionChoiceList, ui::ControlType::OwnerDrawList, Item::kdmOutputTrayID),
             L"LISTBOX",
             kOwnerDrawnList,
             {80, 10, 60, 40}},
            {MakeRecord(kSourceCombo, ui::ControlType::OwnerDrawList, Item::dmDefaultSource),
             L"LISTBOX",
             kOwnerDrawnList,
             {150, 10, 60, 40}},
        },
        260);
}

// The pointer over the middle of the control, as the system asks the control about it.
LRESULT HitTest(FixtureScope& scope, std::uint16_t controlId) {
    RECT area{};
    GetWindowRect(scope.harness.control(controlId), &area);
    // WM_NCHITTEST carries screen coordinates, so the window rectangle needs no conversion. What
    // the test looks at is the cursor the procedure sets on the way, not the value returned.
    return scope.harness.Send(controlId, WM_NCHITTEST, 0,
                              MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2));
}

TEST_CASE("the hand shows over a picture list that may be clicked and gives the cursor back elsewhere") {
    FixtureScope scope(PictureListPage());
    SetItemValue(scope.harness.context(), Item::dmCopies, kCopiesLockingSource);
    REQUIRE(scope.Open());
    REQUIRE(scope.Control(kSourceCombo).disabled());
    PrinterContext& context = scope.harness.context();
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR hand = ui::GetHandCursor(context, false);
    // With the same handle for both cursors, every comparison below would pass or fail without
    // meaning.
    REQUIRE(hand != arrow);
    struct Case {
        const char* name;
        std::uint16_t controlId;
        bool hot;
    };
    const Case cases[] = {
        {"an enabled picture list", kTrayList, true},
        {"the option choice list", kOptionChoiceList, false},
        {"a greyed picture list", kSourceCombo, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Each case goes from the arrow to the hand on the tray list and then to its own control.
        // A control that is not hot must therefore actively bring back the arrow, not merely leave
        // the cursor alone.
        SetCursor(arrow);
        HitTest(scope, kTrayList);
        REQUIRE(GetCursor() == hand);
        HitTest(scope, c.controlId);
        CHECK(GetCursor() == (c.hot ? hand : arrow));
        if (c.hot)  // the system may not put its own cursor over the hand
            CHECK(scope.harness.Send(c.controlId, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) == 1);
    }
}

// Message boxes as the pages show them: their text, caption and style.
class ShownBoxes {
public:
    // Replaces MessageBoxW in the import table of this executable, so only calls made through that
    // table are caught. The list is emptied so that boxes from an earlier test do not count.
    ShownBoxes() : patch_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show) { boxes = {}; }
    // To be checked before anything can show a box: with no patch in place a real one would open
    // and hold up the test until someone closed it.
    bool active() const { return patch_.active(); }

    // Keeps copies of the strings, since the pointers handed to MessageBoxW need not outlive the
    // call.
    struct Box {
        std::wstring text;
        std::wstring caption;
        UINT style;
    };
    // Static because Show has to be a plain function with no object behind it; two ShownBoxes at
    // once would therefore share this list.
    static inline std::vector<Box> boxes;

private:
    static int WINAPI Show(HWND, LPCWSTR text, LPCWSTR caption, UINT style) {
        // Either string may be null in a call to MessageBoxW, and a std::wstring cannot be built
        // from null, so null is recorded as empty text.
        boxes.push_back({text != nullptr ? text : L"", caption != nullptr ? caption : L"", style});
        return IDOK;
    }
    ImportPatch patch_;
};

// A paper-source combo that carries a lock message; it is locked while the copies are
// kCopiesLockingSource.
FixturePage LockedComboPage() {
    ControlRecord combo = MakeRecord(kSourceCombo, ui::ControlType::ComboBox, Item::dmDefaultSource);
    combo.lockMessageId = kLockMessage;
    return PageOf({{combo, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, {40, 10, 100, 80}}});
}

// The page creates the lock picture itself and the fixture lists no id for it, so it is recognised
// among the page's children by its window procedure. Null when no control is locked.
HWND FindLockPictureOf(HWND page) {
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(child, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ui::LockPictureProc))
            return child;
    }
    return nullptr;
}

TEST_CASE(
    "a click on a lock picture, or Space on it, tells the control's lock message under the printer's name") {
    FixtureScope scope(LockedComboPage());
    SetItemValue(scope.harness.context(), Item::dmCopies, kCopiesLockingSource);
    REQUIRE(scope.Open());
    HWND lock = FindLockPictureOf(scope.harness.page());
    REQUIRE(lock != nullptr);
    ShownBoxes shown;
    REQUIRE(shown.active());
    LibraryTraits traits;
    traits.showsMessages = true;
    ScopedLibraryTraits showing(traits);
    SendMessageW(lock, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // Return must do nothing: three messages are sent, but only the click and Space may show a
    // box, which makes the two expected below.
    SendMessageW(lock, WM_KEYUP, VK_RETURN, 0);
    SendMessageW(lock, WM_KEYUP, VK_SPACE, 0);
    PrinterContext& context = scope.harness.context();
    REQUIRE(ShownBoxes::boxes.size() == 2);
    for (const ShownBoxes::Box& box : ShownBoxes::boxes) {
        CHECK(box.text == ui::LoadControlString(context, kLockMessage));
        CHECK(box.caption == GetPrinterName(context));
        // The style also holds bits for the buttons and the modality, so the mask picks out the
        // icon before comparing.
        CHECK((box.style & MB_ICONMASK) == MB_ICONINFORMATION);
    }
    if (const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS"); folder != nullptr && *folder != L'\0')
        SaveWindowPng(scope.harness.page(), std::wstring(folder) + L"\\locked_combo.png");
}

// The pixels of `colour` that the window draws into a bitmap of the test's own when it is asked
// to print itself with `message` (WM_PRINT or WM_PRINTCLIENT).
int PrintedPixelsOf(HWND window, UINT message, LPARAM options, COLORREF colour) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // Top-down, 32 bits a pixel, so the pixels can be read in order from the first row as one
    // array.
    HBITMAP bitmap = CreateTopDownDib(dc, width, height, &bits);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    // A new bitmap has no useful background; the white makes pixels the window leaves alone count
    // as not drawn.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), options);
    // GDI may hold drawing calls back in a batch, so they are flushed before the bitmap's memory
    // is read directly.
    GdiFlush();
    // A COLORREF has red in its lowest byte and the bitmap has blue there, so the two are swapped:
    // RGB(222, 170, 48) is 0x30aade as a COLORREF and 0xdeaa30 in the bitmap. The highest byte is
    // not compared.
    const std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    int count = 0;
    for (int at = 0; at < width * height; ++at)
        count += (pixels[at] & 0xffffff) == wanted ? 1 : 0;
    // A bitmap cannot be deleted while it is selected into a device context, so the former one
    // goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return count;
}

TEST_CASE("a lock picture draws itself when asked to print, as a window capture does") {
    constexpr COLORREF kLockBrass = RGB(222, 170, 48);
    FixtureScope scope(LockedComboPage());
    SetItemValue(scope.harness.context(), Item::dmCopies, kCopiesLockingSource);
    REQUIRE(scope.Open());
    HWND lock = FindLockPictureOf(scope.harness.page());
    REQUIRE(lock != nullptr);
    // The count from WM_PRINTCLIENT is the measure for the next check: WM_PRINT with the client
    // flag has to give exactly as many pixels.
    const int painted = PrintedPixelsOf(lock, WM_PRINTCLIENT, PRF_CLIENT, kLockBrass);
    CHECK(painted > 20);
    CHECK(PrintedPixelsOf(lock, WM_PRINT, PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND, kLockBrass) ==
          painted);
    // Without PRF_CLIENT only the frame is asked for, so none of the lock's colour may appear.
    CHECK(PrintedPixelsOf(lock, WM_PRINT, PRF_NONCLIENT, kLockBrass) == 0);
}

constexpr std::uint16_t kFifthTrayLabel = 2717;  // tray index 4
constexpr std::uint16_t kPaperOnlyLabel = 2809;  // tray index 29

// What a tray label paints into a bitmap of the test's own: whether each pixel is other than the
// button face, row by row; empty when the label painted nothing.
struct TrayLabelPixels {
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 60;
    // Row after row, kWidth entries each: the pixel at row 2, column 5 is entry 2 * 300 + 5 = 605.
    std::vector<bool> inked;

    // The end row and end column are not counted themselves. The vector must not be empty, and the
    // rows must stay within kHeight, since the index is not checked.
    int Ink(int firstRow, int endRow, int endColumn = kWidth) const {
        int ink = 0;
        for (int row = firstRow; row < endRow; ++row)
            for (int column = 0; column < endColumn; ++column)
                ink += inked[static_cast<std::size_t>(row * kWidth + column)] ? 1 : 0;
        return ink;
    }
};

TrayLabelPixels PaintTrayLabel(FixtureScope& scope, std::uint16_t controlId, std::uint32_t trayIndex) {
    constexpr int kWidth = TrayLabelPixels::kWidth;
    constexpr int kHeight = TrayLabelPixels::kHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib(dc, kWidth, kHeight, &bits);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const RECT all{0, 0, kWidth, kHeight};
    // Filled with the colour that later counts as blank, so that only what the label draws over it
    // is ink.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    PrinterContext& context = scope.harness.context();
    // The label paints into the device context found here, which brings its output into the test's
    // bitmap. It is set back to null before the context is deleted, so no later painting uses a
    // dead handle.
    ui::Sheet(context).balloon.sharedPaintDC = dc;
    const bool painted = ui::TrayStatusPaperOnly(context, *ui::FindPageState(context, kFixturePage),
                                                 scope.Control(controlId), WM_PAINT, trayIndex);
    ui::Sheet(context).balloon.sharedPaintDC = nullptr;
    GdiFlush();
    const std::uint32_t faceBits = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    TrayLabelPixels result;
    // A label that reports it did not paint gives an empty vector, which differs from a vector of
    // 18000 blank pixels.
    if (painted)
        for (int at = 0; at < kWidth * kHeight; ++at)
            result.inked.push_back((pixels[at] & 0xffffff) != faceBits);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return result;
}

// The pixels other than the button face that a tray label paints, or -1 when it paints nothing.
int TrayLabelInk(FixtureScope& scope, std::uint16_t controlId, std::uint32_t trayIndex) {
    const TrayLabelPixels pixels = PaintTrayLabel(scope, controlId, trayIndex);
    // A label that painted nothing visible gives 0, so -1 is kept for one that did not paint at
    // all.
    return pixels.inked.empty() ? -1 : pixels.Ink(0, TrayLabelPixels::kHeight);
}

TEST_CASE("a tray label draws the tray's paper and feed picture, the paper-only tray no picture") {
    constexpr std::uint16_t kPaperChoice = 2168;  // its presence asks for the paper
    constexpr ItemId kChosenTrayPaper = 1169;     // the device page's paper choice: a work item without a map
    constexpr std::uint32_t kStoredA4 = 9;
    constexpr std::uint32_t kUnnamedPaper = 0xfff0;  // in no map and without a string
    FixtureScope scope(PageOf({
        {MakeRecord(kFifthTrayLabel, ui::ControlType::StaticText), L"STATIC", SS_LEFT, {10, 10, 150, 10}},
        {MakeRecord(kPaperOnlyLabel, ui::ControlType::StaticText), L"STATIC", SS_LEFT, {10, 30, 150, 10}},
        {MakeRecord(kPaperChoice, ui::ControlType::ComboBox, kChosenTrayPaper),
         L"COMBOBOX",
         CBS_DROPDOWNLIST | WS_VSCROLL,
         {10, 50, 100, 80}},
    }));
    PrinterContext& context = scope.harness.context();
    // The paper items of the trays follow one another from kdmTray1Paper, so the tray index is the
    // offset.
    const auto fifthTrayPaper = static_cast<ItemId>(Item::kdmTray1Paper + 4);
    // Both trays get a paper without a name, so no paper name adds ink and the two labels can be
    // compared for the picture.
    SetItemValue(context, fifthTrayPaper, kUnnamedPaper);
    SetItemValue(context, static_cast<ItemId>(Item::kdmTray1Paper + 29), kUnnamedPaper);
    REQUIRE(scope.Open());
    const int withPicture = TrayLabelInk(scope, kFifthTrayLabel, 4);
    const int paperOnly = TrayLabelInk(scope, kPaperOnlyLabel, 29);
    CHECK(paperOnly >= 0);
    CHECK(withPicture > paperOnly);
    // The paper's name comes from the tray's own item, whatever map the choice control has.
    constexpr int kNameInk = 100;  // pixels of "A4 (210 x 297 mm)" at the least
    // Only the paper changes between the two measurements of this label, so the added ink has to
    // be that of the paper's name.
    SetItemValue(context, fifthTrayPaper, kStoredA4);
    CHECK(TrayLabelInk(scope, kFifthTrayLabel, 4) > withPicture + kNameInk);
}

TEST_CASE(
    "a tray label two lines tall names the tray on the first and shows its paper from the left on the "
    "second") {
    constexpr std::uint16_t kPaperChoice = 2168;
    constexpr ItemId kChosenTrayPaper = 1169;
    constexpr std::uint32_t kStoredA4 = 9;
    // Dialog units: about four lines of the page's font, and as wide as a column of a page.
    FixtureScope scope(PageOf({
        {MakeRecord(kFifthTrayLabel, ui::ControlType::StaticText), L"STATIC", SS_LEFT, {0, 0, 120, 30}},
        {MakeRecord(kPaperChoice, ui::ControlType::ComboBox, kChosenTrayPaper),
         L"COMBOBOX",
         CBS_DROPDOWNLIST | WS_VSCROLL,
         {0, 40, 100, 80}},
    }));
    SetItemValue(scope.harness.context(), static_cast<ItemId>(Item::kdmTray1Paper + 4), kStoredA4);
    REQUIRE(scope.Open());
    RECT client{};
    GetClientRect(scope.harness.control(kFifthTrayLabel), &client);
    // The bitmap is 60 rows high; the lower line of a taller label would be cut off and its ink
    // missed.
    REQUIRE(client.bottom <= TrayLabelPixels::kHeight);
    // With a label 48 rows high, the name may use rows 0 to 15 and the paper rows 32 to 47, while
    // rows 16 to 31 must be blank.
    const int third = client.bottom / 3;
    const TrayLabelPixels pixels = PaintTrayLabel(scope, kFifthTrayLabel, 4);
    REQUIRE_FALSE(pixels.inked.empty());
    // The name's line stands at the top and the paper's at the bottom, with nothing between.
    CHECK(pixels.Ink(0, third) > 0);
    CHECK(pixels.Ink(third, client.bottom - third) == 0);
    constexpr int kNameInk = 100;  // pixels of "A4 (210 x 297 mm)" at the least
    CHECK(pixels.Ink(client.bottom - third, client.bottom) > kNameInk);
    // The paper begins at the label's left edge, not after the tray's name.
    constexpr int kFirstLetter = 4;
    // Ink in the first four columns shows that the text starts at the edge; text placed after the
    // tray's name would leave them blank.
    CHECK(pixels.Ink(client.bottom - third, client.bottom, kFirstLetter) > 0);
}

}  // namespace
}  // namespace kelm::test
