// The pages that no feature module owns: the tray-name edits tell which tray has the focus; on the
// initial-settings page a changed print area warns and stays, and a failed printer query is told
// and leaves bidirectional communication off; the hidden-functions dialog opens from a property
// sheet only.
#include <doctest/doctest.h>

#include <windows.h>

#include "engine/page_procedures.h"
#include "job_type_fixture.h"
#include "pages/job_type/job_type_module.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kFirstTrayName = 2193;  // KLX_IDC_PRINTPOST_EDIT_TRAYNAME1, two ids a tray
constexpr std::uint16_t kPrintAreaCombo = 2152;
constexpr std::uint16_t kQueryOptionsButton = 2160;
constexpr std::uint16_t kVersionButton = 2112;
constexpr std::uint16_t kPrintAreaWarning = 10056;
constexpr std::uint16_t kQueryFailed = 7002;
constexpr std::uint32_t kCalledFromSheet = 1;
constexpr std::uint32_t kCalledFromProgram = 0;

TEST_CASE("the tray-name edit with the focus names its tray, and none once it loses it") {
    ModulePage page(L"tray names");
    REQUIRE(page.harness.ready());
    REQUIRE(page.harness.OpenPage(Dialog::KLX_IDD_DIALOG_PRINTPOST) != nullptr);
    for (const std::uint32_t tray : {1u, 3u, 9u}) {
        CAPTURE(tray);
        // Trays count from one and their edits lie two ids apart, so tray 1 is control 2193, tray
        // 3 is 2197 and tray 9 is 2209.
        const auto edit = static_cast<std::uint16_t>(kFirstTrayName + 2 * (tray - 1));
        page.harness.Command(edit, EN_SETFOCUS);
        CHECK(GetItemValue(page.context(), Item::wdmPrintPostTrayNo) == tray);
        page.harness.Command(edit, EN_KILLFOCUS);
        // Zero stands for no tray; checking it in each round also means the next tray's number
        // cannot be left over from this one.
        CHECK(GetItemValue(page.context(), Item::wdmPrintPostTrayNo) == 0);
    }
    // Two ids past the first edit is the edit of tray 2, a tray the loop does not visit.
    page.Type(kFirstTrayName + 2, L"Mailbox");
    CHECK(page.ItemText(Item::wdmPrintPostTray2Name) == L"Mailbox");
}

TEST_CASE("choosing another print area warns and keeps the choice; the same one says nothing") {
    ModulePage page(L"print area", {IDOK});
    REQUIRE(page.harness.ready());
    REQUIRE(page.harness.OpenPage(Dialog::KLX_IDD_DIALOG_INIT) != nullptr);
    const auto entries = static_cast<int>(page.harness.Send(kPrintAreaCombo, CB_GETCOUNT));
    // With fewer than two entries there would be no other print area to choose further down.
    REQUIRE(entries >= 2);
    const auto current = static_cast<int>(page.harness.Send(kPrintAreaCombo, CB_GETCURSEL));
    // Choosing the current entry again comes first, while no message has been shown, so an empty
    // list proves that this choice is silent.
    page.harness.SelectComboEntry(kPrintAreaCombo, current);
    CHECK(page.Shown().empty());

    // Entry 0 serves unless it is the current one, in which case entry 1 does; the count checked
    // above makes both valid.
    const int other = current == 0 ? 1 : 0;
    // The entry's item data is the value id that the setting must hold once the warning has been
    // answered.
    const auto picked = static_cast<std::uint32_t>(page.harness.Send(kPrintAreaCombo, CB_GETITEMDATA, other));
    page.harness.SelectComboEntry(kPrintAreaCombo, other);
    CHECK(page.Shown() == std::vector<std::wstring>{page.Text(kPrintAreaWarning)});
    CHECK(GetItemValueId(page.context(), Item::kdmExtPrintArea) == picked);
}

TEST_CASE("a printer that cannot be asked is told, and bidirectional communication stays off") {
    ModulePage page(L"query failed", {IDOK});
    REQUIRE(page.harness.ready());
    REQUIRE(page.harness.OpenPage(Dialog::KLX_IDD_DIALOG_INIT) != nullptr);
    // The setting is turned on by hand first, so that finding it off afterwards is the work of the
    // failed query and not a starting value.
    SetItemValue(page.context(), Item::KLX_kdmBiDirect, Value::KDMBIDIRECT_ON);
    page.harness.Click(kQueryOptionsButton);
    CHECK(page.Shown() == std::vector<std::wstring>{page.Text(kQueryFailed)});
    CHECK(GetItemValue(page.context(), Item::KLX_kdmBiDirect) == Value::KDMBIDIRECT_OFF);
}

TEST_CASE("the hidden-functions dialog opens from a property sheet, not for a program") {
    for (const std::uint32_t caller : {kCalledFromSheet, kCalledFromProgram}) {
        CAPTURE(caller);
        ModulePage page(L"hidden functions");
        REQUIRE(page.harness.ready());
        REQUIRE(page.harness.OpenPage(Dialog::KLX_IDD_DIALOG_INIT) != nullptr);
        SetItemValue(page.context(), Item::KLX_kdmCallSrc, caller);
        bool opened = false;
        // The driver has to exist before the event is raised, because a modal dialog keeps the
        // call from returning until it is closed. The step does not count the page itself as an
        // opened dialog, and it posts the Cancel so that the step ends before the dialog acts on
        // it.
        DialogDriver driver({[&](HWND dialog) {
            opened = dialog != page.harness.page();
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }});
        const PageRecord* init = FindPage(page.context(), Dialog::KLX_IDD_DIALOG_INIT);
        ui::PageControlNotice notice{.page = init,
                                     .control = FindControl(page.context(), init, kVersionButton)};
        // The event reports success for both callers, so only the flag set by the step tells
        // whether a dialog came up.
        CHECK(ui::JobTypeOnEvent(page.context(), ui::PageEngineEvent::HiddenFunctions, &notice, nullptr));
        CHECK(opened == (caller == kCalledFromSheet));
    }
}

}  // namespace
}  // namespace kelm::test
