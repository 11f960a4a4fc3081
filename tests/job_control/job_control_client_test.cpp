// The job-control client of the settings engine against the stand-in library: where the library
// comes from, what each request asks of it and what reaches the items.
#include <doctest/doctest.h>

#include <windows.h>

#include <winspool.h>

#include <string>
#include <vector>

#include "item_texts.h"
#include "job_control_stand_in.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/resources/display_language.h"
#include "settings/takein/devmode_takein.h"
#include "settings/takein/environment_setters.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

namespace Slot = job_control::Slot;

constexpr wchar_t kPrinterName[] = L"KELM job control";
// Kinds the library holds in most tests, and what it holds of them.
constexpr wchar_t kHeldUserCode[] = L"12345678";
constexpr wchar_t kHeldOwner[] = L"Library owner";

PrinterContext MakeContext() {
    PrinterContext context = MakeContextWith(nullptr);
    context.work.printerName = kPrinterName;
    return context;
}

std::vector<std::uint32_t> SlotsOf(const std::vector<job_control::Call>& calls) {
    std::vector<std::uint32_t> slots;
    for (const job_control::Call& call : calls)
        slots.push_back(call.slot);
    return slots;
}

std::vector<std::uint32_t> KindsOf(const std::vector<job_control::Call>& calls) {
    std::vector<std::uint32_t> kinds;
    for (const job_control::Call& call : calls)
        kinds.push_back(call.data);
    return kinds;
}

TEST_CASE("a fetch reads the held kinds of the mask from the system folder's library, then unbinds") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    library.Hold(JobControlData::UserCode, kHeldUserCode);
    library.Hold(JobControlData::OwnerName, kHeldOwner);
    library.Hold(JobControlData::DocumentName, L"");  // held, but empty: no change
    library.Hold(JobControlData::TelNo, L"0123");     // not in the mask
    PrinterContext context = MakeContext();
    SetText(context, Item::kdmDocumentName, L"kept");
    SetText(context, Item::kdmUserID, L"user");
    SetUserCodeObtainedOn(context);
    SetUserCodeFromDllOn(context);

    FetchJobControlData(context, JobControlKind::JobIdentityAndUserCode);

    CHECK(library.requestedPaths() == std::vector<std::wstring>{JobControlLibraryPath()});
    CHECK(JobControlLibraryPath().ends_with(L"\\TVKJC32.DLL"));
    CHECK(TextOf(context, Item::kdmUserCode) == kHeldUserCode);
    CHECK(TextOf(context, Item::kdmOwnerName) == kHeldOwner);
    CHECK(TextOf(context, Item::kdmDocumentName) == L"kept");
    CHECK(TextOf(context, Item::kdmUserID) == L"user");
    CHECK(TextOf(context, Item::kdmTelNo).empty());
    CHECK(GetItemValue(context, Item::KLX_kdmUserCodeGet) == Value::KDMUSERCODEGET_OFF);
    CHECK(GetItemValue(context, Item::KLX_kdmUserCodeDLL) == Value::KDMUSERCODEDLL_OFF);
    // The newer version first, the kinds in table order, and every size asked before the read.
    const std::vector<job_control::Call> asked = library.CallsTo(Slot::GetInterface);
    REQUIRE(asked.size() == 1);
    CHECK(asked[0].data == 0x102);
    CHECK(KindsOf(library.CallsTo(Slot::DataFlags)) == std::vector<std::uint32_t>{1, 2, 3, 4, 5, 8});
    const std::vector<job_control::Call> gets = library.CallsTo(Slot::Get);
    REQUIRE(gets.size() == 6);  // user code, owner and the empty document name: size, then read
    CHECK_FALSE(gets[0].withBuffer);
    CHECK(gets[1].withBuffer);
    CHECK(gets[1].size == 18);
    CHECK(gets[3].size == 34);
    CHECK(library.CallsTo(Slot::Open).at(0).text == std::wstring(kPrinterName));
    CHECK(library.CallsTo(Slot::Close).size() == 1);
    CHECK(library.state().interfacesOut == 0);
    CHECK(context.work.jobControl.module == nullptr);
}

