// The stamp controls of the layout page on a test printer: the list of stored stamps, choosing,
// deleting, creating and editing a stamp through its dialog, and the buttons that the list greys.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <cwctype>
#include <string>
#include <vector>

#include "../sub_dialogs/dialog_driver.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "pages/stamps/stamp_pages.h"
#include "settings/stored_lists/stamps.h"

namespace kelm::test {
namespace {

using ui::StampControl::Delete;
using ui::StampControl::Edit;
using ui::StampControl::List;
using ui::StampControl::NewText;
using ui::StampControl::Switch;

constexpr std::size_t kTextChars = 64;

std::wstring ItemText(PrinterContext& context, ItemId item) {
    // One element more than the text length and filled with zeros, so that a text of full length
    // still ends in a terminator.
    std::array<wchar_t, kTextChars + 1> text{};
    GetRowString(context, FindItemRow(context, item), text);
    return text.data();
}

// CB_GETLBTEXT is given no buffer length, so entries have to stay shorter than the 256 characters
// here. For an index that does not exist, the buffer stays zeroed and the result is empty.
std::wstring EntryText(HWND combo, int index) {
    std::array<wchar_t, 256> text{};
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// A stored list of text stamps named "Stamp 0" ... with the text "Text <n>".
void StoreTextStamps(PrinterContext& context, int count) {
    // Drops the stamps that the list held before, so that the count afterwards is exactly the one
    // asked for.
    SetStampCount(context, 0);
    for (int index = 0; index < count; ++index) {
        // SaveStamp stores what the items hold at that moment, so they are cleared in each round
        // to keep values of the stamp before out of the next. After the loop they still hold the
        // last stamp.
        ClearStampItems(context);
        SetItemValue(context, Item::kdmWmKind, 1);
        SetRowString(context, FindItemRow(context, Item::wdmWmCharName), L"Stamp " + std::to_wstring(index));
        SetRowString(context, FindItemRow(context, Item::wdmWmChar), L"Text " + std::to_wstring(index));
        SaveStamp(context, index);
    }
}

bool Enabled(PageHarness& harness, std::uint16_t controlId) {
    return IsWindowEnabled(harness.control(controlId)) != FALSE;
}

// Members are initialised in the order of their declaration, so the own work folder is in use
// before the harness is built. Swapping the two fields would undo that.
struct StampPage {
    bool ownFolder = UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)});
    PageHarness harness{L"stamps", {.showsMessages = true}};

    explicit StampPage(int stamps) {
        REQUIRE(ownFolder);
        REQUIRE(harness.ready());
        // The stamps are stored before the page opens, because the list is filled from them at
        // opening.
        StoreTextStamps(harness.context(), stamps);
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    }
    PrinterContext& context() { return harness.context(); }
    HWND list() { return harness.control(List); }
};

TEST_CASE("the stamp list names the stored stamps, and choosing one loads it") {
    StampPage page(7);
    REQUIRE(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 7);
    for (int index = 0; index < 7; ++index) {
        CHECK(EntryText(page.list(), index) == L"Stamp " + std::to_wstring(index));
        // The entry's data is the stamp's index, here the same as its place in the list.
        CHECK(SendMessageW(page.list(), CB_GETITEMDATA, index, 0) == index);
    }
    page.harness.SelectComboEntry(List, 6);
    CHECK(GetItemValue(page.context(), Item::kdmWmID) == 6);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 6");
    CHECK(Enabled(page.harness, Delete));
    page.harness.SelectComboEntry(List, 4);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 4");
    // Stamps 0 to 4 are the driver's own: at 4 the Delete button is grey, while at 6 it is
    // enabled.
    CHECK_FALSE(Enabled(page.harness, Delete));
    CHECK(Enabled(page.harness, NewText));
}

TEST_CASE("a full list greys the new-stamp buttons") {
    // 32 stamps fill the list. The pages with seven show the same button enabled.
    StampPage full(32);
    CHECK_FALSE(Enabled(full.harness, NewText));
    CHECK_FALSE(Enabled(full.harness, ui::StampControl::NewImage));
}

