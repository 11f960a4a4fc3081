// The job's settings at the start of a document: the kept identification, the job-control query
// against the stand-in library, the bidirectional state and the job-type fix-ups.
#include <doctest/doctest.h>

#include <windows.h>

#include <winspool.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "item_texts.h"
#include "job/bidirectional_state.h"
#include "job/job_information.h"
#include "job_control_stand_in.h"
#include "kelm/job_control_interface.h"
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "platform/ini.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/takein/environment_setters.h"
#include "stand_ins.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

namespace Slot = job_control::Slot;
using rendering::GatherJobInformation;

// The flags of the take-in at the start of a document.
constexpr std::uint32_t kDocumentStart = TakeInFlag::DocumentStart | TakeInFlag::Modify;
constexpr std::uint32_t kJobId = 7;

// The steps of a take-in that the rendering library leaves out.
LibraryTraits RenderingTakeInTraits() {
    LibraryTraits traits;
    traits.takeInAppliesSharedSettings = false;
    traits.takeInAsksUserCodeProvider = false;
    traits.takeInFetchesJobControlData = false;
    traits.takeInChecksCompanionApp = false;
    return traits;
}
const LibraryTraits kRenderingTakeIn = RenderingTakeInTraits();

// A printer of the test's own with a rendering context on it, and the stand-in library.
struct JobFixture {
    JobFixture() {
        REQUIRE(printer.ready());
        REQUIRE(library.ready());
        REQUIRE(context != nullptr);
    }
    ScopedLibraryTraits traits{kRenderingTakeIn};
    TestPrinter printer{L"job"};
    JobControlStandIn library;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock, OpenMode::Rendering);
};

// Owner names of the jobs that GetJobW describes while the patch lives.
std::wstring gJobOwner;

BOOL WINAPI DescribeJob(HANDLE, DWORD, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    const DWORD textBytes = static_cast<DWORD>((gJobOwner.size() + 1) * sizeof(wchar_t));
    *needed = sizeof(JOB_INFO_1W) + textBytes;
    if (level != 1 || buffer == nullptr || size < *needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(buffer, 0, size);
    auto* job = reinterpret_cast<JOB_INFO_1W*>(buffer);
    auto* owner = reinterpret_cast<wchar_t*>(buffer + sizeof(JOB_INFO_1W));
    std::memcpy(owner, gJobOwner.c_str(), textBytes);
    job->JobId = kJobId;
    job->pUserName = owner;
    return TRUE;
}

std::wstring RunningUser() {
    std::array<wchar_t, 257> name{};
    DWORD size = static_cast<DWORD>(name.size());
    REQUIRE(GetUserNameW(name.data(), &size));
    return name.data();
}

TEST_CASE("identification set before the start of the document outlives the reload and the re-merge") {
    JobFixture fixture;
    PrinterContext& context = *fixture.context;
    SetText(context, Item::kdmUserCode, L"11111111");
    SetText(context, Item::kdmOwnerName, L"merged owner");
    const std::span<const std::uint8_t> current = GetCurrentDevmode(std::as_const(context));
    const std::vector<std::uint8_t> saved(current.begin(), current.end());
    SetText(context, Item::kdmUserCode, L"87654321");  // as an escape sets it
    SetText(context, Item::kdmOwnerName, L"");
    SetItemValue(context, Item::kdmTelLine, 3);

    CHECK(GatherJobInformation(context, saved, kDocumentStart, fixture.printer.handle(), kJobId));
    CHECK(TextOf(context, Item::kdmUserCode) == L"87654321");
    CHECK(TextOf(context, Item::kdmOwnerName) == L"merged owner");
    CHECK(GetItemValue(context, Item::kdmTelLine) == 3);
    CHECK(context.work.mode == OpenMode::DocumentStart);
    // The query asked the library from the system folder, and left nothing of it bound.
    CHECK(fixture.library.requestedPaths() == std::vector<std::wstring>{JobControlLibraryPath()});
    CHECK(fixture.library.state().interfacesOut == 0);
}

TEST_CASE("from version 0x103 on the query reads for the job's owner, or for the running user") {
    struct Case {
        std::wstring owner;
        bool runningUser;
    };
    const Case cases[] = {{L"UNKNOWN", true}, {L"", true}, {L"alice", false}};
    JobFixture fixture;
    fixture.library.Grant({0x101, 0x102, 0x103});
    fixture.library.Hold(JobControlData::UserCode, L"2468");
    ImportPatch jobs(GetModuleHandleW(nullptr), "winspool.drv", "GetJobW", &DescribeJob);
    REQUIRE(jobs.active());
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.owner));
        gJobOwner = c.owner;
        fixture.library.ForgetCalls();
        SetText(*fixture.context, Item::kdmUserCode, L"");
        CHECK(rendering::QueryJobControlItems(fixture.printer.handle(), *fixture.context, kJobId,
                                              JobControlKind::JobIdentityAndUserCode));
        CHECK(TextOf(*fixture.context, Item::kdmUserCode) == L"2468");
        const std::vector<job_control::Call> reads = fixture.library.CallsTo(Slot::GetForUser);
        REQUIRE(!reads.empty());
        CHECK(std::wstring(reads[0].user) == (c.runningUser ? RunningUser() : c.owner));
        CHECK(fixture.library.CallsTo(Slot::GetInterface).size() == 1);
        CHECK(fixture.library.CallsTo(Slot::Open).at(0).text == fixture.printer.name());
    }
}

