// The user's road to a job that carries its identity: a locked print whose user id and password
// are typed in the job type's details, opened from the basic page, a job counted under a user
// code of its own on a printer that uses user codes, and a form-overlay job whose file is chosen in
// the details; each printed, its job header read back.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "job_type_fixture.h"
#include "kelm/settings_buffer.h"
#include "platform/ini.h"
#include "printed_job.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "sheets/sheet_commit.h"

namespace kelm::test {
namespace {

int RowOf(HWND combo, std::uint32_t valueId) {
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        if (static_cast<std::uint32_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0)) ==
            valueId)
            return static_cast<int>(row);
    }
    return -1;
}

struct JobRoad : ModulePage {
    using ModulePage::ModulePage;

    // Chooses the job type on the basic page, then runs `steps` in the details that its button
    // opens; whether every step ran.
    bool GiveDetails(std::uint32_t jobType, std::vector<DialogDriver::Step> steps) {
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
        const int row = RowOf(harness.control(JobControl::JobType), jobType);
        REQUIRE(row >= 0);
        harness.SelectComboEntry(JobControl::JobType, row);
        DialogDriver driver(std::move(steps));
        harness.Click(JobControl::JobTypeDetails);
        const bool finished = driver.finished();
        harness.Close();
        return finished;
    }
    // OK of the document sheet, then the job printed with its DEVMODE.
    std::string Print() {
        ui::CommitDocumentSettings(context(), ui::CommitMode::SheetClosed);
        const std::vector<std::uint8_t> devmode(context().settings->bytes.begin(),
                                                context().settings->bytes.begin() + kDevmodeSize);
        const PrintedJob printed =
            PrintOnePage(harness.printer(), devmode, {.documentName = L"job identity"});
        REQUIRE(printed.printed);
        return printed.header;
    }
};

bool Has(const std::string& header, const char* line) { return header.find(line) != std::string::npos; }

TEST_CASE("a locked print's user id and password, and a job's own user code, reach the job header") {
    constexpr std::uint16_t kUserIdForLockedPrint = 10004;
    JobRoad road(L"job identity road", {IDOK});
    REQUIRE(road.harness.ready());

    // A locked print chosen before its details are given is kept, and the user is told what it
    // needs.
    CHECK(road.GiveDetails(
        Value::IDS_PRNMETHOD_SECURE,
        {TypeInto(JobControl::UserId, L"user1"), TypeInto(JobControl::LockedPassword, L"1234"),
         PressLater(IDOK), TypeInto(JobControl::Confirmation, L"1234"), Press(IDOK)}));
    CHECK(road.Shown() == std::vector<std::wstring>{road.Text(kUserIdForLockedPrint)});
    CHECK(GetItemValueId(road.context(), Item::kdmPrnMethod) == Value::IDS_PRNMETHOD_SECURE);
    CHECK(road.ItemText(Item::kdmUserID) == L"user1");
    // The header is not logged here: it holds the password.
    const std::string locked = road.Print();
    CHECK(Has(locked,
              "@PJL SET JOBTYPE = LOCKED \r\n@PJL SET USERID = \"user1\" \r\n"
              "@PJL SET JOBPASSWORD = \"1234\" \r\n"));
    CHECK_FALSE(Has(locked, "@PJL SET USERCODE"));

    // The printer counts its jobs by user code; this job is counted under a code of its own.
    REQUIRE(road.harness.OpenPage(Dialog::KLX_IDD_USER_CODE) != nullptr);
    road.harness.Click(JobControl::UseUserCodes);
    road.harness.Close();
    ui::CommitDeviceSettings(road.context());
    REQUIRE(GetItemValue(road.context(), Item::kdmLogCodeUse) == 1);
    CHECK(road.GiveDetails(Value::IDS_PRNMETHOD_NORMAL,
                           {PressLater(JobControl::UserCodeButton),
                            TypeInto(JobControl::JobUserCode, L"12345678"), Press(IDOK), Press(IDOK)}));
    const std::string counted = road.Print();
    INFO(counted);
    CHECK(Has(counted, "@PJL SET USERCODE = \"12345678\" \r\n@PJL SET JOBTYPE = NORMAL \r\n"));
    CHECK_FALSE(Has(counted, "@PJL SET USERID"));
    CHECK_FALSE(Has(counted, "PASSWORD"));
}

TEST_CASE(
    "a form-overlay job's file is chosen in its details, shown there and kept with the printer's settings") {
    JobRoad road(L"overlay job road");
    REQUIRE(road.harness.ready());
    // The job is kept on the printer's hard disk, which the device settings declare.
    SetItemValue(road.context(), Item::kdmOutputOptionTypeHDD, 1);
    ui::CommitDeviceSettings(road.context());
    const std::wstring form = road.harness.printer().folder().File(L"letterhead");
    std::wstring shown;
    CHECK(road.GiveDetails(Value::IDS_PRNMETHOD_OVERLAY,
                           {PressLater(JobControl::ChooseOverlayFile), TypeFileName(form), Press(IDOK),
                            [&](HWND dialog) {
                                std::wstring text(MAX_PATH + 1, L'\0');
                                text.resize(GetDlgItemTextW(dialog, JobControl::OverlayFile, text.data(),
                                                            MAX_PATH + 1));
                                shown = text;
                            },
                            Press(IDOK)}));
    CHECK(shown == form + L".kpo");
    CHECK(road.ItemText(Item::wdmOvlPath) == form + L".kpo");
    CHECK(road.Shown().empty());

    const std::string header = road.Print();
    INFO(header);
    CHECK(Has(header, "@PJL SET JOBTYPE = OVERLAY \r\n"));
    PrinterContext& context = road.context();
    CHECK(ReadIniString(GetPrinterName(context), L"OverlayDataPath", L"<none>", MAX_PATH + 1,
                        GetSettingsIniPath(context)) == form + L".kpo");
}

}  // namespace
}  // namespace kelm::test