TEST_CASE("the driver's own stamps stay; another is deleted after the question, the switch turned off") {
    StampPage page(7);
    // Turned on first, so that the later check for 0 proves a change. doctest runs the test case
    // from its start for each subcase, so each begins with seven fresh stamps and the switch on.
    SetItemValue(page.context(), Item::kdmFuncSelectWaterMark, 1);
    SUBCASE("a built-in stamp is refused") {
        page.harness.SelectComboEntry(List, 2);
        MessageBoxScript boxes({IDOK});
        // Sent as a command and not as a click, because the button is grey for stamp 2; the
        // handler has to refuse by itself.
        page.harness.Command(Delete);
        REQUIRE(MessageBoxScript::shown.size() == 1);
        // The warning icon is made of two bits that the error and question icons have one each of,
        // so the whole value is compared and not just tested for a set bit.
        CHECK((MessageBoxScript::shown[0].style & MB_ICONWARNING) == MB_ICONWARNING);
        CHECK(GetStampCount(page.context()) == 7);
    }
    SUBCASE("Cancel deletes nothing") {
        page.harness.SelectComboEntry(List, 5);
        MessageBoxScript boxes({IDCANCEL});
        page.harness.Command(Delete);
        CHECK(MessageBoxScript::shown.size() == 1);
        CHECK(GetStampCount(page.context()) == 7);
        CHECK(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 7);
    }
    SUBCASE("the last stamp, chosen, gives way to stamp 0") {
        page.harness.SelectComboEntry(List, 6);
        MessageBoxScript boxes({IDOK});
        page.harness.Command(Delete);
        REQUIRE(MessageBoxScript::shown.size() == 1);
        CHECK((MessageBoxScript::shown[0].style & MB_OKCANCEL) == MB_OKCANCEL);
        CHECK(GetStampCount(page.context()) == 6);
        CHECK(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 6);
        // Index 6 no longer exists after the deletion, so the choice falls back to stamp 0, whose
        // text is loaded, and the switch goes off.
        CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 0);
        CHECK(GetItemValue(page.context(), Item::kdmWmID) == 0);
        CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 0");
        CHECK(GetItemValue(page.context(), Item::kdmFuncSelectWaterMark) == 0);
    }
    SUBCASE("a stamp before the current one keeps the current one chosen") {
        page.harness.SelectComboEntry(List, 6);
        page.harness.SelectComboEntry(List, 5);
        // The list stands on stamp 5 while the current stamp is 6. Delete takes the one in the
        // list, and the current stamp moves down from 6 to 5, where its name and text have to be
        // found.
        SetItemValue(page.context(), Item::kdmWmID, 6);
        MessageBoxScript boxes({IDOK});
        page.harness.Command(Delete);
        CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 5);
        CHECK(EntryText(page.list(), 5) == L"Stamp 6");
        CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 6");
    }
}

// Types `text` into the dialog's field as a person would.
DialogDriver::Step Type(std::uint16_t field, std::wstring text) {
    // The field and the text are captured by value, because the step runs later, when the dialog
    // is up and the arguments of this call are gone.
    return [field, text](HWND dialog) { SetDlgItemTextW(dialog, field, text.c_str()); };
}

