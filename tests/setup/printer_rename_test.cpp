// A printer renamed after its set-up: its bidirectional record and job-merge keys follow the new
// name once, and a rename that cannot be recorded is left alone.
#include <doctest/doctest.h>

#include <windows.h>

#include <winspool.h>

#include <cwctype>
#include <memory>
#include <string>

#include "import_patch.h"
#include "settings/setup/printer_setup.h"
#include "setup_fixture.h"

namespace kelm::test {
namespace {

constexpr wchar_t kOldName[] = L"KELM before the move";

struct RenameFixture : SetupFixture {
    std::unique_ptr<PrinterContext> context = Open();

    RenameFixture() {
        Write(installList, kLanguage, L"MergeKey", L"from the list");
        Write(bidiIni, kOldName, L"BidiFlag", L"1");
        Write(bidiIni, kOldName, L"BidiFunc", L"5");
    }
    std::wstring Merged() const { return Read(settingsIni, printer.name(), L"MergeKey"); }
    std::wstring MovedBidi() const { return Read(bidiIni, printer.name(), L"BidiFunc"); }
};

TEST_CASE_FIXTURE(RenameFixture, "a printer stamped under its own name in another case counts as unchanged") {
    std::wstring upper = printer.name();
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    SetDataText(L"PrinterName", upper);
    CHECK_FALSE(HandlePrinterRename(*context));
    CHECK(Merged() == kAbsent);
    CHECK(DataText(L"PrinterName") == upper);
}

TEST_CASE_FIXTURE(RenameFixture,
                  "a renamed printer takes its records along once and is stamped under the new name") {
    SetDataText(L"PrinterName", kOldName);
    CHECK(HandlePrinterRename(*context));
    CHECK(DataText(L"PrinterName") == printer.name());
    CHECK(DataText(L"DriverName") == kTestDriverName);
    CHECK(MovedBidi() == L"5");
    CHECK(Read(bidiIni, printer.name(), L"BidiFlag") == L"1");
    CHECK(Merged() == L"from the list");

    Write(settingsIni, printer.name(), L"MergeKey", L"the user's");
    CHECK_FALSE(HandlePrinterRename(*context));
    CHECK(Merged() == L"the user's");
}

decltype(&SetPrinterDataW) realSetPrinterData = nullptr;

// Printer data "PrinterName" cannot be written, as for a user without the right to.
DWORD WINAPI RefusePrinterName(HANDLE printer, LPWSTR name, DWORD type, LPBYTE data, DWORD size) {
    if (name != nullptr && std::wstring_view(name) == L"PrinterName")
        return ERROR_ACCESS_DENIED;
    return realSetPrinterData(printer, name, type, data, size);
}

TEST_CASE_FIXTURE(RenameFixture, "a rename that cannot be recorded moves nothing, call after call") {
    SetDataText(L"PrinterName", kOldName);
    ImportPatch refuse(GetModuleHandleW(nullptr), "winspool.drv", "SetPrinterDataW", &RefusePrinterName);
    REQUIRE(refuse.active());
    realSetPrinterData = refuse.original<decltype(SetPrinterDataW)>();
    for (int call = 0; call < 2; ++call) {
        CHECK_FALSE(HandlePrinterRename(*context));
        CHECK(Merged() == kAbsent);
        CHECK(MovedBidi() == kAbsent);
    }
    CHECK(DataText(L"PrinterName") == kOldName);
}

TEST_CASE_FIXTURE(RenameFixture, "a printer connection is never taken as renamed") {
    SetDataText(L"PrinterName", kOldName);
    ServerConnectionStandIn connection(printer.handle());
    CHECK_FALSE(HandlePrinterRename(*context));
    CHECK(Merged() == kAbsent);
}

}  // namespace
}  // namespace kelm::test
