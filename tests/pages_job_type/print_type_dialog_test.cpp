// The job-type dialog on screen: a changed password is typed again before OK and must match; an
// unchanged one is not asked for; passwords hold four digits; each edit is open for the job types
// that use it; the owner and document names take no double quote; a merge file name is checked
// against the merge folder; and after a refused change the focus goes to the edit the refusal was
// about.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "engine/page_procedures.h"
#include "job_type_fixture.h"
#include "model/items/context_words.h"
#include "pages/job_type/job_type_module.h"
#include "pages/job_type/merge_file.h"
#include "platform/system_paths.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

// Stored values of kdmPrnMethod.
constexpr std::uint32_t kNormalPrint = 0;
constexpr std::uint32_t kLockedPrint = 1;
constexpr std::uint32_t kProofPrint = 2;
constexpr std::uint32_t kStoredJob = 3;
constexpr std::uint32_t kMergeToFile = 5;
constexpr std::uint32_t kFormOverlay = 7;

// This is one bit among the page requests, so it is tested with a mask and other pending requests
// do not disturb the answer.
constexpr std::uint32_t kPasswordToConfirm = 0x8000000;
constexpr std::uint16_t kPasswordsDiffer = 10034;
constexpr std::uint16_t kMergeFileExists = 10050;
constexpr std::uint16_t kMergeNameRefused = 10051;

// Opens the details for a given job type and presses their OK, on top of the typing and reading
// that the fixture offers.
struct PrintTypeDialog : ModulePage {
    using ModulePage::ModulePage;

    // The job type is stored before the page opens, so that the controls are set up for it from
    // the start.
    bool Open(std::uint32_t jobType) {
        SetItemValue(context(), Item::kdmPrnMethod, jobType);
        return harness.OpenPage(Dialog::KLX_IDD_DIALOG_PRINTTYPE) != nullptr;
    }
    bool Pending() { return (GetPageRequests(context()) & kPasswordToConfirm) != 0; }
    // Presses OK with `steps` run in the dialogs it opens; whether every step ran.
    bool PressOk(std::vector<DialogDriver::Step> steps = {}) {
        // The driver is set up before OK is sent, because a confirmation dialog opened by OK is
        // modal and the command returns only after the steps have closed it.
        DialogDriver driver(std::move(steps));
        harness.Command(IDOK);
        return driver.finished();
    }
    // A closed dialog may be destroyed or merely hidden, and either counts as closed here.
    bool StillOpen() { return IsWindow(harness.page()) && IsWindowVisible(harness.page()); }
};