TEST_CASE("a fetch whose open fails changes no item but still switches the user-code bytes off") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    library.Hold(JobControlData::UserCode, kHeldUserCode);
    library.state().openStatus = 5;
    PrinterContext context = MakeContext();
    SetText(context, Item::kdmUserCode, L"4711");
    SetUserCodeObtainedOn(context);
    SetUserCodeFromDllOn(context);

    CHECK(JobControlRequest(context, JobControlRequestCode::Fetch, JobControlKind::UserCode) == 5);
    CHECK(TextOf(context, Item::kdmUserCode) == L"4711");
    CHECK(GetItemValue(context, Item::KLX_kdmUserCodeGet) == Value::KDMUSERCODEGET_OFF);
    CHECK(GetItemValue(context, Item::KLX_kdmUserCodeDLL) == Value::KDMUSERCODEDLL_OFF);
    CHECK(library.CallsTo(Slot::Close).empty());
    CHECK(library.state().interfacesOut == 0);
}

TEST_CASE("without the library every request fails with a status and leaves the items") {
    PrinterContext context = MakeContext();
    SetText(context, Item::kdmUserCode, L"4711");
    SetUserCodeObtainedOn(context);
    for (const std::uint32_t request : {JobControlRequestCode::Announce, JobControlRequestCode::OpenHandle,
                                        JobControlRequestCode::Fetch, JobControlRequestCode::Store}) {
        CAPTURE(request);
        CHECK(JobControlRequest(context, request, JobControlKind::UserCode) != 0);
    }
    CHECK(TextOf(context, Item::kdmUserCode) == L"4711");
    CHECK(GetItemValue(context, Item::KLX_kdmUserCodeGet) == Value::KDMUSERCODEGET_ON);
    CHECK_FALSE(CanOpenJobControlContext(context));
}

TEST_CASE("the driver's own data is written from version 0x102 on") {
    struct Case {
        std::uint32_t version;
        std::vector<std::uint32_t> written;
    };
    const Case cases[] = {{0x101, {}}, {0x102, {0x100, 0x101, 0x102}}};
    for (const Case& c : cases) {
        CAPTURE(c.version);
        JobControlStandIn library;
        REQUIRE(library.ready());
        library.Grant({c.version});
        PrinterContext context = MakeContext();
        SetText(context, Item::wdmDriverVersion, L"4.88");
        SetItemValue(context, Item::kdmLanguageID, kDefaultLanguageIndex);

        StoreJobControlData(context, JobControlKind::DriverData);

        const std::vector<job_control::Call> sets = library.CallsTo(Slot::Set);
        CHECK(KindsOf(sets) == c.written);
        if (sets.size() != 3)
            continue;
        CHECK(sets[0].text == std::wstring(L"KELM"));
        CHECK(sets[0].size == 32);
        CHECK(sets[1].text == std::wstring(L"4.88"));
        const LanguageId language = GetLanguageLangId(kDefaultLanguageIndex);
        CHECK(sets[2].form == 4);
        CHECK(sets[2].size == 4);
        CHECK(sets[2].number == (std::uint32_t{language.sub} << 10 | language.primary));
    }
}

TEST_CASE("the fax line travels as decimal text") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::kdmTelLine, 3);
    StoreJobControlData(context, JobControlKind::TelLine);
    const std::vector<job_control::Call> sets = library.CallsTo(Slot::Set);
    REQUIRE(sets.size() == 1);
    CHECK(sets[0].text == std::wstring(L"3"));
    CHECK(sets[0].size == 32);

    library.Hold(JobControlData::TelLine, L"12");
    FetchJobControlData(context, JobControlKind::TelLine);
    CHECK(GetItemValue(context, Item::kdmTelLine) == 12);
}

