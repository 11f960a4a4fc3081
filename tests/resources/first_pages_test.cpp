// The basic, layout, finishing and covers pages of the language library on a test printer: every
// control finds its window, its item and, where the description has one, its option; the lists
// show the printer's settings; and a choice on the page lands in the settings.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kFirstPages[] = {Dialog::KLX_IDD_BASIC, Dialog::KLX_IDD_EDIT, Dialog::KLX_IDD_FINISH,
                                         Dialog::KLX_IDD_CVRMARK};
constexpr std::uint16_t kPaperSizeCombo = 2017;
constexpr std::uint16_t kPaperSourceCombo = 2007;
constexpr std::uint16_t kLandscapeButton = Value::IDS_ORIENTATION_LANDSCAPE;
constexpr std::uint32_t kStoredA3 = 8;
constexpr std::uint32_t kStoredLandscape = 2;

bool IsCombo(std::uint16_t type) { return type == 43 || type == 48; }

// Whether the item's option offers values of its own; a list of stamps or presets is filled by
// the page's feature module instead.
bool HasOwnValues(ItemId item) {
    for (const ValueNameRow& row : GetModelDescriptor().valueNames)
        if (row.item == item && row.flag == ValueNameKind::Option)
            return true;
    return false;
}

// The index of the combo entry that carries the value id, or -1.
int EntryOf(HWND combo, std::uint32_t valueId) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index)
        if (static_cast<std::uint32_t>(SendMessageW(combo, CB_GETITEMDATA, index, 0)) == valueId)
            return index;
    return -1;
}

TEST_CASE("each first page binds its controls and shows the printer's settings") {
    PageHarness harness(L"first pages");
    REQUIRE(harness.ready());
    for (const std::uint16_t dialog : kFirstPages) {
        CAPTURE(dialog);
        REQUIRE(harness.OpenPage(dialog) != nullptr);
        ui::PageState* page = ui::FindPageState(harness.context(), dialog);
        REQUIRE(page != nullptr);
        for (const ui::ControlState& control : page->controls) {
            CAPTURE(control.id());
            CHECK(control.window == harness.control(control.id()));
            if (control.record->item != 0)
                CHECK(control.itemRow != nullptr);
            if (!IsCombo(control.type()) || control.option == nullptr || control.itemRow == nullptr ||
                !HasOwnValues(control.record->item))
                continue;
            const std::uint32_t current = GetRowValueId(harness.context(), control.itemRow);
            CHECK(SendMessageW(control.window, CB_GETCOUNT, 0, 0) > 0);
            const auto selected = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
            CHECK(static_cast<std::uint32_t>(SendMessageW(control.window, CB_GETITEMDATA, selected, 0)) ==
                  current);
        }
        harness.Close();
    }
}

TEST_CASE("a choice on the basic page lands in the settings") {
    PageHarness harness(L"basic choice");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);

    const int a3 = EntryOf(harness.control(kPaperSizeCombo), Value::IDS_PAPERSIZE_A3);
    REQUIRE(a3 >= 0);
    harness.SelectComboEntry(kPaperSizeCombo, a3);
    CHECK(GetItemValue(harness.context(), Item::dmPaperSize) == kStoredA3);

    harness.Click(kLandscapeButton);
    CHECK(GetItemValue(harness.context(), Item::dmOrientation) == kStoredLandscape);
    CHECK(SendMessageW(harness.control(kLandscapeButton), BM_GETCHECK, 0, 0) == BST_CHECKED);

    // The paper source lists the trays of the printer, the current one chosen.
    HWND source = harness.control(kPaperSourceCombo);
    CHECK(EntryOf(source, GetItemValueId(harness.context(), Item::dmDefaultSource)) ==
          SendMessageW(source, CB_GETCURSEL, 0, 0));
}

}  // namespace
}  // namespace kelm::test
