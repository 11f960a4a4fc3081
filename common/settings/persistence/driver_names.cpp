#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/settings_files/settings_file_io.h"

namespace kelm {
namespace {

constexpr wchar_t kDriverFilesSection[] = L"DriversFileName";
constexpr wchar_t kInterfaceLibraryKey[] = L"DriverEDFileName";
constexpr std::size_t kInterfaceLibraryChars = 25;
constexpr wchar_t kLogExtension[] = L"log";
// "PrinterName" is read as at most kPrinterNameChars characters (522 bytes).

// A text with its terminator.
std::span<const wchar_t> Terminated(const std::wstring& text) { return {text.c_str(), text.size() + 1}; }

bool WriteTerminated(PrinterHandle printer, const std::wstring& text, const wchar_t* name) {
    return SetPrinterDataText(printer, Terminated(text), name);
}

// A model-record name, stored without its terminator.
bool WriteUnterminated(PrinterHandle printer, const wchar_t* text, const wchar_t* name) {
    if (text == nullptr)
        return false;
    return SetPrinterDataText(printer, std::wstring_view(text), name);
}

// The driver file name with the text after its last dot replaced; a name without a dot gains
// the extension.
std::wstring LogFileNameOf(std::wstring name) {
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        name += L'.';
    else
        name.erase(dot + 1);
    return name + kLogExtension;
}

// A text read into a caller's buffer of `chars` characters, zero-filled and terminated. A value
// fits when its characters do, with or without a stored terminator: the 32-bit spooler refuses a
// text that fills the buffer exactly, as it wants room to add one, so the value is read with room
// for one character more, which must then hold nothing.
bool ReadTextValue(PrinterHandle printer, wchar_t* buffer, std::size_t chars, const wchar_t* name) {
    if (buffer == nullptr || chars == 0)
        return false;
    std::vector<wchar_t> value(chars + 1);
    if (!GetPrinterDataValue(printer, std::as_writable_bytes(std::span(value)), name) ||
        value[chars] != L'\0')
        return false;
    std::copy_n(value.begin(), chars, buffer);
    buffer[chars - 1] = L'\0';
    return true;
}

}  // namespace

bool WriteDriverNamesToPrinterData(PrinterHandle printer, PrinterContext& context) {
    const bool library =
        WriteUnterminated(printer, context.model.outputLibraryName, PrinterDataName::kOutputLibrary);
    const bool ini = WriteUnterminated(printer, context.model.settingsIniName, PrinterDataName::kSettingsIni);
    const bool rendering = WriteDriverGRFileName(context).value_or(true);
    const bool interfaceLibrary = WriteDriverEDFileName(context);
    return library && ini && rendering && interfaceLibrary;
}

std::optional<bool> WriteDriverGRFileName(PrinterContext& context) {
    const std::wstring rendering = ReadSpoolerDriverValue(GetDriverName(context), context);
    if (rendering.empty())
        return std::nullopt;
    return WriteTerminated(context.printer, rendering, PrinterDataName::kRenderingLibrary);
}

bool WriteDriverEDFileName(PrinterContext& context) {
    // An install list that is there but cannot be read, or whose folder is not known, would store
    // the name as empty.
    const std::wstring& installList = GetInstallListPath(context);
    if (installList.empty())
        return false;
    const FileImage list = ReadFileImage(installList);
    if (list.state == FileImage::State::Failed)
        return false;
    const std::wstring name = ReadIniStringFromImage(list.text, kDriverFilesSection, kInterfaceLibraryKey,
                                                     L"", kInterfaceLibraryChars + 1);
    return WriteTerminated(context.printer, name, PrinterDataName::kInterfaceLibrary);
}

bool WriteHelpFileName(PrinterContext& context) {
    const std::wstring help = ReadSpoolerHelpFile(GetDriverName(context), context);
    return !help.empty() && WriteTerminated(context.printer, help, PrinterDataName::kHelpFile);
}

bool ReadHelpFileName(wchar_t* buffer, DWORD sizeBytes, PrinterHandle printer) {
    return ReadTextValue(printer, buffer, sizeBytes / sizeof(wchar_t), PrinterDataName::kHelpFile);
}

bool ReadContextHelpFileName(const PrinterContext& context, wchar_t* buffer, DWORD sizeBytes) {
    return ReadHelpFileName(buffer, sizeBytes, context.printer);
}

bool WriteLogFileName(bool writeName, PrinterContext& context) {
    EnsurePrintLogSettings();
    if (!writeName)
        return true;
    const std::wstring driver = ReadSpoolerDriverValue(GetDriverName(context), context);
    return !driver.empty() &&
           WriteTerminated(context.printer, LogFileNameOf(driver), PrinterDataName::kLogFile);
}

bool WritePrinterNameValue(PrinterHandle printer) {
    const auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    return info && info->pPrinterName != nullptr &&
           WriteTerminated(printer, info->pPrinterName, PrinterDataName::kPrinterName);
}

bool WriteDriverNameValue(PrinterHandle printer) {
    const auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    return info && info->pDriverName != nullptr &&
           WriteTerminated(printer, info->pDriverName, PrinterDataName::kDriverName);
}

bool ReadPrinterNameValue(PrinterHandle printer, std::span<wchar_t> buffer, PrinterContext* context) {
    if (!buffer.empty())
        return ReadTextValue(printer, buffer.data(), std::min(buffer.size(), kPrinterNameChars),
                             PrinterDataName::kPrinterName);
    if (context == nullptr)
        return false;
    std::vector<wchar_t> name(kPrinterNameChars);
    if (!ReadTextValue(printer, name.data(), name.size(), PrinterDataName::kPrinterName))
        return false;
    context->work.printerName = name.data();
    return true;
}

bool SetPrinterPermission(PrinterHandle printer, std::span<const std::byte> data) {
    return SetPrinterDataValue(printer, data, REG_DWORD, PrinterDataName::kPermission);
}

}  // namespace kelm
