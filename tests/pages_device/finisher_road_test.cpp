// The user's road over the device options: a duplex unit, a finisher and the paper of a tray
// declared on the device page, then a job stapled, punched and printed on both sides from that tray.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "pages/device_options/device_options_parts.h"
#include "printed_job.h"
#include "sheets/sheet_commit.h"

namespace kelm::test {
namespace {

namespace Control {
using ui::DeviceOptionsControl::Landscape;
using ui::DeviceOptionsControl::OptionList;
using ui::DeviceOptionsControl::PaperSize;
using ui::DeviceOptionsControl::TrayList;
// The base type is 16 bits and the enumerators stay unscoped, so they pass as control numbers
// without a cast, under the same Control:: prefix as the names drawn in above.
enum : std::uint16_t {
    PaperSource = ControlId::KLX_dmDefaultSource,   // basic page
    TwoSided = ControlId::KLX_kdmFuncSelectDuplex,  // layout page
    Staple = 2101,                                  // finishing page
    Punch = 2103,
};
}  // namespace Control
constexpr std::uint16_t kDuplexUnit = 3340;
constexpr std::uint16_t kFinisher100WithPunch = 851;
// Counted from zero, and used twice below: as the row of the tray list and as the distance from
// the first tray's paper item. The value 1 thus means the second row and the item kdmTray1Paper +
// 1.
constexpr std::uint32_t kTray2 = 1;  // tray index

// The two messages are parameters so that one search serves list boxes (LB_) and combo boxes
// (CB_). The first row whose item data equals the value wins. An empty list or a value that is not
// there gives -1, which callers must not take for a row.
int RowOf(HWND list, UINT countMessage, UINT dataMessage, std::uint32_t valueId) {
    const auto count = SendMessageW(list, countMessage, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        if (static_cast<std::uint32_t>(SendMessageW(list, dataMessage, static_cast<WPARAM>(row), 0)) ==
            valueId)
            return static_cast<int>(row);
    }
    return -1;
}

// Works an option as the keyboard does: the row is made current, then a space is typed. The
// character carries no row, so the selection has to come first.
void SwitchOption(PageHarness& harness, std::uint16_t option) {
    HWND list = harness.control(Control::OptionList);
    const int row = RowOf(list, LB_GETCOUNT, LB_GETITEMDATA, option);
    // A row of -1 would make LB_SETCURSEL clear the selection, and the space would then have no
    // row to act on.
    REQUIRE(row >= 0);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    harness.Send(Control::OptionList, WM_CHAR, L' ');
}

// One context carries the whole road: what the device page puts in the items must still be there
// when the document's pages and the print follow.
TEST_CASE(
    "a finisher and a tray's paper declared on the device page serve a stapled, punched, two-sided job") {
    PageHarness harness(L"finisher road");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();

    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
    SwitchOption(harness, kDuplexUnit);
    SwitchOption(harness, kFinisher100WithPunch);
    // LVM_SETITEMSTATE changes just the bits named in stateMask, so a flag must stand in both
    // fields to be switched on. The row travels in the message's wParam.
    LVITEMW chosen{};
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    // The tray is selected before the paper size and the orientation, because those two controls
    // carry no tray of their own.
    harness.Send(Control::TrayList, LVM_SETITEMSTATE, kTray2, reinterpret_cast<LPARAM>(&chosen));
    harness.SelectComboEntry(Control::PaperSize, RowOf(harness.control(Control::PaperSize), CB_GETCOUNT,
                                                       CB_GETITEMDATA, Value::IDS_PAPERSIZE_A4));
    harness.Click(Control::Landscape);
    // Shows that the choice landed in the second tray's item. The job below is to draw on this
    // tray, so the test stops here if it did not.
    REQUIRE(GetItemValueId(context, Item::kdmTray1Paper + kTray2) == Value::IDS_PAPERSIZE_A4);
    harness.Close();
    ui::CommitDeviceSettings(context);
    // The document's pages: from tray 2, on both sides, stapled and punched.
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    // The entry is looked up by its value id, so the order of the sources in the combo box does
    // not matter.
    harness.SelectComboEntry(Control::PaperSource, RowOf(harness.control(Control::PaperSource), CB_GETCOUNT,
                                                         CB_GETITEMDATA, Value::IDS_SOURCE_TRAY2));
    harness.Close();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    harness.Click(Control::TwoSided);
    harness.Close();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_FINISH) != nullptr);
    harness.Click(Control::Staple);
    harness.Click(Control::Punch);
    harness.Close();
    // Read before the commit and the print, so that a switch that missed its item is told apart
    // from a job that lost the setting.
    CHECK(GetItemValue(context, Item::kdmFuncSelectDuplex) == 1);
    CHECK(GetItemValue(context, Item::kdmFuncSelectStaple) == 1);
    CHECK(GetItemValue(context, Item::kdmFuncSelectPunch) == 1);

    // OK of the document sheet: its public fields follow the items.
    ui::CommitDocumentSettings(context, ui::CommitMode::SheetClosed);
    // Taken after the commit, so the copy holds the public fields already brought into line with
    // the items. Just the first kDevmodeSize bytes go to the print.
    const std::vector<std::uint8_t> devmode(context.settings->bytes.begin(),
                                            context.settings->bytes.begin() + kDevmodeSize);
    const PrintedJob printed = PrintOnePage(harness.printer(), devmode, {.documentName = L"finished job"});
    REQUIRE(printed.printed);
    REQUIRE(printed.job.jobStartTexts.size() == 1);
    const std::string& header = printed.header;
    INFO(header);
    // The tray and duplex lines are compared with their values, the staple and punch lines up to
    // the equals sign. Each may stand anywhere in the header.
    for (const char* line :
         {"@PJL SET TRAY = TRAY2", "@PJL SET DUPLEX = ON", "@PJL SET STAPLE = ", "@PJL SET PUNCH = "}) {
        CAPTURE(line);
        CHECK(header.find(line) != std::string::npos);
    }
}

}  // namespace
}  // namespace kelm::test