TEST_CASE("a new text stamp starts empty from the defaults and is saved at once; Cancel adds none") {
    StampPage page(5);
    // Text that an earlier stamp might leave in the item; the dialog for a new stamp must not show
    // it.
    SetRowString(page.context(), FindItemRow(page.context(), Item::wdmWmChar), L"left over");
    {
        // The driver is made before the click, since the dialog is worked while the click is still
        // running. The braces end it before the next driver is made.
        DialogDriver driver({Press(IDCANCEL)});
        page.harness.Click(NewText);
    }
    CHECK(GetStampCount(page.context()) == 5);
    CHECK(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 5);
    {
        // Starts as a question mark, so that a step that did not run cannot pass for an empty
        // field.
        std::wstring shownText = L"?";
        // The first step reads the field before the later ones type into it.
        DialogDriver driver({[&](HWND dialog) {
                                 std::array<wchar_t, 64> text{};
                                 GetDlgItemTextW(dialog, ui::StampControl::Text, text.data(), 64);
                                 shownText = text.data();
                             },
                             Type(ui::StampControl::TextName, L"Urgent"),
                             Type(ui::StampControl::Text, L"URGENT"), Press(IDOK)});
        page.harness.Click(NewText);
        CHECK(driver.finished());
        CHECK(shownText.empty());
    }
    // The page is still open here, so the stamp was stored by the dialog's OK and not by that of
    // the page.
    CHECK(GetStampCount(page.context()) == 6);
    REQUIRE(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 6);
    CHECK(EntryText(page.list(), 5) == L"Urgent");
    CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 5);
    CHECK(GetItemValue(page.context(), Item::kdmWmID) == 5);

    // Choosing another stamp and coming back loads this one from the store again. Without the
    // detour, the items might merely still hold what the dialog left.
    page.harness.SelectComboEntry(List, 0);
    page.harness.SelectComboEntry(List, 5);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"URGENT");
    CHECK(GetItemValue(page.context(), Item::kdmWmKind) == 1);
}

TEST_CASE("editing a stamp keeps its place in the list and changes only its entry") {
    StampPage page(6);
    // Stamp 3 is one of the driver's own: it cannot be deleted, but it can be edited.
    page.harness.SelectComboEntry(List, 3);
    {
        // Only the name is typed, so the text has to come through the edit unchanged as "Text 3".
        DialogDriver driver({Type(ui::StampControl::TextName, L"Renamed"), Press(IDOK)});
        page.harness.Click(Edit);
        CHECK(driver.finished());
    }
    CHECK(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 6);
    CHECK(EntryText(page.list(), 3) == L"Renamed");
    CHECK(EntryText(page.list(), 4) == L"Stamp 4");
    CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 3);
    CHECK(GetStampCount(page.context()) == 6);
    page.harness.SelectComboEntry(List, 0);
    page.harness.SelectComboEntry(List, 3);
    CHECK(ItemText(page.context(), Item::wdmWmCharName) == L"Renamed");
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 3");
}

TEST_CASE("turning the stamp on loads the chosen stamp") {
    StampPage page(6);
    page.harness.SelectComboEntry(List, 4);
    // Changes the item but not the stored stamp, so that the stored text shows up only if the
    // click loads it again.
    SetRowString(page.context(), FindItemRow(page.context(), Item::wdmWmChar), L"changed");
    page.harness.Click(Switch);
    CHECK(GetItemValue(page.context(), Item::kdmFuncSelectWaterMark) == 1);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 4");
}

TEST_CASE("a stamp of no known kind is listed as a read error") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"unread stamp");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    StoreTextStamps(context, 6);
    // Overwrites index 5 with a cleared stamp of kind 0. This has to come after the six are stored
    // and before the page opens and fills its list.
    ClearStampItems(context);
    SetItemValue(context, Item::kdmWmKind, 0);
    SaveStamp(context, 5);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    CHECK(EntryText(harness.control(List), 4) == L"Stamp 4");
    // The unreadable stamp keeps an entry, so that the places in the list go on matching the stamp
    // indexes.
    CHECK(EntryText(harness.control(List), 5) == L"read error");
}