TEST_CASE("a text longer than its kind's buffer is read whole, then cut to the buffer") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    const std::wstring owner = L"An owner name far longer than the item";
    library.Hold(JobControlData::OwnerName, owner);
    library.Hold(JobControlData::UserCode, L"1234567890123");
    PrinterContext context = MakeContext();

    FetchJobControlData(context, JobControlKind::JobIdentityAndUserCode);

    CHECK(TextOf(context, Item::kdmOwnerName) == owner.substr(0, 16));
    CHECK(TextOf(context, Item::kdmUserCode) == L"12345678");
    const std::vector<job_control::Call> gets = library.CallsTo(Slot::Get);
    REQUIRE(gets.size() == 4);
    CHECK(gets[3].withBuffer);
    CHECK(gets[3].size >= (owner.size() + 1) * sizeof(wchar_t));
}

TEST_CASE("an open handle keeps the library bound through requests that bind for themselves") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    library.Hold(JobControlData::OwnerName, kHeldOwner);
    PrinterContext context = MakeContext();
    SetText(context, Item::kdmUserCode, L"99");

    ReadJobControlData(context, JobControlKind::OwnerName);  // no handle: nothing is asked
    CHECK(library.Calls().empty());
    OpenJobControlHandle(context);
    FetchJobControlData(context, JobControlKind::UserCode);
    StoreJobControlData(context, JobControlKind::UserCode);
    AnnounceJobControlPrinter(context);
    CHECK(CanOpenJobControlContext(context));
    ReadJobControlData(context, JobControlKind::OwnerName);
    CHECK(TextOf(context, Item::kdmOwnerName) == kHeldOwner);
    CHECK(SlotsOf(library.CallsTo(Slot::Open)).size() == 1);
    CHECK(library.CallsTo(Slot::Close).empty());
    CHECK(library.CallsTo(Slot::DisposeInterface).empty());
    CHECK(library.CallsTo(Slot::GetInterface).size() == 1);

    CloseJobControlHandle(context);
    CHECK(library.CallsTo(Slot::Close).size() == 1);
    CHECK(library.state().interfacesOut == 0);
    CHECK(context.work.jobControl.module == nullptr);
}

TEST_CASE("clear-and-write empties each item of the mask and hands the empty value on") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    PrinterContext context = MakeContext();
    SetText(context, Item::kdmOwnerName, L"owner");
    SetText(context, Item::kdmTelNo, L"0123");
    SetItemValue(context, Item::kdmTelLine, 3);
    OpenJobControlHandle(context);
    ClearAndWriteJobControlData(context, JobControlKind::OwnerName | JobControlKind::TelLine);
    WriteJobControlData(context, JobControlKind::TelNo);
    CloseJobControlHandle(context);

    CHECK(TextOf(context, Item::kdmOwnerName).empty());
    CHECK(GetItemValue(context, Item::kdmTelLine) == 0);  // the option's default without a description
    const std::vector<job_control::Call> sets = library.CallsTo(Slot::Set);
    REQUIRE(sets.size() == 3);
    CHECK(sets[0].text == std::wstring());
    CHECK(sets[0].size == 34);
    CHECK(sets[1].text == std::wstring(L"0"));
    CHECK(sets[2].text == std::wstring(L"0123"));
    CHECK(sets[2].size == 130);
}

TEST_CASE("ClearJobControlItems with the hand-back mask leaves the fax number and line") {
    PrinterContext context = MakeContext();
    const ItemId emptied[] = {Item::kdmUserCode, Item::kdmOwnerName,    Item::kdmJOBPassword,
                              Item::kdmUserID,   Item::kdmDocumentName, Item::kdmStoredPassword};
    for (const ItemId item : emptied)
        SetText(context, item, L"secret");
    SetText(context, Item::kdmTelNo, L"0123");
    SetItemValue(context, Item::kdmTelLine, 2);
    ClearJobControlItems(context, JobControlKind::HandBack);
    for (const ItemId item : emptied) {
        CAPTURE(item);
        CHECK(TextOf(context, item).empty());
    }
    CHECK(TextOf(context, Item::kdmTelNo) == L"0123");
    CHECK(GetItemValue(context, Item::kdmTelLine) == 2);
}

