// The job type's details, opened from the basic page of the document sheet, and the job's own user
// code, opened from the details: a change at each of the three depths, Cancel or OK at each
// dialog in turn, OK on the sheet, and the job printed with what stayed.
#include <doctest/doctest.h>

#include <windows.h>

#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/control_lookup.h"
#include "job_type_fixture.h"
#include "kelm/settings_buffer.h"
#include "modal_steps.h"
#include "printed_job.h"
#include "sheets/sheet_commit.h"

namespace kelm::test {
namespace {

constexpr char kUserCodeLine[] = "@PJL SET USERCODE = \"12345678\" \r\n";

// One visit of the details: what is typed at each depth and which dialogs are accepted.
struct Pass {
    const char* name;
    const wchar_t* userId;
    const wchar_t* userCode;
    bool codeAccepted;
    bool detailsAccepted;
};

// The user ID and user code in the settings, once the user-code dialog had closed and once the
// details had.
struct Seen {
    std::wstring userIdInDetails, userCodeInDetails, userId, userCode;
};

std::function<bool(HWND)> IsDialog(PrinterContext& context, std::uint16_t dialog) {
    return [&context, dialog](HWND active) {
        const ui::PageState* page = ui::FindPageByWindow(context, ControlHolder(active));
        return page != nullptr && page->id() == dialog;
    };
}

void Type(HWND active, std::uint16_t controlId, const std::wstring& text) {
    TypeInto(controlId, text)(active);
}

Seen Visit(ModulePage& road, const Pass& pass) {
    PrinterContext& context = road.context();
    Seen seen;
    ModalSteps steps({
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_PRINTTYPE),
         [&](HWND active) {
             Type(active, JobControl::UserId, pass.userId);
             ClickControl(active, JobControl::UserCodeButton);
         }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_USERCODE_CHANGE),
         [&](HWND active) {
             Type(active, JobControl::JobUserCode, pass.userCode);
             ClickControl(active, pass.codeAccepted ? IDOK : IDCANCEL);
         }},
        {IsDialog(context, Dialog::KLX_IDD_DIALOG_PRINTTYPE),
         [&](HWND active) {
             seen.userIdInDetails = road.ItemText(Item::kdmUserID);
             seen.userCodeInDetails = road.ItemText(Item::kdmUserCode);
             ClickControl(active, pass.detailsAccepted ? IDOK : IDCANCEL);
         }},
    });
    road.harness.Click(JobControl::JobTypeDetails);
    REQUIRE(steps.finished());
    seen.userId = road.ItemText(Item::kdmUserID);
    seen.userCode = road.ItemText(Item::kdmUserCode);
    return seen;
}

TEST_CASE("a Cancel in the job type's details or in the job's user code undoes that dialog alone") {
    ModulePage road(L"nested job details");
    REQUIRE(road.harness.ready());
    PrinterContext& context = road.context();
    // The printer counts its jobs by user code, so that the details offer a code of the job's own.
    REQUIRE(road.harness.OpenPage(Dialog::KLX_IDD_USER_CODE) != nullptr);
    road.harness.Click(JobControl::UseUserCodes);
    road.harness.Close();
    ui::CommitDeviceSettings(context);

    const std::uint16_t pages[] = {Dialog::KLX_IDD_BASIC};
    HWND sheet = road.harness.OpenSheet(pages);
    REQUIRE(sheet != nullptr);
    road.harness.Click(JobControl::Landscape);
    REQUIRE(GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE);

    // The passes run in turn on one sheet; the last one keeps both dialogs' changes.
    const Pass passes[] = {
        {"the user code cancelled, then the details", L"user1", L"1111", false, false},
        {"the user code kept, the details cancelled", L"user2", L"2222", true, false},
        {"the user code cancelled, the details kept", L"user3", L"3333", false, true},
        {"both kept", L"user4", L"12345678", true, true},
    };
    for (const Pass& pass : passes) {
        const std::string name = pass.name;
        CAPTURE(name);
        const std::wstring userIdBefore = road.ItemText(Item::kdmUserID);
        const std::wstring userCodeBefore = road.ItemText(Item::kdmUserCode);
        REQUIRE(userIdBefore != pass.userId);
        REQUIRE(userCodeBefore != pass.userCode);
        const Seen seen = Visit(road, pass);
        // The user-code dialog gave the details its code or none; the details' own change stayed.
        CHECK(seen.userIdInDetails == pass.userId);
        CHECK(seen.userCodeInDetails == (pass.codeAccepted ? pass.userCode : userCodeBefore));
        // The details handed on what they and the dialog they opened kept, or nothing; the sheet's
        // own change stayed.
        CHECK(seen.userId == (pass.detailsAccepted ? pass.userId : userIdBefore));
        CHECK(seen.userCode == (pass.codeAccepted && pass.detailsAccepted ? pass.userCode : userCodeBefore));
        CHECK(GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE);
    }

    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    road.harness.Pump();
    road.harness.Close();
    ui::CommitDocumentSettings(context, ui::CommitMode::SheetClosed);
    const std::vector<std::uint8_t> devmode(context.settings->bytes.begin(),
                                            context.settings->bytes.begin() + kDevmodeSize);
    CHECK(reinterpret_cast<const DEVMODEW*>(devmode.data())->dmOrientation == DMORIENT_LANDSCAPE);
    CHECK(road.ItemText(Item::kdmUserID) == L"user4");
    const PrintedJob printed = PrintOnePage(road.harness.printer(), devmode, {.documentName = L"nested"});
    REQUIRE(printed.printed);
    INFO(printed.header);
    CHECK(printed.header.find(kUserCodeLine) != std::string::npos);
}

}  // namespace
}  // namespace kelm::test
