// The start of a document through DrvStartDoc: the companion library it loads and from where, the
// libraries that cannot take a job, and the settings the job starts with.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "job/escapes.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/spooler.h"
#include "spool_job_lock.h"

using namespace kelm;
using namespace kelm::rendering;
using kelm::test::DocumentDevice;
namespace OutputEntry = kelm::test::OutputEntry;

TEST_CASE("A companion library that cannot take the job fails DrvStartDoc, with nothing left loaded") {
    struct Case {
        const wchar_t* library;
        std::vector<DWORD> calls;
    };
    const Case cases[] = {
        {test::kNoWriteOutputLibrary, {}},
        {test::kNullStartOutputLibrary, {OutputEntry::SplStartDocEx}},
        {L"kelm_missing_output.dll", {}},
    };
    for (const Case& item : cases) {
        CAPTURE(std::wstring(item.library));
        DocumentDevice document(item.library);
        REQUIRE(document.printer.ready());
        REQUIRE(document.redirect.active());
        CHECK_FALSE(document.startDoc());
        CHECK(document.recording.entries() == item.calls);
        CHECK(document.device.output.companion == nullptr);
        CHECK((document.device.output.write == nullptr));
        CHECK((document.device.state & DeviceState::DocumentStarted) == 0);
    }
}

TEST_CASE(
    "SETCOPYCOUNT's count outlasts the merge of the application's DEVMODE at the start of the document") {
    DocumentDevice document;
    REQUIRE(document.ready());
    PrinterContext& context = *document.device.context;
    // The application's DEVMODE, which the start of the document merges again.
    const auto& settings = context.settings->bytes;
    document.device.savedDevmode.assign(settings.begin(), settings.begin() + kDevmodeSize);
    const std::uint32_t applicationCopies = GetItemValue(context, Item::dmCopies);

    std::uint32_t count = applicationCopies + 4;
    CHECK(document.escape(Escape::SetCopyCount, {reinterpret_cast<std::uint8_t*>(&count), sizeof count}) ==
          1);
    REQUIRE(document.startDoc());
    CHECK(GetItemValue(context, Item::dmCopies) == count);
    CHECK(document.device.copies == static_cast<std::int16_t>(count));
}

TEST_CASE(
    "The start of a document loads the companion library from the driver's folder and puts it on PATH once") {
    DocumentDevice document;
    REQUIRE(document.ready());
    const auto driver = GetPrinterDriverInfo<DRIVER_INFO_2W>(document.printer.handle());
    REQUIRE(driver);
    std::wstring folder(driver->pDriverPath);
    folder.resize(folder.rfind(L'\\'));
    for (int document_ = 0; document_ < 2; ++document_) {
        REQUIRE(document.startDoc());
        REQUIRE(document.endDoc());
    }
    const std::wstring companion = folder + L"\\" + GetModelDescriptor().model->outputLibraryName;
    CHECK(std::count(document.redirect.requests().begin(), document.redirect.requests().end(), companion) ==
          2);
    std::wstring path(32768, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
    std::size_t found = 0;
    for (std::size_t at = path.find(folder); at != std::wstring::npos; at = path.find(folder, at + 1))
        ++found;
    CHECK(found == 1);
}

TEST_CASE("With EMF spooling the job's own document name names the job") {
    DocumentDevice document;
    REQUIRE(document.ready());
    DOC_INFO_1W info{const_cast<wchar_t*>(L"Spooled name"), nullptr, const_cast<wchar_t*>(L"RAW")};
    const kelm::test::SpoolJobLock spooling;
    REQUIRE(spooling.held());
    const DWORD jobId = StartDocPrinterW(document.printer.handle(), 1, reinterpret_cast<BYTE*>(&info));
    REQUIRE(jobId != 0);
    document.device.emfSpooling = 1;
    REQUIRE(document.startDoc(L"Application name", jobId));
    CHECK(document.device.jobName == "Spooled name");
    REQUIRE(document.endDoc());
    EndDocPrinter(document.printer.handle());
}
