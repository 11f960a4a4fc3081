// The Exc exports on a printer name: the path of the driver's ini in the work folder, and the
// model's default settings as an ANSI DEVMODE.
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "api/driver_contexts.h"
#include "commands/exc_support.h"
#include "commands/exclusive_context.h"
#include "kelm/settings_buffer.h"
#include "platform/entry_guard.h"
#include "platform/text.h"
#include "settings/context/context_open.h"
#include "settings/environment/work_folders.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {
namespace {

// Paths handed out, terminator included.
constexpr std::size_t kPathBytes = MAX_PATH;

// The ANSI form lacks 32 characters of each of the two names.
constexpr std::size_t kNameBytesSaved = 2 * CCHDEVICENAME;
constexpr std::size_t kAnsiDevmodeSize = kDevmodeSize - kNameBytesSaved;
// dmDeviceName takes at most this many bytes of the caller's printer name, and its terminator.
constexpr std::size_t kDeviceNameBytes = CCHDEVICENAME - 1;

// The ini name from the printer's data, read into the room that the folder left; empty when the
// value is missing or does not fit.
std::wstring ReadDriverIniName(HANDLE printer, std::size_t room) {
    std::vector<wchar_t> name(room + 1, L'\0');
    DWORD type = 0;
    DWORD size = 0;
    const DWORD status = GetPrinterDataW(printer, const_cast<wchar_t*>(PrinterDataName::kSettingsIni), &type,
                                         reinterpret_cast<BYTE*>(name.data()),
                                         static_cast<DWORD>(room * sizeof(wchar_t)), &size);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return std::wstring(name.data());
}

// The ini's ANSI path: the printer's machine work folder, "\" and the printer's ini name; empty
// when the printer has no ini name or the path does not fit.
std::string DriverIniPath(const char* printerName) {
    UniquePrinter printer = OpenPrinterByAnsiName(printerName);
    if (!printer)
        return {};
    std::wstring path = GetMachineWorkFolderOfPrinter(printer.get()) + L"\\";
    if (path.size() >= kPathBytes)
        return {};
    const std::wstring name = ReadDriverIniName(printer.get(), kPathBytes - 1 - path.size());
    if (name.empty())
        return {};
    path += name;
    std::string ansi = WideToAnsi(path);
    if (ansi.empty() || ansi.size() + 1 > kPathBytes)
        return {};
    return ansi;
}

// The wide DEVMODE with its private part turned into the ANSI form: the names as 32 ANSI bytes
// each, every other field and the private part unchanged.
void ToAnsiDevmode(const std::vector<std::byte>& wide, const char* printerName, std::byte* out) {
    std::array<std::byte, kAnsiDevmodeSize> ansi{};
    const auto& wideForm = *reinterpret_cast<const DEVMODEW*>(wide.data());
    auto& ansiForm = *reinterpret_cast<DEVMODEA*>(ansi.data());
    constexpr std::size_t kFixedFields = offsetof(DEVMODEW, dmFormName) - offsetof(DEVMODEW, dmSpecVersion);
    std::memcpy(&ansiForm.dmSpecVersion, &wideForm.dmSpecVersion, kFixedFields);
    constexpr std::size_t kTailBytes = kAnsiDevmodeSize - offsetof(DEVMODEA, dmLogPixels);
    std::memcpy(&ansiForm.dmLogPixels, &wideForm.dmLogPixels, kTailBytes);
    ansiForm.dmSize = static_cast<WORD>(wideForm.dmSize - kNameBytesSaved);
    WideToAnsi(std::span(reinterpret_cast<char*>(ansiForm.dmFormName), CCHFORMNAME),
               std::wstring_view(wideForm.dmFormName, CCHFORMNAME), GetACP());
    std::memcpy(ansiForm.dmDeviceName, printerName, strnlen(printerName, kDeviceNameBytes));
    std::memcpy(out, ansi.data(), ansi.size());
}

LONG GetDriverDevmode(const char* printerName, std::byte* out) {
    std::vector<std::byte> wide(kDevmodeSize);
    UniquePrinter printer = OpenPrinterByAnsiName(printerName);
    if (!printer)
        return KELM_EXC_FAILED;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::CommandBlock);
    if (context == nullptr)
        return KELM_EXC_FAILED;
    const std::int32_t filled = GetDefaultDevmodeOfContext(context, reinterpret_cast<DEVMODEW*>(wide.data()));
    CloseCommandContext(std::move(context));
    if (filled == KELM_FAILED)
        return KELM_EXC_FAILED;
    ToAnsiDevmode(wide, printerName, out);
    return KELM_EXC_DONE;
}

}  // namespace
}  // namespace kelm

using namespace kelm;

extern "C" {

LONG WINAPI ExcGetIniFileName(LPCSTR printerName, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        StoreNeeded(needed, 0);
        const std::string path = DriverIniPath(printerName);
        if (path.empty())
            return KELM_EXC_FAILED;
        return CopyOut(std::string_view(path.c_str(), path.size() + 1), bufferSize, buffer, needed);
    });
}

LONG WINAPI ExcGetDriverDevmode(LPCSTR printerName, LONG flags, LONG bufferSize, DEVMODEA* devmode,
                                LONG* needed) {
    return Guarded(LONG{KELM_EXC_FAILED}, [&]() -> LONG {
        if (printerName == nullptr || needed == nullptr)
            return KELM_EXC_FAILED;
        *needed = static_cast<LONG>(kAnsiDevmodeSize);
        if (devmode == nullptr || bufferSize < *needed)
            return KELM_EXC_MORE_DATA;
        if (flags != KELM_EXC_DEVMODE_DEFAULTS)
            return KELM_EXC_FAILED;
        return GetDriverDevmode(printerName, reinterpret_cast<std::byte*>(devmode));
    });
}

}  // extern "C"