TEST_CASE("a library of version 0x101 alone is read with the plain entry and no user name") {
    JobFixture fixture;
    fixture.library.Grant({0x101});
    fixture.library.Hold(JobControlData::OwnerName, L"library owner");
    fixture.library.Hold(JobControlData::TelNo, L"0123");  // not asked for
    rendering::RunJobControlQuery(*fixture.context, fixture.printer.handle(), kJobId);

    CHECK(TextOf(*fixture.context, Item::kdmOwnerName) == L"library owner");
    CHECK(TextOf(*fixture.context, Item::kdmTelNo).empty());
    std::vector<std::uint32_t> versions;
    for (const job_control::Call& call : fixture.library.CallsTo(Slot::GetInterface))
        versions.push_back(call.data);
    CHECK(versions == std::vector<std::uint32_t>{0x103, 0x102, 0x101});
    CHECK(fixture.library.CallsTo(Slot::GetForUser).empty());
    std::vector<std::uint32_t> kinds;
    for (const job_control::Call& call : fixture.library.CallsTo(Slot::Get)) {
        if (!call.withBuffer)
            kinds.push_back(call.data);
    }
    CHECK(kinds == std::vector<std::uint32_t>{1, 2, 3, 4, 5, 8});
    CHECK(fixture.library.CallsTo(Slot::Close).size() == 1);
    CHECK(fixture.library.state().interfacesOut == 0);
}

TEST_CASE("a value without a value leaves its item; a failed per-user read is tried in the older form") {
    JobFixture fixture;
    fixture.library.Grant({0x103});
    job_control::Datum& code = fixture.library.Hold(JobControlData::UserCode, L"1357");
    code.getStatus = kJobControlNoValue;
    code.getForUserStatus = kJobControlNoValue;
    job_control::Datum& owner = fixture.library.Hold(JobControlData::OwnerName, L"retried owner");
    owner.getForUserStatus = ERROR_ACCESS_DENIED;
    SetText(*fixture.context, Item::kdmUserCode, L"4711");

    CHECK(rendering::QueryJobControlItems(fixture.printer.handle(), *fixture.context, kJobId,
                                          JobControlKind::JobIdentityAndUserCode));
    CHECK(TextOf(*fixture.context, Item::kdmUserCode) == L"4711");
    CHECK(TextOf(*fixture.context, Item::kdmOwnerName) == L"retried owner");
}

TEST_CASE("a queried text longer than its read size is cut to it and narrowed into its item") {
    for (const std::uint32_t version : {0x101u, 0x103u}) {
        CAPTURE(version);
        JobFixture fixture;
        fixture.library.Grant({version});
        const std::wstring owner = L"An owner name far longer than the item";
        fixture.library.Hold(JobControlData::OwnerName, owner);
        fixture.library.Hold(JobControlData::StoredPassword, L"123456789012");

        CHECK(rendering::QueryJobControlItems(fixture.printer.handle(), *fixture.context, kJobId,
                                              JobControlKind::JobIdentityAndUserCode));
        CHECK(TextOf(*fixture.context, Item::kdmOwnerName) == owner.substr(0, 16));
        CHECK(TextOf(*fixture.context, Item::kdmStoredPassword) == L"12345678");
    }
}

