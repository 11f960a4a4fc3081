// The sheets of `./dev sheet`, opened for a person the way an application and the printers folder
// open them: through the spooler's DocumentPropertiesW and PrinterProperties.
//
//   kelm_sheet --out FOLDER [device]
//
// Uses the printer "KELM Sample" of the sample print, setting it up with FOLDER\sample.prn as its
// port when it is missing. Shows the document sheets, or with `device` the device sheets, and
// tells what they answered and the DEVMODE the document sheets handed back. Where the spooler's
// PrinterProperties does not reach drivers, the driver's own is called, as the spooler of
// Windows calls it. Exits with 1 when the sheets could not be shown.
#include <windows.h>

#include <shellapi.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sample_printer.h"

namespace kelm::print {
namespace {

constexpr wchar_t kPortFileName[] = L"sample.prn";

HANDLE OpenSamplePrinter(const std::wstring& folder) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (OpenPrinterW(const_cast<wchar_t*>(kSamplePrinterName), &printer, &defaults))
        return printer;
    std::string fault;
    printer = SetUpSamplePrinter(folder + L"\\" + kPortFileName, fault);
    if (printer == nullptr)
        std::fprintf(stderr, "kelm_sheet: %s\n", fault.c_str());
    return printer;
}

int ShowDocumentSheets(HANDLE printer) {
    std::wstring name = kSamplePrinterName;
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size <= 0) {
        std::fprintf(stderr, "kelm_sheet: the DEVMODE size query failed (%ld)\n", size);
        return 1;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    auto* devmode = reinterpret_cast<DEVMODEW*>(buffer.data());
    const LONG answer =
        DocumentPropertiesW(nullptr, printer, name.data(), devmode, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER);
    std::printf("document sheets: %s\n", answer == IDOK ? "OK" : answer == IDCANCEL ? "Cancel" : "failed");
    if (answer < 0)
        return 1;
    std::printf("orientation %d, paper %d, copies %d, colour %d, duplex %d\n", devmode->dmOrientation,
                devmode->dmPaperSize, devmode->dmCopies, devmode->dmColor, devmode->dmDuplex);
    return 0;
}

using PrinterPropertiesFunction = BOOL(WINAPI*)(HWND, HANDLE);

// The PrinterProperties of the printer's user-interface library, as the spooler of Windows calls
// it: for a spooler whose PrinterProperties does not reach the driver.
PrinterPropertiesFunction DriversPrinterProperties(HANDLE printer) {
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> info(needed);
    if (needed == 0 || !GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed))
        return nullptr;
    HMODULE library = LoadLibraryW(reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile);
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<PrinterPropertiesFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "PrinterProperties")));
}

int ShowDeviceSheets(HANDLE printer) {
    SetLastError(ERROR_SUCCESS);
    BOOL changed = PrinterProperties(nullptr, printer);
    if (!changed && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        std::printf("the spooler's PrinterProperties does not reach drivers: calling the driver's own\n");
        const PrinterPropertiesFunction driver = DriversPrinterProperties(printer);
        if (driver == nullptr) {
            std::fprintf(stderr, "kelm_sheet: the driver's PrinterProperties cannot be had\n");
            return 1;
        }
        changed = driver(nullptr, printer);
    }
    std::printf("device sheets: %s\n", changed ? "changed" : "unchanged");
    return 0;
}

}  // namespace
}  // namespace kelm::print

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring folder;
    bool device = false;
    for (int index = 1; index < count; ++index) {
        const std::wstring_view argument = arguments[index];
        if (argument == L"--out" && index + 1 < count)
            folder = arguments[++index];
        else if (argument == L"device")
            device = true;
    }
    LocalFree(arguments);
    if (folder.empty()) {
        std::fprintf(stderr, "usage: kelm_sheet --out FOLDER [device]\n");
        return 2;
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE printer = kelm::print::OpenSamplePrinter(folder);
    if (printer == nullptr)
        return 1;
    const int status =
        device ? kelm::print::ShowDeviceSheets(printer) : kelm::print::ShowDocumentSheets(printer);
    ClosePrinter(printer);
    return status;
}
