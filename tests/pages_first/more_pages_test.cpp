// The others, quality, printer-settings, device-options and output-tray-names pages of the
// language library on a test printer: every control finds its window and shows its item's value;
// and the description shows the presets page or the tab pages by the view, and opens the dialog
// of each button.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <cwchar>

#include "engine/control_types.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "page_harness.h"
#include "shipped_pages.h"

namespace kelm::test {
namespace {

// Each of these pages is opened in turn by CheckEveryControl, so a page added here is checked
// without further code.
constexpr std::uint16_t kMorePages[] = {Dialog::KLX_IDD_OTHERS, Dialog::KLX_IDD_PRINTQUALITY,
                                        Dialog::KLX_IDD_DIALOG_INIT, Dialog::KLX_IDD_DIALOG_OPTION,
                                        Dialog::KLX_IDD_DIALOG_PRINTPOST};
constexpr std::uint16_t kSpoolCheck = 2180;
// Room for a text box's content with its terminator. GetWindowTextW cuts a longer text to 259
// characters.
constexpr std::size_t kTextChars = 260;

// What the control shows against what its item holds, for the kinds that show one value.
void CheckShownValue(PrinterContext& context, const ui::ControlState& control) {
    // Read from the control's item row, which must not be null; the caller passes over the
    // controls without one.
    const std::uint32_t valueId = GetRowValueId(context, control.itemRow);
    switch (control.type()) {
        case ui::ControlType::CheckBox:
            // Any value other than zero counts as checked, so the comparison is between two truths
            // and not between the numbers.
            CHECK((SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED) == (valueId != 0));
            break;
        case ui::ControlType::RadioButton:
            // The buttons of a group share an item that holds the number of the chosen button.
            // With a value of 2101, say, button 2101 must be checked and button 2102 must not.
            CHECK((SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED) ==
                  (valueId == control.id()));
            break;
        case ui::ControlType::ComboBox:
        case ui::ControlType::OwnerDrawCombo: {
            // The favourite settings' list is filled by the presets' own module.
            if (control.option == nullptr || !HasOwnValues(control.record->item) ||
                control.symbol == Symbol::KLX_kdmPresetNo)
                break;
            // The row's position says nothing about the setting; what must match the item is the
            // value id kept as the row's data.
            const auto selected = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
            // Without a selection CB_GETCURSEL gives -1, which is no row to ask for data.
            REQUIRE(selected >= 0);
            CHECK(static_cast<std::uint32_t>(SendMessageW(control.window, CB_GETITEMDATA, selected, 0)) ==
                  valueId);
            break;
        }
        case ui::ControlType::TextEdit: {
            // Both buffers start zeroed, so an empty text box compares as an empty string even
            // when nothing is copied.
            std::array<wchar_t, kTextChars> stored{};
            std::array<wchar_t, kTextChars> shown{};
            REQUIRE(GetRowString(context, control.itemRow, stored));
            GetWindowTextW(control.window, shown.data(), static_cast<int>(shown.size()));
            CHECK(std::wcscmp(stored.data(), shown.data()) == 0);
            break;
        }
        // Other kinds of control show no single value to compare; for them the caller's check that
        // a window exists is enough.
        default:
            break;
    }
}

TEST_CASE("each of the further pages binds its controls and shows the printer's settings") {
    PageHarness harness(L"more pages");
    REQUIRE(harness.ready());
    // The function walks the pages and hands each control to this lambda. The window is required
    // of every control, while the value is compared only where the record names an item and the
    // item has a row.
    CheckEveryControl(harness, kMorePages, [&](const ui::ControlState& control) {
        REQUIRE(control.window != nullptr);
        if (control.record->item != 0 && control.itemRow != nullptr)
            CheckShownValue(harness.context(), control);
    });
}

// Follows one click to both places it must reach, the item in the context and the mark on the
// control.
TEST_CASE("a check box of the others page switches its item") {
    PageHarness harness(L"others check");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_OTHERS) != nullptr);
    // The starting value is read and not assumed, so the test holds whichever way the printer's
    // default stands.
    const std::uint32_t before = GetItemValue(harness.context(), Item::kdmExtOutputEMFSpool);
    harness.Click(kSpoolCheck);
    // A click turns 0 into 1 and any other value into 0.
    CHECK(GetItemValue(harness.context(), Item::kdmExtOutputEMFSpool) == (before == 0 ? 1u : 0u));
    // The box must agree with the item afterwards: it is checked exactly when it started out
    // clear.
    CHECK((SendMessageW(harness.control(kSpoolCheck), BM_GETCHECK, 0, 0) == BST_CHECKED) == (before == 0));
}