TEST_CASE("a failing open or a library without a version leaves the items and reports no query") {
    JobFixture fixture;
    fixture.library.Hold(JobControlData::UserCode, L"1357");
    SetText(*fixture.context, Item::kdmUserCode, L"4711");
    fixture.library.state().openStatus = 5;
    CHECK_FALSE(rendering::QueryJobControlItems(fixture.printer.handle(), *fixture.context, kJobId,
                                                JobControlKind::UserCode));
    fixture.library.state().openStatus = 0;
    fixture.library.Grant({0x100});
    CHECK_FALSE(rendering::QueryJobControlItems(fixture.printer.handle(), *fixture.context, kJobId,
                                                JobControlKind::UserCode));
    CHECK(TextOf(*fixture.context, Item::kdmUserCode) == L"4711");
    CHECK(fixture.library.state().interfacesOut == 0);
}

TEST_CASE("a device's new context gets the job identification and the fax line of the old one") {
    PrinterContext from = MakeContextWith(nullptr);
    PrinterContext to = MakeContextWith(nullptr);
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if (IsJobItemKind(kind) && kind.item != Item::kdmTelLine)
            SetText(from, kind.item, L"12345678");
    }
    SetItemValue(from, Item::kdmTelLine, 4);
    SetItemValue(from, Item::dmCopies, 9);
    rendering::CopyJobControlItems(to, from);
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if (IsJobItemKind(kind) && kind.item != Item::kdmTelLine) {
            CAPTURE(kind.item);
            CHECK(TextOf(to, kind.item) == L"12345678");
        }
    }
    CHECK(GetItemValue(to, Item::kdmTelLine) == 4);
    CHECK(GetItemValue(to, Item::dmCopies) == 0);
}

TEST_CASE("the user's own record decides the bidirectional state, unless the printer is a connection") {
    struct Case {
        std::string name;
        bool printerFlag;
        const wchar_t* userFlag;  // null: no key
        bool client;
        bool on;
    };
    const Case cases[] = {
        {"printer data on", true, nullptr, false, true},
        {"printer data off", false, nullptr, false, false},
        {"the user's record on", false, L"1", false, true},
        {"the user's record off", true, L"0", false, false},
        {"a connection reads printer data", true, L"0", true, true},
    };
    ScopedLibraryTraits traits{kRenderingTakeIn};
    TestPrinter printer{L"bidi"};
    REQUIRE(printer.ready());
    FakeRegistry registry;  // the machine work folder is the printer's test folder
    registry.SetText(kDriverKey, kMachineWorkFolderValue, printer.folder().path());
    auto context =
        OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock, OpenMode::Rendering);
    REQUIRE(context != nullptr);
    const std::wstring ini = MakeMachineWorkFilePath(L"TK00C171.ini", *context);
    REQUIRE(ini == printer.folder().File(L"TK00C171.ini"));
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const DWORD flag = c.printerFlag ? 1 : 0;
        REQUIRE(SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(L"BidiFlag"), REG_BINARY,
                                reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&flag)),
                                sizeof flag) == ERROR_SUCCESS);
        REQUIRE(WriteIniString(printer.name(), L"BidiFlag", c.userFlag, ini));
        if (c.client)
            SetServerClientModeClient(*context);
        else
            SetServerClientModeServer(*context);
        rendering::DecideBidirectionalState(*context);
        CHECK((GetItemValue(*context, Item::KLX_kdmBiDirect) != 0) == c.on);
    }
}

TEST_CASE("the collation switch follows the DEVMODE's collation pair") {
    struct Case {
        bool named;
        std::int16_t collate;
        std::uint32_t sortBefore;
        std::uint32_t sortAfter;
    };
    const Case cases[] = {
        {false, DMCOLLATE_TRUE, 1, 0}, {true, DMCOLLATE_TRUE, 0, 1}, {true, DMCOLLATE_FALSE, 1, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.named);
        CAPTURE(c.collate);
        PrinterContext context = MakeContextWith(nullptr);
        const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
        SetDevmodeFieldBits(devmode, DM_COLLATE, c.named);
        PublicField::Collate.Set(devmode, c.collate);
        SetItemValue(context, Item::kdmFuncSelectSort, c.sortBefore);
        rendering::ApplyJobTypeFixups(context);
        CHECK(GetItemValue(context, Item::kdmFuncSelectSort) == c.sortAfter);
    }
}

}  // namespace
}  // namespace kelm::test
