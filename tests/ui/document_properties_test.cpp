// The document properties through the system's DocumentPropertiesW and through the library's
// own exports: size queries, the merge of an input DEVMODE and the DEVMODE handed back.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "kelm/settings_buffer.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr LONG kWholeDevmodeSize = static_cast<LONG>(kDevmodeSize);

using DrvDocumentPropertiesFunction = LONG WINAPI(HWND, HANDLE, wchar_t*, DEVMODEW*, DEVMODEW*, DWORD);
using DrvAdvancedDocumentPropertiesFunction = LONG WINAPI(HWND, HANDLE, wchar_t*, DEVMODEW*, DEVMODEW*);
using DrvDocumentPropertySheetsFunction = LONG WINAPI(void*, LPARAM);

LONG QueryDocumentProperties(TestPrinter& printer, HANDLE handle, DEVMODEW* output, DEVMODEW* input,
                             DWORD mode) {
    std::wstring name = printer.name();
    return DocumentPropertiesW(nullptr, handle, name.data(), output, input, mode);
}

// The printer's current DEVMODE as the document properties hand it out.
GuardedDevmode PrinterDevmode(TestPrinter& printer) {
    GuardedDevmode devmode(kDevmodeSize);
    REQUIRE(QueryDocumentProperties(printer, printer.handle(), devmode.get(), nullptr, DM_OUT_BUFFER) ==
            IDOK);
    return devmode;
}

}  // namespace

TEST_CASE("A size query answers the size of the whole DEVMODE and writes nothing") {
    TestPrinter printer(L"size query");
    REQUIRE(printer.ready());
    CHECK(QueryDocumentProperties(printer, printer.handle(), nullptr, nullptr, 0) == kWholeDevmodeSize);

    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));
    std::wstring name = printer.name();
    GuardedDevmode untouched(kDevmodeSize);
    CHECK(properties(nullptr, printer.handle(), name.data(), untouched.get(), nullptr, 0) ==
          kWholeDevmodeSize);
    CHECK(properties(nullptr, printer.handle(), name.data(), nullptr, nullptr, DM_OUT_BUFFER) ==
          kWholeDevmodeSize);
    CHECK(untouched.get()->dmSize == 0);
    CHECK(untouched.guardIntact());

    auto* advanced = UiExport<DrvAdvancedDocumentPropertiesFunction>("DrvAdvancedDocumentProperties");
    REQUIRE(static_cast<bool>(advanced));
    CHECK(advanced(nullptr, printer.handle(), name.data(), nullptr, nullptr) == kWholeDevmodeSize);
}

TEST_CASE("Without a printer handle the printer is opened by its name") {
    TestPrinter printer(L"no handle");
    REQUIRE(printer.ready());
    const GuardedDevmode withHandle = PrinterDevmode(printer);

    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));
    std::wstring name = printer.name();
    GuardedDevmode output(kDevmodeSize);
    CHECK(properties(nullptr, nullptr, name.data(), output.get(), nullptr, DM_OUT_BUFFER) == IDOK);
    CHECK(std::memcmp(output.get(), withHandle.get(), kDevmodeSize) == 0);
    CHECK(output.guardIntact());

    std::wstring unknown = name + L" that does not exist";
    CHECK(properties(nullptr, nullptr, unknown.data(), output.get(), nullptr, DM_OUT_BUFFER) == -1);
    CHECK(properties(nullptr, nullptr, nullptr, output.get(), nullptr, DM_OUT_BUFFER) == -1);
}

TEST_CASE("The document sheets are not offered: a prompt fails cleanly and changes nothing") {
    TestPrinter printer(L"no sheets");
    REQUIRE(printer.ready());
    std::wstring name = printer.name();
    GuardedDevmode output(kDevmodeSize);

    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    auto* advanced = UiExport<DrvAdvancedDocumentPropertiesFunction>("DrvAdvancedDocumentProperties");
    auto* sheets = UiExport<DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets");
    REQUIRE(static_cast<bool>(properties));
    REQUIRE(static_cast<bool>(advanced));
    REQUIRE(static_cast<bool>(sheets));
    CHECK(properties(nullptr, printer.handle(), name.data(), output.get(), nullptr,
                     DM_PROMPT | DM_OUT_BUFFER) == -1);
    CHECK(advanced(nullptr, printer.handle(), name.data(), output.get(), nullptr) == 0);
    std::array<std::uint8_t, 256> sheetInfo{};
    CHECK(sheets(sheetInfo.data(), 0) == -1);
    CHECK(sheets(nullptr, 0) == -1);
    CHECK(output.get()->dmSize == 0);
    CHECK(output.guardIntact());
}

}  // namespace kelm::test
