/*
 * Runs the initialise event of a printer and then asks for its default DEVMODE, as one call that
 * SweepRoad repeats under faults. SweepFirstSetUp reads the state of the folders before the first
 * run, and the reset callback puts them back together with the printer's registry values. The
 * callbacks share one buffer and one size: the call fills both, and the answer is cut from them.
 */
#include "setup_sweep.h"

#include <windows.h>

#include <doctest/doctest.h>
#include <algorithm>

#include "fault_road.h"
#include "folder_state.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr int kPrinterEventInitialize = 3;  // PRINTER_EVENT_INITIALIZE
constexpr DWORD kConvertDriverDefault = 4;  // CDM_DRIVER_DEFAULT
constexpr std::size_t kDevmodeRoom = 0x10000;
constexpr wchar_t kPrintersKey[] = L"System\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr wchar_t kPrinterDataKey[] = L"\\PrinterDriverData";

// Removes every value of the printer's data, so that the initialise event finds a new printer.
// The spooler cannot delete printer data, so the values go from where it keeps them.
void ClearPrinterData(const std::wstring& printer) {
    // For a printer named P the key ends in Printers\P\PrinterDriverData.
    const std::wstring key = kPrintersKey + printer + kPrinterDataKey;
    HKEY data = nullptr;
    // Deleting values needs KEY_SET_VALUE. The key must exist already, so a printer without it
    // ends the test here.
    REQUIRE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &data) == ERROR_SUCCESS);
    // The names come from ReadPrinterData, not from an enumeration of this key, whose indexes
    // would shift with each deletion.
    for (const auto& value : ReadPrinterData(printer))
        RegDeleteValueW(data, value.first.c_str());
    RegCloseKey(data);
}

}  // namespace

void SweepFirstSetUp(TestPrinter& printer, const SetupSweep& sweep) {
    auto* event = UiExport<DrvPrinterEventFunction>("DrvPrinterEvent");
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    REQUIRE(static_cast<bool>(event));
    REQUIRE(static_cast<bool>(convert));
    // A copy of its own, because the driver's entry points take a writable string.
    std::wstring name = printer.name();
    std::vector<FolderState> untouched;
    // Read before the first event runs. Entry i belongs to folder i, and the reset relies on that
    // order.
    for (const std::wstring& folder : sweep.folders)
        untouched.push_back(ReadFolderState(folder));
    std::vector<std::uint8_t> devmode(kDevmodeRoom);
    LONG size = 0;

    SweepRoad({
        .name = sweep.name,
        .module = UiLibrary(),
        .kinds = sweep.kinds,
        .call =
            [&] {
                // The zeros keep bytes of an earlier run out of the answer. The size has to be set
                // again as well: it goes in as the room, 65536 bytes, and comes back as what the
                // driver used.
                std::fill(devmode.begin(), devmode.end(), 0);
                size = static_cast<LONG>(devmode.size());
                // True means failure, while both entry points return nonzero on success. After a
                // failed event the DEVMODE is not asked for.
                return !event(name.data(), kPrinterEventInitialize, 0, 0) ||
                       !convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(devmode.data()), &size,
                                kConvertDriverDefault);
            },
        .answer = [&] { return std::vector<std::uint8_t>(devmode.begin(), devmode.begin() + size); },
        .reset =
            [&] {
                ClearPrinterData(name);
                for (std::size_t i = 0; i < sweep.folders.size(); ++i)
                    REQUIRE(RestoreFolderState(sweep.folders[i], untouched[i]));
            },
        .folders = sweep.folders,
        .printer = name,
        .budget = sweep.budget,
    });
}

}  // namespace kelm::test