TEST_CASE("preparing a printer announces it only when no context opens, then stores the driver's data") {
    for (const std::uint32_t openStatus : {0u, 5u}) {
        CAPTURE(openStatus);
        JobControlStandIn library;
        REQUIRE(library.ready());
        library.state().openStatus = openStatus;
        PrinterContext context = MakeContext();
        PrepareJobControlPrinter(context);
        const std::vector<job_control::Call> announced = library.CallsTo(Slot::Announce);
        CHECK(announced.size() == (openStatus != 0 ? 1u : 0u));
        if (!announced.empty())
            CHECK(announced[0].text == std::wstring(kPrinterName));
        CHECK(library.CallsTo(Slot::Set).size() == (openStatus != 0 ? 0u : 3u));
        CHECK(library.state().interfacesOut == 0);
    }
}

TEST_CASE("the language and notifications reach only an open context") {
    JobControlStandIn library;
    REQUIRE(library.ready());
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::kdmLanguageID, kDefaultLanguageIndex);
    CallJobControlWithLanguage(context);
    CHECK(NotifyJobControl(context, 1) == 0);
    CHECK(library.Calls().empty());

    OpenJobControlHandle(context);
    CallJobControlWithLanguage(context);
    CHECK(NotifyJobControl(context, 1) == 0);
    CloseJobControlHandle(context);
    const std::vector<job_control::Call> language = library.CallsTo(Slot::NotifyWithLanguage);
    REQUIRE(language.size() == 1);
    CHECK(language[0].form == 1);
    CHECK(language[0].languageSize == 8);
    CHECK(language[0].primaryLanguage == GetLanguageLangId(kDefaultLanguageIndex).primary);
    CHECK(language[0].subLanguage == GetLanguageLangId(kDefaultLanguageIndex).sub);
    const std::vector<job_control::Call> notified = library.CallsTo(Slot::Notify);
    REQUIRE(notified.size() == 1);
    CHECK(notified[0].form == 1);
}

TEST_CASE("the job items of a mask go to the printer's data under their key names and come back") {
    TestPrinter printer{L"job items"};
    REQUIRE(printer.ready());
    PrinterContext context = MakeContext();
    context.printer = printer.handle();
    SetText(context, Item::kdmUserCode, L"2468");
    SetText(context, Item::kdmOwnerName, L"owner");
    SetItemValue(context, Item::kdmTelLine, 2);
    SaveJobControlItems(context, JobControlKind::UserCode | JobControlKind::TelLine);
    SetText(context, Item::kdmUserCode, L"");
    SetItemValue(context, Item::kdmTelLine, 0);
    LoadJobControlItems(context,
                        JobControlKind::UserCode | JobControlKind::OwnerName | JobControlKind::TelLine);
    CHECK(TextOf(context, Item::kdmUserCode) == L"2468");
    CHECK(GetItemValue(context, Item::kdmTelLine) == 2);
    CHECK(TextOf(context, Item::kdmOwnerName) == L"owner");  // never saved: left as it was
    DWORD type = 0;
    DWORD size = 0;
    CHECK(GetPrinterDataW(printer.handle(), const_cast<LPWSTR>(L"kdmUserCode"), &type, nullptr, 0, &size) ==
          ERROR_MORE_DATA);
}

TEST_CASE("a take-in that prompts fetches the job's identification; others do not") {
    for (const bool prompts : {false, true}) {
        CAPTURE(prompts);
        JobControlStandIn library;
        REQUIRE(library.ready());
        library.Hold(JobControlData::UserCode, kHeldUserCode);
        PrinterContext context = MakeContext();
        SetDefaultDevmode(context);
        const std::uint32_t flags = TakeInFlag::Modify | (prompts ? TakeInFlag::Prompt : 0u);
        CHECK(TakeDevmode(context, {}, flags));
        CHECK(TextOf(context, Item::kdmUserCode) == (prompts ? kHeldUserCode : L""));
        CHECK(library.state().interfacesOut == 0);
    }
}

}  // namespace
}  // namespace kelm::test
