// The driver's registry values and the spooler's driver key, read from a registry of the test's
// own.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/environment.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::DriverInfoStandIn;
using test::FakeRegistry;
using test::TestFolder;
using test::TestPrinter;

constexpr wchar_t kFakeDriver[] = L"KELM Registry Test";

std::wstring SpoolerKey(std::wstring_view environment, std::wstring_view version) {
    return L"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\" + std::wstring(environment) +
           L"\\Drivers\\" + std::wstring(version) + L"\\" + kFakeDriver;
}

TEST_CASE("missing print-log values get their defaults and present ones stay") {
    FakeRegistry registry;
    CHECK(EnsurePrintLogSettings());
    const std::wstring folder = GetWindowsFolder() + L"\\temp\\PrintLog";
    auto log = registry.Get(kPrintLogKey, kLogFolderValue);
    REQUIRE(log.has_value());
    CHECK(log->type == REG_SZ);
    CHECK(log->data.size() == (folder.size() + 1) * sizeof(wchar_t));
    CHECK(registry.GetText(kPrintLogKey, kLogFolderValue) == folder);
    auto size = registry.Get(kPrintLogKey, kMaxLogSizeValue);
    REQUIRE(size.has_value());
    CHECK(size->type == REG_DWORD);
    DWORD stored = 0;
    std::memcpy(&stored, size->data.data(), sizeof stored);
    CHECK(stored == 64);

    registry.SetText(kPrintLogKey, kLogFolderValue, L"D:\\logs");
    registry.SetDword(kPrintLogKey, kMaxLogSizeValue, 10);
    CHECK(EnsurePrintLogSettings());
    CHECK(registry.GetText(kPrintLogKey, kLogFolderValue) == L"D:\\logs");
    std::memcpy(&stored, registry.Get(kPrintLogKey, kMaxLogSizeValue)->data.data(), sizeof stored);
    CHECK(stored == 10);
    registry.SetText(kPrintLogKey, kLogFolderValue, L"");
    EnsurePrintLogSettings();
    CHECK(registry.GetText(kPrintLogKey, kLogFolderValue) == folder);
}

TEST_CASE("the custom set-up flag is on only for a first 16-bit unit of 1") {
    struct Case {
        DWORD type;
        std::vector<std::byte> data;
        bool on;
    };
    const Case cases[] = {
        {REG_DWORD, {std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}}, true},
        {REG_BINARY, {std::byte{1}, std::byte{0}}, true},
        {REG_SZ, {std::byte{'1'}, std::byte{0}, std::byte{0}, std::byte{0}}, false},
        {REG_DWORD, {std::byte{0}, std::byte{0}, std::byte{0}, std::byte{0}}, false},
        {REG_DWORD, {std::byte{1}, std::byte{1}, std::byte{0}, std::byte{0}}, false},
    };
    for (const Case& entry : cases) {
        FakeRegistry registry;
        registry.SetValue(kCustomSetupKey, kSaveDeviceSetupValue, entry.type, entry.data);
        CHECK(IsSaveDeviceSetupOn() == entry.on);
    }
    FakeRegistry empty;
    CHECK_FALSE(IsSaveDeviceSetupOn());
}

TEST_CASE("the job-binding application counts as installed with a nonzero install count") {
    FakeRegistry registry;
    const int jobBinding = static_cast<int>(CompanionApp::JobBinding);
    CHECK_FALSE(IsCompanionAppInstalled(jobBinding));
    registry.SetDword(kJobBindingKey, kInstallCountValue, 0);
    CHECK_FALSE(IsCompanionAppInstalled(jobBinding));
    registry.SetDword(kJobBindingKey, kInstallCountValue, 3);
    CHECK(IsCompanionAppInstalled(jobBinding));
    CHECK_FALSE(IsCompanionAppInstalled(1));
}

TEST_CASE("driver key values are written as terminated texts and read back") {
    FakeRegistry registry;
    CHECK(ReadDriverRegistryText(kSpoolFolderValue).empty());
    CHECK(WriteDriverRegistryValue(kSpoolFolderValue, L"D:\\spool"));
    auto stored = registry.Get(kDriverKey, kSpoolFolderValue);
    REQUIRE(stored.has_value());
    CHECK(stored->type == REG_SZ);
    CHECK(stored->data.size() == 9 * sizeof(wchar_t));
    CHECK(ReadDriverRegistryText(kSpoolFolderValue) == L"D:\\spool");
    std::array<std::byte, 4> small{};
    CHECK_FALSE(ReadDriverRegistryValue(kSpoolFolderValue, small));
    registry.SetValue(kDriverKey, kMachineWorkFolderValue, REG_SZ, {std::byte{'X'}, std::byte{0}});
    CHECK(ReadDriverRegistryText(kMachineWorkFolderValue) == L"X");  // stored without a terminator
}

TEST_CASE("the spooler's driver values come from the Version-3 key, the help file also from Version-2") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    const PrinterContext context = ContextOn(printer.handle());
    registry.AddKey(SpoolerKey(kBuildEnvironment, L"Version-2"));
    registry.SetText(SpoolerKey(kBuildEnvironment, L"Version-2"), L"Help File", L"OLD.HLP");
    registry.SetText(SpoolerKey(kBuildEnvironment, L"Version-2"), L"Driver", L"OLD.DLL");
    CHECK(ReadSpoolerHelpFile(kFakeDriver, context) == L"OLD.HLP");
    CHECK(ReadSpoolerDriverValue(kFakeDriver, context).empty());

    registry.SetText(SpoolerKey(kBuildEnvironment, L"Version-3"), L"Help File", L"TK2EE130.HLP");
    registry.SetText(SpoolerKey(kBuildEnvironment, L"Version-3"), L"Driver", L"TK2EE100.DLL");
    CHECK(ReadSpoolerHelpFile(kFakeDriver, context) == L"TK2EE130.HLP");
    CHECK(ReadSpoolerDriverValue(kFakeDriver, context) == L"TK2EE100.DLL");
    CHECK(ReadSpoolerDriverValue(L"", context).empty());
}

TEST_CASE("a driver kept under another environment is found through the printer's driver information") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder drivers;
    FakeRegistry registry;
    const PrinterContext context = ContextOn(printer.handle());
    registry.SetText(SpoolerKey(L"Windows 4.0", L"Version-3"), L"Driver", L"TK2EE100.DLL");
    CHECK(ReadSpoolerDriverValue(kFakeDriver, context).empty());
    DriverInfoStandIn environment(drivers.path() + L"\\", L"Windows 4.0");
    CHECK(ReadSpoolerDriverValue(kFakeDriver, context) == L"TK2EE100.DLL");
}

}  // namespace
}  // namespace kelm