TEST_CASE("a changed password is typed again before OK, and a different one is refused and emptied") {
    struct Case {
        const char* what;
        std::uint32_t jobType;
        std::uint16_t edit;
        ItemId item;
        std::wstring confirmation;
        bool pressConfirmOk;
        bool accepted;
        bool warned;
    };
    // The password typed first is 1234 in every row. The entry 123 shows that a matching beginning
    // is not enough, and the cancelled row types the right password, so only the Cancel can be
    // what refuses it.
    const Case cases[] = {
        {"locked, the same", kLockedPrint, JobControl::LockedPassword, Item::kdmJOBPassword, L"1234", true,
         true, false},
        {"stored, the same", kStoredJob, JobControl::StoredPassword, Item::kdmStoredPassword, L"1234", true,
         true, false},
        {"locked, another", kLockedPrint, JobControl::LockedPassword, Item::kdmJOBPassword, L"1235", true,
         false, true},
        {"locked, a shorter one", kLockedPrint, JobControl::LockedPassword, Item::kdmJOBPassword, L"123",
         true, false, true},
        {"locked, confirmation cancelled", kLockedPrint, JobControl::LockedPassword, Item::kdmJOBPassword,
         L"1234", false, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // Each case gets a printer page of its own; the scripted OK answers the warning in the
        // rows that expect one.
        PrintTypeDialog dialog(L"password confirm", {IDOK});
        REQUIRE(dialog.harness.ready());
        REQUIRE(dialog.Open(c.jobType));
        CHECK_FALSE(dialog.Pending());
        dialog.Type(c.edit, L"1234");
        CHECK(dialog.Pending());

        // This holds for refused rows too: it says that the confirmation dialog came up and took
        // both steps, not that the password was accepted.
        CHECK(dialog.PressOk(
            {TypeInto(JobControl::Confirmation, c.confirmation), Press(c.pressConfirmOk ? IDOK : IDCANCEL)}));
        // Only an accepted confirmation clears the request. After 1235 it is still pending,
        // although the edit and the stored password have both been emptied.
        CHECK(dialog.Pending() == !c.accepted);
        CHECK(dialog.ItemText(c.item) == (c.accepted ? L"1234" : L""));
        if (!c.accepted) {
            CHECK(dialog.StillOpen());
            CHECK(dialog.WindowText(c.edit).empty());
            CHECK(GetFocus() == dialog.harness.control(c.edit));
        }
        // The whole list is compared, so a second message fails as well; a cancelled confirmation
        // is refused without a word.
        CHECK(dialog.Shown() == (c.warned ? std::vector<std::wstring>{dialog.Text(kPasswordsDiffer)}
                                          : std::vector<std::wstring>{}));
    }
}

TEST_CASE("a password left as it was is not asked again, and Cancel drops a pending confirmation") {
    PrintTypeDialog dialog(L"password kept");
    REQUIRE(dialog.harness.ready());
    // The password is put into the settings before the dialog opens, so the edit is filled by the
    // page and not by typing. That filling must not ask for a confirmation.
    SetRowString(dialog.context(), FindItemRow(dialog.context(), Item::kdmJOBPassword), L"42");
    REQUIRE(dialog.Open(kLockedPrint));
    CHECK(dialog.WindowText(JobControl::LockedPassword) == L"42");
    CHECK_FALSE(dialog.Pending());

    dialog.Type(JobControl::LockedPassword, L"77");
    CHECK(dialog.Pending());
    // No confirmation steps are set up here, since Cancel has to drop the request without asking
    // for the password again.
    dialog.harness.Command(IDCANCEL);
    CHECK_FALSE(dialog.Pending());
    CHECK(dialog.Shown().empty());
}

TEST_CASE("a password edit hides its text and holds four digits, as many as the confirmation") {
    struct Case {
        std::uint32_t jobType;
        std::uint16_t edit;
        ItemId item;
    };
    const Case cases[] = {{kLockedPrint, JobControl::LockedPassword, Item::kdmJOBPassword},
                          {kStoredJob, JobControl::StoredPassword, Item::kdmStoredPassword}};
    PrintTypeDialog dialog(L"password length");
    REQUIRE(dialog.harness.ready());
    for (const Case& c : cases) {
        CAPTURE(c.edit);
        REQUIRE(dialog.Open(c.jobType));
        CHECK((GetWindowLongPtrW(dialog.harness.control(c.edit), GWL_STYLE) & ES_PASSWORD) != 0);
        // Six digits are typed and the last two must be lost in both places: 123456 leaves 1234 in
        // the edit and in the settings.
        dialog.Type(c.edit, L"123456");
        CHECK(dialog.WindowText(c.edit) == L"1234");
        CHECK(dialog.ItemText(c.item) == L"1234");
        // One dialog object serves both rows, so the page is closed before the next job type is
        // stored and opened.
        dialog.harness.Close();
    }
}

TEST_CASE("each edit and button of the details is open for the job types that use it") {
    struct Case {
        std::uint32_t jobType;
        bool userId;
        bool lockedPassword;
        bool storedPassword;
        bool mergeName;
        bool overlayFile;
    };
    // The flags follow the order of the fields above. A stored job, for example, opens the user id
    // and the stored password but not the locked one, and a normal print opens none of the five.
    constexpr Case kCases[] = {
        {kNormalPrint, false, false, false, false, false}, {kLockedPrint, true, true, false, false, false},
        {kProofPrint, true, false, false, false, false},   {kStoredJob, true, false, true, false, false},
        {kMergeToFile, true, false, false, true, false},   {kFormOverlay, true, false, false, false, true},
    };
    PrintTypeDialog dialog(L"open edits");
    REQUIRE(dialog.harness.ready());
    for (const Case& c : kCases) {
        CAPTURE(c.jobType);
        REQUIRE(dialog.Open(c.jobType));
        // The Windows result is any nonzero number for an enabled control, so it is turned into a
        // bool before it is compared with the table.
        const auto open = [&](std::uint16_t edit) {
            return IsWindowEnabled(dialog.harness.control(edit)) != 0;
        };
        CHECK(open(JobControl::UserId) == c.userId);
        CHECK(open(JobControl::LockedPassword) == c.lockedPassword);
        CHECK(open(JobControl::StoredPassword) == c.storedPassword);
        CHECK(open(JobControl::MergeName) == c.mergeName);
        CHECK(open(JobControl::ChooseOverlayFile) == c.overlayFile);
        // The owner name is open for each job type listed, normal print included, and so has no
        // column in the table.
        CHECK(open(JobControl::Owner));
        dialog.harness.Close();
    }
}

TEST_CASE("a double quote typed into the owner or document name is dropped") {
    PrintTypeDialog dialog(L"quote");
    REQUIRE(dialog.harness.ready());
    REQUIRE(dialog.Open(kLockedPrint));
    for (const std::uint16_t edit : {JobControl::Owner, JobControl::Document}) {
        CAPTURE(edit);
        // One quote stands in the middle and one at the end; both must go while the letters around
        // them stay.
        dialog.Type(edit, L"a\"b\"");
        CHECK(dialog.WindowText(edit) == L"ab");
    }
}

TEST_CASE("a merge file name that is refused or already in the merge folder keeps the dialog open") {
    // Without a folder of the printer's own the merge files are kept in Temp\Kmp of the Windows
    // folder.
    const std::wstring folder = GetWindowsFolder() + L"\\Temp\\Kmp";
    // CreateDirectoryW makes a single level, so Temp comes before Kmp. The results are ignored
    // because either folder may already exist.
    CreateDirectoryW((GetWindowsFolder() + L"\\Temp").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    // A unique name keeps the test clear of merge files that are already in this real folder.
    const std::wstring kept = UniqueTestName(L"report");
    const std::wstring keptFile = folder + L"\\" + kept + L".kmp";
    // The file must be on disk before any case presses OK, since the first row expects its name to
    // be found there.
    WriteText(keptFile, "merge");
    struct Case {
        std::wstring name;
        std::uint16_t message;  // 0: accepted
    };
    // The name with an x added shows that only the whole name counts as taken, and the empty row
    // that leaving the name out is no error.
    const Case cases[] = {
        {kept, kMergeFileExists},
        {L"re:port", kMergeNameRefused},
        {L"re\"port", kMergeNameRefused},
        {kept + L"x", 0},
        {L"", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        PrintTypeDialog dialog(L"merge name", {IDOK});
        REQUIRE(dialog.harness.ready());
        // The program must arrive at the very path the test wrote to; otherwise the row for the
        // existing file would look in another folder.
        CHECK(ui::MergeFilePath(dialog.context(), kept) == keptFile);
        REQUIRE(dialog.Open(kMergeToFile));
        dialog.Type(JobControl::MergeName, c.name);
        // No steps are needed, as a refusal shows only a message box, which the script answers.
        dialog.PressOk();
        if (c.message != 0) {
            CHECK(dialog.Shown() == std::vector<std::wstring>{dialog.Text(c.message)});
            CHECK(dialog.StillOpen());
            CHECK(GetFocus() == dialog.harness.control(JobControl::MergeName));
        } else {
            CHECK(dialog.Shown().empty());
        }
    }
    DeleteFileW(keptFile.c_str());
}

TEST_CASE("after a refused change the focus goes to the user id or to the emptied password") {
    struct Case {
        const char* message;
        std::uint16_t focus;
        bool emptied;
    };
    const Case cases[] = {
        {"KLX_SecurityUserIDNullMessage", JobControl::UserId, false},
        {"KLX_ProofUserIDNullMessage", JobControl::UserId, false},
        {"KLX_SecurityPasswordNullMessage", JobControl::LockedPassword, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.message);
        PrintTypeDialog dialog(L"refusal focus");
        REQUIRE(dialog.harness.ready());
        // All three messages are tried on a locked print, the one for a proof print too, because
        // the handler is called directly with the message.
        REQUIRE(dialog.Open(kLockedPrint));
        // Something has to be in the password edit, so that a message that empties it can be told
        // from one that leaves the 12 alone.
        dialog.Type(JobControl::LockedPassword, L"12");
        // No row expects the focus on the owner name, so a handler that moves nothing fails each
        // of them.
        SetFocus(dialog.harness.control(JobControl::Owner));
        const MessageRow* row = FindMessageByName(&dialog.context(), c.message);
        REQUIRE(row != nullptr);
        const PageRecord* page = FindPage(dialog.context(), Dialog::KLX_IDD_DIALOG_PRINTTYPE);
        // The refusal is reported straight to the handler, with the symbol looked up from the
        // message's name, so no change has to be refused for real. A result of 1 is expected for
        // each message.
        CHECK(ui::JobTypeOnDialogMessage(dialog.context(), page, nullptr, ui::PageMessage::ChangeRejected,
                                         row->symbol, 0, nullptr) == 1);
        CHECK(GetFocus() == dialog.harness.control(c.focus));
        CHECK(dialog.WindowText(JobControl::LockedPassword).empty() == c.emptied);
    }
}

}  // namespace
}  // namespace kelm::test
