// On a terminal server the conversion and the printer events leave an install stamp in the
// printer's section of the machine settings ini: its install type says what they did. The user-
// interface library answers as a terminal server from before its first question. Other test
// programs rewrite the default machine work folder's settings ini whole, so each test gives this
// program and the library a machine work folder of its own.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <memory>
#include <string>
#include <vector>

#include "kelm/settings_buffer.h"
#include "settings/context/context_open.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "stand_ins.h"
#include "terminal_server_xp.h"
#include "test_folder.h"
#include "test_printer.h"
#include "ui_events_fixtures.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

const UiLibraryOnTerminalServerXp terminalServer;

constexpr DWORD kConvert = 1;
constexpr int kAddConnection = 1;

// The driver's registry, for this program and the interface library, names a machine work folder
// of the scope's own.
struct OwnMachineWorkFolder {
    TestFolder root{L"stamps-machine"};
    FakeRegistry registry{{GetModuleHandleW(nullptr), UiLibrary()}};
    std::wstring folder = root.File(L"_kelm");

    OwnMachineWorkFolder() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
        CreateDirectoryW(folder.c_str(), nullptr);
    }
};

// The machine settings ini as this program, which is no terminal server, finds it: in the scope's
// machine work folder.
std::wstring MachineSettingsIni(const TestPrinter& printer, const OwnMachineWorkFolder& machine) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    const std::wstring path = GetSettingsIniPath(*context);
    ClosePrinterContextEx(std::move(context), 1);
    REQUIRE(path.rfind(machine.folder + L"\\", 0) == 0);
    return path;
}

std::wstring StampedType(const TestPrinter& printer, const OwnMachineWorkFolder& machine) {
    wchar_t type[16]{};
    GetPrivateProfileStringW(printer.name().c_str(), L"DrvInstType", L"", type, 16,
                             MachineSettingsIni(printer, machine).c_str());
    return type;
}

BOOL ConvertCurrent(const TestPrinter& printer) {
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    REQUIRE(static_cast<bool>(convert));
    std::vector<std::uint8_t> input = ApplicationDevmode(printer);
    REQUIRE(input.size() == kDevmodeSize);
    std::vector<std::uint8_t> output(kDevmodeSize);
    auto* fields = reinterpret_cast<DEVMODEW*>(output.data());
    fields->dmSpecVersion = DM_SPECVERSION;
    fields->dmSize = kPublicDevmodeSize;
    fields->dmDriverExtra = kPrivateDevmodeSize;
    LONG size = static_cast<LONG>(output.size());
    std::wstring name = printer.name();
    return convert(name.data(), reinterpret_cast<DEVMODEW*>(input.data()), fields, &size, kConvert);
}

}  // namespace

TEST_CASE("a conversion stamps what it did: converted in place, or set up by provisioning") {
    REQUIRE(terminalServer.active());
    TestPrinter printer(L"stamps");
    REQUIRE(printer.ready());
    const OwnMachineWorkFolder machine;
    REQUIRE(machine.registry.active());
    CHECK(ConvertCurrent(printer));
    CHECK(StampedType(printer, machine) == std::wstring(L"2"));
    {
        const PendingProvisioning pending(printer.name());
        REQUIRE(pending.written());
        CHECK(ConvertCurrent(printer));
        CHECK(StampedType(printer, machine) == std::wstring(L"3"));
    }
}

TEST_CASE("adding a connection stamps a set-up") {
    TestPrinter printer(L"connection stamp");
    REQUIRE(printer.ready());
    const OwnMachineWorkFolder machine;
    REQUIRE(machine.registry.active());
    auto* send = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    REQUIRE(static_cast<bool>(send));
    std::wstring name = printer.name();
    send(name.data(), kAddConnection, 0, 0);
    CHECK(StampedType(printer, machine) == std::wstring(L"1"));
}

}  // namespace kelm::test
