// The printer events and the driver upgrade as the spooler calls them: the identity each runs
// under, the accesses it opens the printer with, and what it does to the printer.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <optional>
#include <string>
#include <vector>

#include "import_patch.h"
#include "last_error.h"
#include "test_printer.h"
#include "ui2k/driver_interface.h"
#include "ui_events_fixtures.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

namespace Event {
constexpr int AddConnection = 1;
constexpr int DeleteConnection = 2;
constexpr int Initialize = 3;
constexpr int Delete = 4;
constexpr int CacheRefresh = 5;
constexpr int CacheDelete = 6;
constexpr int AttributesChanged = 7;
}  // namespace Event

constexpr ACCESS_MASK kAll = PRINTER_ALL_ACCESS;
constexpr ACCESS_MASK kRead = PRINTER_READ;
constexpr ACCESS_MASK kServer = SERVER_ALL_ACCESS;
constexpr ACCESS_MASK kUse = PRINTER_ACCESS_USE;

const HANDLE kSpoolerToken = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x5150));

struct IdentityCalls {
    int reverts = 0;
    std::vector<HANDLE> impersonations;
};
IdentityCalls gIdentity;
std::vector<ACCESS_MASK> gOpenAccesses;

HANDLE WINAPI RecordRevert() {
    ++gIdentity.reverts;
    return kSpoolerToken;
}
BOOL WINAPI RecordImpersonation(HANDLE token) {
    gIdentity.impersonations.push_back(token);
    return TRUE;
}
BOOL WINAPI RefuseOpen(LPWSTR, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) {
    gOpenAccesses.push_back(defaults != nullptr ? defaults->DesiredAccess : 0);
    *printer = nullptr;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL SendEvent(const std::wstring& printer, int event) {
    auto* send = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    REQUIRE(static_cast<bool>(send));
    std::wstring name = printer;
    return send(name.data(), event, 0, 0);
}

BOOL Upgrade(DWORD level, const wchar_t* printer) {
    auto* upgrade = UiExport<DrvUpgradePrinterFunction>("DrvUpgradePrinter");
    REQUIRE(static_cast<bool>(upgrade));
    std::wstring name = printer != nullptr ? printer : L"";
    ui::DriverUpgradeInfo1 info{printer != nullptr ? name.data() : nullptr, nullptr};
    return upgrade(level, reinterpret_cast<BYTE*>(&info));
}

constexpr wchar_t kMissingPrinter[] = L"KELM printer that is not there";

}  // namespace

TEST_CASE("a handled printer event runs as the spooler and opens the printer with its accesses in order") {
    ImportPatch revert(UiLibrary(), "spoolss.dll", "RevertToPrinterSelf", &RecordRevert);
    ImportPatch impersonate(UiLibrary(), "spoolss.dll", "ImpersonatePrinterClient", &RecordImpersonation);
    ImportPatch open(UiLibrary(), "winspool.drv", "OpenPrinterW", &RefuseOpen);
    REQUIRE(revert.active());
    REQUIRE(impersonate.active());
    REQUIRE(open.active());
    struct Case {
        int event;
        BOOL answer;
        bool asSpooler;
        std::vector<ACCESS_MASK> accesses;
    };
    const Case cases[] = {
        {Event::AddConnection, FALSE, true, {kAll, kRead}},
        {Event::DeleteConnection, TRUE, true, {kAll, kServer, kUse}},
        {Event::Initialize, FALSE, true, {kAll}},
        {Event::CacheRefresh, FALSE, true, {kAll, kServer, kUse}},
        {Event::Delete, TRUE, false, {}},
        {Event::CacheDelete, TRUE, false, {}},
        {Event::AttributesChanged, TRUE, false, {}},
        {0, TRUE, false, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.event);
        gIdentity = {};
        gOpenAccesses.clear();
        CHECK(SendEvent(L"KELM refused printer", c.event) == c.answer);
        CHECK(gIdentity.reverts == (c.asSpooler ? 1 : 0));
        CHECK(gIdentity.impersonations ==
              (c.asSpooler ? std::vector<HANDLE>{kSpoolerToken} : std::vector<HANDLE>{}));
        CHECK(gOpenAccesses == c.accesses);
    }
    gOpenAccesses.clear();
    CHECK_FALSE(Upgrade(1, L"KELM refused printer"));
    CHECK(gOpenAccesses == std::vector<ACCESS_MASK>{kAll});
}

TEST_CASE("removing a connection succeeds even when the printer cannot be opened") {
    CHECK(SendEvent(kMissingPrinter, Event::DeleteConnection));
    CHECK_FALSE(SendEvent(kMissingPrinter, Event::AddConnection));
    CHECK_FALSE(SendEvent(kMissingPrinter, Event::Initialize));
    CHECK_FALSE(SendEvent(kMissingPrinter, Event::CacheRefresh));
    TestPrinter printer(L"delete connection");
    REQUIRE(printer.ready());
    CHECK(SendEvent(printer.name(), Event::DeleteConnection));
}

TEST_CASE("initialising a printer sets it up unless it is set up already") {
    for (const bool setUpBefore : {true, false}) {
        CAPTURE(setUpBefore);
        TestPrinter printer(L"initialise");
        REQUIRE(printer.ready());
        if (setUpBefore)
            REQUIRE(SetPrinterDword(printer.handle(), L"BatchInstallDone", 1));
        CHECK(SendEvent(printer.name(), Event::Initialize));
        // A set-up of a new printer records its name and its help file in printer data.
        CHECK(ReadPrinterText(printer.handle(), L"PrinterName").has_value() == !setUpBefore);
        CHECK(ReadPrinterText(printer.handle(), L"HelpFileName").has_value() == !setUpBefore);
    }
}

TEST_CASE("a connection's events succeed on a printer that opens") {
    TestPrinter printer(L"connection events");
    REQUIRE(printer.ready());
    CHECK(SendEvent(printer.name(), Event::AddConnection));
    // A connection's set-up leaves the printer-level values to the print server.
    CHECK_FALSE(ReadPrinterText(printer.handle(), L"PrinterName").has_value());
    CHECK(SendEvent(printer.name(), Event::CacheRefresh));
    CHECK(SendEvent(printer.name(), Event::DeleteConnection));
}

TEST_CASE("the driver upgrade takes level 1 only") {
    TestPrinter printer(L"upgrade");
    REQUIRE(printer.ready());
    auto* upgrade = UiExport<DrvUpgradePrinterFunction>("DrvUpgradePrinter");
    REQUIRE(static_cast<bool>(upgrade));
    struct Case {
        DWORD level;
        const wchar_t* printer;
    };
    const Case refused[] = {
        {2, printer.name().c_str()}, {0, printer.name().c_str()}, {1, kMissingPrinter}, {1, nullptr}};
    for (const Case& c : refused) {
        CAPTURE(c.level);
        PoisonLastError();
        CHECK_FALSE(Upgrade(c.level, c.printer));
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    }
    PoisonLastError();
    CHECK_FALSE(upgrade(1, nullptr));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);

    CHECK(Upgrade(1, printer.name().c_str()));
    CHECK(ReadPrinterText(printer.handle(), L"DriverGRFileName") ==
          std::optional<std::wstring>(kRenderingLibrary));
}

}  // namespace kelm::test