// No page is opened here. The view is set in the context and the option queries are asked which
// pages they hide.
TEST_CASE("the view shows the presets page or the five tab pages") {
    PageHarness harness(L"sheet view");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    constexpr SymbolId kTabPages[] = {Symbol::KLX_IDD_BASIC, Symbol::KLX_IDD_EDIT, Symbol::KLX_IDD_FINISH,
                                      Symbol::KLX_IDD_CVRMARK, Symbol::KLX_IDD_OTHERS};
    // The tab view comes first and the preset view second, so the second round also shows that the
    // answers change with the view within one context.
    for (const bool presetView : {false, true}) {
        CAPTURE(presetView);
        SetPresentUiMode(context, presetView ? Value::KDMPRESENTUIMODE_PRESET : Value::KDMPRESENTUIMODE_TAB);
        // The presets page and the tab pages must be hidden in opposite views. With presetView
        // false the presets page is hidden and the five others are not; with true it is the other
        // way round.
        CHECK(IsOptionHiddenBySymbol(context, Symbol::KLX_IDD_PRESET) == !presetView);
        for (const SymbolId page : kTabPages) {
            CAPTURE(page);
            CHECK(IsOptionHiddenBySymbol(context, page) == presetView);
        }
        // The quality page belongs to both views.
        CHECK_FALSE(IsOptionHiddenBySymbol(context, Symbol::KLX_IDD_PRINTQUALITY));
    }
}

// Asks the description for the dialog behind each button without clicking any of them, so none of
// the pages has to be open.
TEST_CASE("each button of the pages names the dialog it opens") {
    // The button is given by its symbol in the description and not by a control number, while the
    // dialog is the number that OpenPage takes elsewhere.
    struct Case {
        SymbolId button;
        std::uint16_t dialog;
    };
    constexpr Case kCases[] = {
        {Symbol::KLX_IDC_TAB_BUTTON_MAINTENANCE, Dialog::KLX_IDD_MAINTENANCE},
        {Symbol::KLX_IDC_BASIC_BUTTON_PRINTTYPE, Dialog::KLX_IDD_DIALOG_PRINTTYPE},
        {Symbol::KLX_IDC_EDIT_BUTTON_MARGIN, Dialog::KLX_IDD_DIALOG_MARGIN},
        {Symbol::KLX_IDC_EDIT_BUTTON_HFSTRING, Dialog::KLX_IDD_DIALOG_INPUT_HFSTRING},
        {Symbol::KLX_IDC_EDIT_BUTTON_CHARSTAMP, Dialog::KLX_IDD_DIALOG_STAMP_CHAR},
        {Symbol::KLX_IDC_EDIT_BUTTON_IMAGESTAMP, Dialog::KLX_IDD_DIALOG_STAMP_IMAGE},
        {Symbol::KLX_IDC_EDIT_BUTTON_OVERLAY, Dialog::KLX_IDD_DIALOG_OVERLAY},
        {Symbol::KLX_IDC_CVRMARK_BUTTON_COVER, Dialog::KLX_IDD_DIALOG_COVER},
        {Symbol::KLX_IDC_CVRMARK_BUTTON_BACKCOVER, Dialog::KLX_IDD_DIALOG_BACKCOVER},
        {Symbol::KLX_IDC_CVRMARK_BUTTON_REVERSECOVER, Dialog::KLX_IDD_DIALOG_REVERSECOVER},
        {Symbol::KLX_IDC_CVRMARK_BUTTON_MARK, Dialog::KLX_IDD_DIALOG_MARK},
        {Symbol::KLX_IDC_CVRMARK_BUTTON_CHAPTER, Dialog::KLX_IDD_DIALOG_CHAPTER},
        {Symbol::KLX_IDC_OTHERS_BUTTON_INIT, Dialog::KLX_IDD_DIALOG_INIT},
        {Symbol::KLX_IDC_OTHERS_BUTTON_OPTION, Dialog::KLX_IDD_DIALOG_OPTION},
        {Symbol::KLX_IDC_OTHERS_BUTTON_TRAYNAME, Dialog::KLX_IDD_DIALOG_PRINTPOST},
        {Symbol::KLX_IDC_OTHERS_BUTTON_VERSION, Dialog::KLX_IDD_DIALOG_VERSION},
        {Symbol::KLX_IDC_PRINTQUALITY_BUTTON_USER, Dialog::KLX_IDD_DIALOG_USER_PQC},
    };
    PageHarness harness(L"button dialogs");
    REQUIRE(harness.ready());
    for (const Case& row : kCases) {
        CAPTURE(row.button);
        // The symbol is first turned into the option node, and the node's transact then gives the
        // dialog's number.
        const OptionNode* option = FindOptionNodeBySymbol(harness.context(), row.button);
        // Stops at a symbol that the description does not know, before a null node reaches the
        // transact.
        REQUIRE(option != nullptr);
        // A button whose transact gives another number would open the wrong dialog, and the
        // captured symbol tells which row of the table it was.
        CHECK(RunOptionTransact(harness.context(), option) == row.dialog);
    }
}

}  // namespace
}  // namespace kelm::test
