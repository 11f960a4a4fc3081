// The check boxes, radio buttons and lists of every page that the language library ships show the
// printer's settings once the page is open.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>

#include "engine/control_types.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

// The tab pages and the pages that also serve as dialogs.
constexpr std::uint16_t kPages[] = {
    Dialog::KLX_IDD_BASIC,       Dialog::KLX_IDD_EDIT,          Dialog::KLX_IDD_FINISH,
    Dialog::KLX_IDD_CVRMARK,     Dialog::KLX_IDD_OTHERS,        Dialog::KLX_IDD_PRINTQUALITY,
    Dialog::KLX_IDD_DIALOG_INIT, Dialog::KLX_IDD_DIALOG_OPTION, Dialog::KLX_IDD_DIALOG_PRINTPOST};

// The row of a list that carries the value id; -1 for none.
LRESULT RowOf(HWND list, std::uint32_t valueId) {
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        if ((static_cast<std::uint32_t>(SendMessageW(list, LB_GETITEMDATA, row, 0)) & 0xffffu) ==
            (valueId & 0xffffu))
            return row;
    }
    return -1;
}

// Whether the control is one of the kinds checked here; checks what it shows.
bool CheckShownValue(PrinterContext& context, const ui::ControlState& control) {
    namespace ControlType = ui::ControlType;
    const std::uint32_t value = GetRowValueId(context, control.itemRow);
    CAPTURE(value);
    switch (control.type()) {
        case ControlType::CheckBox:
            CHECK(static_cast<std::uint32_t>(SendMessageW(control.window, BM_GETCHECK, 0, 0)) == value);
            break;
        case ControlType::RadioButton: {
            const bool chosen = static_cast<std::int16_t>(value) == static_cast<std::int16_t>(control.id());
            CHECK(SendMessageW(control.window, BM_GETCHECK, 0, 0) == (chosen ? BST_CHECKED : BST_UNCHECKED));
            break;
        }
        case ControlType::ListBox:
        case ControlType::OwnerDrawList:
        case ControlType::CheckList:
        case ControlType::PresetList:
            CHECK(SendMessageW(control.window, LB_GETCURSEL, 0, 0) == RowOf(control.window, value));
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace

TEST_CASE("every shipped page's check boxes, radio buttons and lists show the printer's settings") {
    PageHarness harness(L"shown values");
    REQUIRE(harness.ready());
    int checked = 0;
    for (const std::uint16_t dialog : kPages) {
        // A page that the library does not ship yet is left for the resource test to find.
        if (harness.OpenPage(dialog) == nullptr)
            continue;
        CAPTURE(dialog);
        ui::PageState* page = ui::FindPageState(harness.context(), dialog);
        REQUIRE(page != nullptr);
        for (const ui::ControlState& control : page->controls) {
            CAPTURE(control.id());
            if (control.itemRow != nullptr && control.window != nullptr && IsWindowVisible(control.window))
                checked += CheckShownValue(harness.context(), control) ? 1 : 0;
        }
        harness.Close();
    }
    CHECK(checked > 0);
}

}  // namespace kelm::test
