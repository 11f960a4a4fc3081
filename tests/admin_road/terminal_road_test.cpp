// The administrator's road on a terminal server: every step leaves an install stamp in the
// printer's section of the machine settings ini, whose type says what the step did, for the
// users' copies to follow. The user-interface library answers as a terminal server from before
// its first question, which it asks once a process.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <string>
#include <vector>

#include "devmode_items.h"
#include "kelm/model_ids.h"
#include "road_fixture.h"
#include "terminal_server_xp.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

const UiLibraryOnTerminalServerXp terminalServer;

constexpr std::uint32_t kOlderMinorVersion = 305;
constexpr std::uint32_t kOlderMajorVersion = 209;
constexpr wchar_t kSetUp[] = L"1";
constexpr wchar_t kConverted[] = L"2";
constexpr wchar_t kProvisioned[] = L"3";
constexpr wchar_t kDriverVersion[] = L"4.88";
constexpr std::size_t kTimeDigits = 14;

std::wstring StampedType(const TestPrinter& printer) { return ViewSettings(printer).Key(L"DrvInstType"); }

std::vector<std::uint8_t> VersionedDevmode(const TestPrinter& printer, std::uint32_t version) {
    Merge merge = MergeDocumentProperties(printer);
    REQUIRE(merge.answer == IDOK);
    SetDevmodeSettingsVersion(merge.devmode, version);
    return merge.devmode;
}

}  // namespace

TEST_CASE("on a terminal server each step of the road stamps what it did") {
    REQUIRE(terminalServer.active());
    TestPrinter printer(L"terminal road");
    REQUIRE(printer.ready());

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::Initialize));
    CHECK(IsMarkedSetUp(printer.handle()));
    SettingsView view = ViewSettings(printer);
    CHECK(view.Key(L"DrvInstType") == kSetUp);
    CHECK(view.Key(L"DrvInstVersion") == kDriverVersion);
    CHECK(view.Key(L"DrvInstTime").size() == kTimeDigits);

    struct Step {
        std::uint32_t version;
        const wchar_t* stamp;
    };
    for (const Step& step : {Step{kOlderMinorVersion, kConverted}, Step{kOlderMajorVersion, kSetUp}}) {
        CAPTURE(step.version);
        const Conversion conversion =
            ConvertDevmode(printer.name(), VersionedDevmode(printer, step.version), ConvertMode::Convert);
        CHECK(conversion.answer);
        CHECK(IsDriversCurrentDevmode(conversion.devmode));
        CHECK(StampedType(printer) == step.stamp);
    }

    {
        const ProvisioningSection provisioning(printer.name());
        REQUIRE(provisioning.active());
        REQUIRE(provisioning.Set(L"SetUserID", L"Road"));
        CHECK(ConvertDevmode(printer.name(), VersionedDevmode(printer, kOlderMinorVersion),
                             ConvertMode::Convert)
                  .answer);
        CHECK(StampedType(printer) == kProvisioned);
        CHECK_FALSE(provisioning.Get(L"SetUserID").has_value());
    }

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::CacheRefresh));
    CHECK(UpgradeDriver(printer.name()));
}

TEST_CASE("on a terminal server a connection is stamped as set up") {
    TestPrinter printer(L"terminal connection");
    REQUIRE(printer.ready());
    const ConnectionStandIn connection(printer.name());
    REQUIRE(connection.active());
    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::AddConnection));
    CHECK(StampedType(printer) == kSetUp);
    CHECK_FALSE(PrinterBytes(printer.handle(), L"PrinterName").has_value());
    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::DeleteConnection));
}

}  // namespace kelm::test
