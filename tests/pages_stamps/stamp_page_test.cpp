// The stamp controls of the layout page on a test printer: the list of stored stamps, choosing,
// deleting, creating and editing a stamp through its dialog, and the buttons that the list greys.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "../sub_dialogs/dialog_driver.h"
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
    std::array<wchar_t, kTextChars + 1> text{};
    GetRowString(context, FindItemRow(context, item), text);
    return text.data();
}

std::wstring EntryText(HWND combo, int index) {
    std::array<wchar_t, 256> text{};
    SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// A stored list of text stamps named "Stamp 0" ... with the text "Text <n>".
void StoreTextStamps(PrinterContext& context, int count) {
    SetStampCount(context, 0);
    for (int index = 0; index < count; ++index) {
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

struct StampPage {
    bool ownFolder = UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)});
    PageHarness harness{L"stamps", {.showsMessages = true}};

    explicit StampPage(int stamps) {
        REQUIRE(ownFolder);
        REQUIRE(harness.ready());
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
        CHECK(SendMessageW(page.list(), CB_GETITEMDATA, index, 0) == index);
    }
    page.harness.SelectComboEntry(List, 6);
    CHECK(GetItemValue(page.context(), Item::kdmWmID) == 6);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 6");
    CHECK(Enabled(page.harness, Delete));
    page.harness.SelectComboEntry(List, 4);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 4");
    CHECK_FALSE(Enabled(page.harness, Delete));
    CHECK(Enabled(page.harness, NewText));
}

TEST_CASE("a full list greys the new-stamp buttons") {
    StampPage full(32);
    CHECK_FALSE(Enabled(full.harness, NewText));
    CHECK_FALSE(Enabled(full.harness, ui::StampControl::NewImage));
}

TEST_CASE("the driver's own stamps stay; another is deleted after the question, the switch turned off") {
    StampPage page(7);
    SetItemValue(page.context(), Item::kdmFuncSelectWaterMark, 1);
    SUBCASE("a built-in stamp is refused") {
        page.harness.SelectComboEntry(List, 2);
        MessageBoxScript boxes({IDOK});
        page.harness.Command(Delete);
        REQUIRE(MessageBoxScript::shown.size() == 1);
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
        CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 0);
        CHECK(GetItemValue(page.context(), Item::kdmWmID) == 0);
        CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 0");
        CHECK(GetItemValue(page.context(), Item::kdmFuncSelectWaterMark) == 0);
    }
    SUBCASE("a stamp before the current one keeps the current one chosen") {
        page.harness.SelectComboEntry(List, 6);
        page.harness.SelectComboEntry(List, 5);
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
    return [field, text](HWND dialog) { SetDlgItemTextW(dialog, field, text.c_str()); };
}

TEST_CASE("a new text stamp starts empty from the defaults and is saved at once; Cancel adds none") {
    StampPage page(5);
    SetRowString(page.context(), FindItemRow(page.context(), Item::wdmWmChar), L"left over");
    {
        DialogDriver driver({Press(IDCANCEL)});
        page.harness.Click(NewText);
    }
    CHECK(GetStampCount(page.context()) == 5);
    CHECK(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 5);
    {
        std::wstring shownText = L"?";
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
    CHECK(GetStampCount(page.context()) == 6);
    REQUIRE(SendMessageW(page.list(), CB_GETCOUNT, 0, 0) == 6);
    CHECK(EntryText(page.list(), 5) == L"Urgent");
    CHECK(SendMessageW(page.list(), CB_GETCURSEL, 0, 0) == 5);
    CHECK(GetItemValue(page.context(), Item::kdmWmID) == 5);

    page.harness.SelectComboEntry(List, 0);
    page.harness.SelectComboEntry(List, 5);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"URGENT");
    CHECK(GetItemValue(page.context(), Item::kdmWmKind) == 1);
}

TEST_CASE("editing a stamp keeps its place in the list and changes only its entry") {
    StampPage page(6);
    page.harness.SelectComboEntry(List, 3);
    {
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
    SetRowString(page.context(), FindItemRow(page.context(), Item::wdmWmChar), L"changed");
    page.harness.Click(Switch);
    CHECK(GetItemValue(page.context(), Item::kdmFuncSelectWaterMark) == 1);
    CHECK(ItemText(page.context(), Item::wdmWmChar) == L"Text 4");
}

}  // namespace
}  // namespace kelm::test