TEST_CASE("the chosen stamp is tested again at first binding and after a cancelled sheet") {
    StampPage page(7);
    PrinterContext& context = page.context();
    using enum ui::UnknownStampKind;
    struct Case {
        const char* label;
        std::uint32_t on, index, kind;
        // Decides what happens to a chosen stamp whose kind is 0: Keep leaves switch and index
        // alone, SwitchOff sets both to 0.
        ui::UnknownStampKind unknownKind;
        std::uint32_t onAfter, indexAfter;
    };
    // Seven stamps have the indexes 0 to 6, so 7 is the first one past the end. With the switch
    // off, even the valid index 3 goes back to 0. The last two rows differ in the policy alone.
    const Case cases[] = {
        {"a stored stamp is loaded", 1, 5, 1, SwitchOff, 1, 5},
        {"an index past the stamps", 1, 7, 1, Keep, 0, 0},
        {"the switch off", 0, 3, 1, Keep, 0, 0},
        {"no stored kind at first binding", 1, 5, 0, Keep, 1, 5},
        {"no stored kind after a cancelled sheet", 1, 5, 0, SwitchOff, 0, 0},
    };
    for (const Case& each : cases) {
        CAPTURE(each.label);
        SetItemValue(context, Item::kdmFuncSelectWaterMark, each.on);
        SetItemValue(context, Item::kdmWmID, each.index);
        SetItemValue(context, Item::kdmWmKind, each.kind);
        // Emptied, so that any text found afterwards was loaded by the call.
        SetRowString(context, FindItemRow(context, Item::wdmWmChar), L"");
        ui::ReloadSelectedStamp(context, each.unknownKind);
        CHECK(GetItemValue(context, Item::kdmFuncSelectWaterMark) == each.onAfter);
        CHECK(GetItemValue(context, Item::kdmWmID) == each.indexAfter);
        // Text is expected in the first row alone. In the fourth, the switch stays on and the
        // index stays 5, yet nothing is loaded.
        CHECK(ItemText(context, Item::wdmWmChar) == (each.kind == 1 && each.onAfter == 1 ? L"Text 5" : L""));
    }
}

TEST_CASE("a font picker keeps a stored face only when a family carries exactly that name") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"font picker");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    struct Picked {
        std::wstring shown, stored, lastFamily;
    };
    // Stores a face, opens the dialog and reads what the picker shows and what the item then
    // holds. Both are read before Close, while the picker still exists.
    auto pick = [&](const std::wstring& face) {
        SetRowString(context, FindItemRow(context, Item::wdmWmFontName), face);
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_STAMP_CHAR) != nullptr);
        HWND picker = harness.control(ui::StampControl::FontPicker);
        const auto count = static_cast<int>(SendMessageW(picker, CB_GETCOUNT, 0, 0));
        REQUIRE(count > 1);
        Picked picked{EntryText(picker, static_cast<int>(SendMessageW(picker, CB_GETCURSEL, 0, 0))),
                      ItemText(context, Item::wdmWmFontName), EntryText(picker, count - 1)};
        harness.Close();
        return picked;
    };
    // An empty face matches no family, so this gives the face that the dialog falls back to.
    const Picked fallback = pick(L"");
    REQUIRE_FALSE(fallback.stored.empty());
    CHECK(fallback.shown == fallback.stored);
    const std::wstring family = fallback.lastFamily;
    // If the last family were the fallback itself, the checks below could not tell a kept face
    // from a replaced one.
    REQUIRE(family != fallback.stored);

    const Picked exact = pick(family);
    CHECK(exact.shown == family);
    CHECK(exact.stored == family);
    std::wstring otherCase = family;
    for (wchar_t& letter : otherCase)
        letter = static_cast<wchar_t>(std::towlower(letter));
    // A family name without capitals would come out unchanged, and the test would then prove
    // nothing about case.
    REQUIRE(otherCase != family);
    // The combo box's own exact search, CB_FINDSTRINGEXACT, ignores case, so it alone would accept
    // this spelling.
    const Picked unmatched = pick(otherCase);
    // The item is overwritten too, so the picker does not show one face while another stays
    // stored.
    CHECK(unmatched.stored == fallback.stored);
    CHECK(unmatched.shown == fallback.stored);
}

}  // namespace
}  // namespace kelm::test
