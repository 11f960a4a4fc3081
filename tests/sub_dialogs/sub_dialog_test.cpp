// Sub-dialogs opened from the pages: the answer is the dialog's button, and Cancel puts the
// settings back as they were when it opened.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include "dialog_driver.h"
#include "dialogs/sub_dialogs.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::test {
namespace {

DialogDriver::Step SetCopies(PrinterContext& context, std::uint32_t copies) {
    return [&context, copies](HWND) { SetItemValue(context, Item::dmCopies, copies); };
}

TEST_CASE_FIXTURE(DialogFixture, "a sub-dialog answers its button; Cancel puts the settings back") {
    SetItemValue(context, Item::dmCopies, 2);
    context.currentPage = Dialog::KLX_IDD_BASIC;
    // As when a sheet's first page has opened.
    ui::BindPageControls(context, nullptr);
    const std::size_t level = context.work.snapshots.size();
    SUBCASE("OK keeps the change") {
        DialogDriver driver({SetCopies(context, 5), Press(IDOK)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_IDD_DIALOG_UNIT, nullptr) == IDOK);
        CHECK(GetItemValue(context, Item::dmCopies) == 5);
    }
    SUBCASE("Cancel undoes it") {
        DialogDriver driver({SetCopies(context, 5), Press(IDCANCEL)});
        CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_IDD_DIALOG_UNIT, nullptr) == IDCANCEL);
        CHECK(GetItemValue(context, Item::dmCopies) == 2);
    }
    CHECK(context.work.snapshots.size() == level);
    CHECK(context.currentPage == Dialog::KLX_IDD_BASIC);
}

TEST_CASE_FIXTURE(DialogFixture,
                  "a nested sheet shows its pages in table order and starts at the requested one") {
    ui::BindPageControls(context, nullptr);
    struct Case {
        std::uint16_t requested;
        int start;
    };
    // The user-quality pages in table order: 1021, 1038, 4004, 1029.
    const Case cases[] = {{Dialog::KLX_IDD_DIALOG_USER_TTF, 2}, {Dialog::KLX_IDD_DIALOG_USER_PQC, 0}};
    for (const Case& entry : cases) {
        CAPTURE(entry.requested);
        int pages = 0;
        int current = -1;
        DialogDriver driver({[&](HWND frame) {
                                 HWND tabs = PropSheet_GetTabControl(frame);
                                 pages = TabCtrl_GetItemCount(tabs);
                                 current = TabCtrl_GetCurSel(tabs);
                             },
                             Press(IDCANCEL)});
        CHECK(ui::OpenSubDialog(context, 0, entry.requested, nullptr) == 0);
        CHECK(pages == 4);
        CHECK(current == entry.start);
    }
}

TEST_CASE_FIXTURE(DialogFixture, "a dialog that cannot open is not accepted") {
    SetItemValue(context, Item::dmCopies, 2);
    context.currentPage = Dialog::KLX_IDD_BASIC;
    ui::Sheet(context).engine.accepted = true;  // left over from an earlier dialog
    // The program has no template of this sub-dialog.
    CHECK(ui::OpenSubDialog(context, 0, Dialog::KLX_IDD_DIALOG_SORT, nullptr) == -1);
    CHECK_FALSE(ui::Sheet(context).engine.accepted);
    CHECK(context.work.snapshots.empty());
    CHECK(context.currentPage == Dialog::KLX_IDD_BASIC);
}

}  // namespace
}  // namespace kelm::test
