// The job type's details, opened from the basic page of the document sheet, and the job's own user
// code, opened from the details: a change at each of the three depths, Cancel or OK at each
// dialog, OK on the sheet, and the job printed with what stayed.
#include <doctest/doctest.h>

#include <windows.h>

#include <prsht.h>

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

namespace Control {
enum : std::uint16_t {
    Landscape = 2027,       // basic page
    JobTypeDetails = 2040,  // basic page, beside the job type
    UserId = 2241,
    UserCodeButton = 3702,
    JobUserCode = 3713,   // job user-code dialog
    UseUserCodes = 2155,  // the printer's user-code page
};
}

constexpr wchar_t kUserId[] = L"user1";
constexpr wchar_t kUserCode[] = L"12345678";
constexpr char kUserCodeLine[] = "@PJL SET USERCODE = \"12345678\" \r\n";

struct Case {
    const char* name;
    bool codeAccepted;
    bool detailsAccepted;
};

// What the details saw once the user-code dialog had closed.
struct InDetails {
    std::wstring userId;
    std::wstring userCode;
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

TEST_CASE("a Cancel in the job type's details or in the job's user code undoes that dialog alone") {
    const Case cases[] = {
        {"the user code cancelled, the details kept", false, true},
        {"the user code cancelled, then the details", false, false},
        {"the user code kept, the details cancelled", true, false},
    };
    for (const Case& run : cases) {
        const std::string name = run.name;
        CAPTURE(name);
        ModulePage road(L"nested job details");
        REQUIRE(road.harness.ready());
        PrinterContext& context = road.context();
        // The printer counts its jobs by user code, so that the details offer a code of the job's own.
        REQUIRE(road.harness.OpenPage(Dialog::KLX_IDD_USER_CODE) != nullptr);
        road.harness.Click(Control::UseUserCodes);
        road.harness.Close();
        ui::CommitDeviceSettings(context);
        const std::wstring userIdBefore = road.ItemText(Item::kdmUserID);
        const std::wstring userCodeBefore = road.ItemText(Item::kdmUserCode);
        REQUIRE(userIdBefore != kUserId);
        REQUIRE(userCodeBefore != kUserCode);

        const std::uint16_t pages[] = {Dialog::KLX_IDD_BASIC};
        HWND sheet = road.harness.OpenSheet(pages);
        REQUIRE(sheet != nullptr);
        road.harness.Click(Control::Landscape);
        REQUIRE(GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE);

        InDetails seen;
        {
            ModalSteps steps({
                {IsDialog(context, Dialog::KLX_IDD_DIALOG_PRINTTYPE),
                 [&](HWND active) {
                     Type(active, Control::UserId, kUserId);
                     ClickControl(active, Control::UserCodeButton);
                 }},
                {IsDialog(context, Dialog::KLX_IDD_DIALOG_USERCODE_CHANGE),
                 [&](HWND active) {
                     Type(active, Control::JobUserCode, kUserCode);
                     ClickControl(active, run.codeAccepted ? IDOK : IDCANCEL);
                 }},
                {IsDialog(context, Dialog::KLX_IDD_DIALOG_PRINTTYPE),
                 [&](HWND active) {
                     seen = {road.ItemText(Item::kdmUserID), road.ItemText(Item::kdmUserCode)};
                     ClickControl(active, run.detailsAccepted ? IDOK : IDCANCEL);
                 }},
            });
            road.harness.Click(Control::JobTypeDetails);
            REQUIRE(steps.finished());
        }
        // The user-code dialog gave the details its code or none; the details' own change stayed.
        CHECK(seen.userId == kUserId);
        CHECK(seen.userCode == (run.codeAccepted ? kUserCode : userCodeBefore));
        // The details handed on what they and the dialogs they opened kept, or nothing.
        const bool codeKept = run.codeAccepted && run.detailsAccepted;
        CHECK(road.ItemText(Item::kdmUserID) == (run.detailsAccepted ? kUserId : userIdBefore));
        CHECK(road.ItemText(Item::kdmUserCode) == (codeKept ? kUserCode : userCodeBefore));
        CHECK(GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE);

        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        road.harness.Pump();
        road.harness.Close();
        ui::CommitDocumentSettings(context, ui::CommitMode::SheetClosed);
        const std::vector<std::uint8_t> devmode(context.settings->bytes.begin(),
                                                context.settings->bytes.begin() + kDevmodeSize);
        const auto& fields = *reinterpret_cast<const DEVMODEW*>(devmode.data());
        CHECK(fields.dmOrientation == DMORIENT_LANDSCAPE);
        const PrintedJob printed = PrintOnePage(road.harness.printer(), devmode, {.documentName = L"nested"});
        REQUIRE(printed.printed);
        INFO(printed.header);
        CHECK((printed.header.find(kUserCodeLine) != std::string::npos) == codeKept);
    }
}

}  // namespace
}  // namespace kelm::test
