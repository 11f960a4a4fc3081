// The set-up that the spooler runs on a new printer (the initialise event, then the driver's
// default DEVMODE), through the user-interface library, with each of its calls failing in turn,
// each time on a printer and a machine work folder as they were before their first set-up.
#include <windows.h>

#include <doctest/doctest.h>
#include <string>
#include <vector>

#include "fault_road.h"
#include "folder_state.h"
#include "own_machine_folder.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr int kPrinterEventInitialize = 3;  // PRINTER_EVENT_INITIALIZE
constexpr DWORD kConvertDriverDefault = 4;  // CDM_DRIVER_DEFAULT
constexpr std::size_t kDevmodeRoom = 0x10000;
constexpr std::size_t kRuns = 90;
constexpr wchar_t kPrintersKey[] = L"System\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr wchar_t kPrinterDataKey[] = L"\\PrinterDriverData";

// Removes every value of the printer's data, so that the initialise event finds a new printer.
// The spooler cannot delete printer data, so the values go from where it keeps them.
void ClearPrinterData(const std::wstring& printer) {
    const std::wstring key = kPrintersKey + printer + kPrinterDataKey;
    HKEY data = nullptr;
    REQUIRE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &data) == ERROR_SUCCESS);
    for (const auto& value : ReadPrinterData(printer))
        RegDeleteValueW(data, value.first.c_str());
    RegCloseKey(data);
}

TEST_CASE("a set-up that fails at any call fails or sets up, and leaves every file whole") {
    REQUIRE(UseOwnMachineWorkFolder({UiLibrary()}));
    const std::wstring machine = OwnMachineWorkFolder();
    TestPrinter printer(L"setup faults");
    REQUIRE(printer.ready());
    auto* event = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    REQUIRE(static_cast<bool>(event));
    REQUIRE(static_cast<bool>(convert));
    std::wstring name = printer.name();
    const FolderState untouched = ReadFolderState(machine);
    std::vector<std::uint8_t> devmode(kDevmodeRoom);
    LONG size = 0;

    SweepRoad({
        .name = "set-up",
        .module = UiLibrary(),
        .kinds = {.memory = true, .spooler = true, .files = true},
        .call =
            [&] {
                std::fill(devmode.begin(), devmode.end(), 0);
                size = static_cast<LONG>(devmode.size());
                return !event(name.data(), kPrinterEventInitialize, 0, 0) ||
                       !convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &size,
                                kConvertDriverDefault);
            },
        .answer = [&] { return std::vector<std::uint8_t>(devmode.begin(), devmode.begin() + size); },
        .reset =
            [&] {
                ClearPrinterData(name);
                REQUIRE(RestoreFolderState(machine, untouched));
            },
        .folders = {machine},
        .printer = name,
        .budget = kRuns,
    });
}

}  // namespace
}  // namespace kelm::test
