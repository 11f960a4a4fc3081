#include "settings/user_code/user_code.h"

#include <array>
#include <cstddef>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm {
namespace {

constexpr wchar_t kMachineSection[] = L"TOVEK UserCode";
constexpr wchar_t kLastCodeKey[] = L"MRUUserCode";
constexpr wchar_t kOff[] = L"0";
constexpr wchar_t kOn[] = L"1";
constexpr std::size_t kIniCodeChars = 261;  // the longest code read from the ini, with its terminator

constexpr wchar_t kServerUseValue[] = L"ServerUse";
constexpr wchar_t kUseValue[] = L"UserCodeUse";
constexpr wchar_t kCodeValue[] = L"UserCode";
constexpr std::size_t kCodeBytes = 9;  // eight digits and the terminator

std::wstring UserCodeIniPath(const PrinterContext& context) {
    return MakeMachineWorkFilePath(kUserCodeIniName, context);
}

std::wstring ItemText(const PrinterContext& context, ItemId id) {
    std::array<wchar_t, kIniCodeChars> buffer{};
    GetRowString(context, FindItemRow(context, id), buffer);
    return buffer.data();
}

void SetItemText(PrinterContext& context, ItemId id, std::wstring_view text) {
    SetRowString(context, FindItemRow(context, id), text);
}

void SetFixedFlag(PrinterContext& context, bool fixed) {
    SetUserCodeFixedFlag(context, fixed ? Value::KDMUSERCODEFIX_ON : Value::KDMUSERCODEFIX_OFF);
}

// The 9 bytes of a printer-data text up to their first terminator; a value without one is cut
// to the 8 bytes that an item holds.
std::wstring PrinterDataCode(PrinterHandle printer) {
    std::array<std::byte, kCodeBytes> bytes{};
    if (!GetPrinterDataValue(printer, bytes, kCodeValue))
        return {};
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), kCodeBytes - 1);
    return AnsiToWide(text.substr(0, text.find('\0')));
}

}  // namespace

bool WriteUserCodeIni(std::wstring_view printerName, UserCodeIniForm form, PrinterContext& context) {
    const std::wstring path = UserCodeIniPath(context);
    if (form == UserCodeIniForm::Release) {
        WriteIniString(printerName, kUserCodeUseKey, kOff, path);
        WriteIniString(printerName, kUserCodeFixedKey, kOff, path);
        return true;
    }
    if (form == UserCodeIniForm::Reset) {
        WriteIniString(printerName, kUserCodeUseKey, kOff, path);
        WriteIniString(printerName, kUserCodeFixedKey, kOff, path);
        WriteIniString(printerName, kUserCodeStringKey, L"", path);
    }
    const std::wstring code = ItemText(context, Item::kdmLogCode);
    if (GetItemValue(context, Item::kdmLogCodeUse) == 0 || code.empty())
        return false;
    WriteIniString(printerName, kUserCodeUseKey, kOn, path);
    WriteIniString(printerName, kUserCodeFixedKey, kOn, path);
    WriteIniString(printerName, kUserCodeStringKey, code.c_str(), path);
    if (form == UserCodeIniForm::Current)
        WriteIniString(kMachineSection, kLastCodeKey, code.c_str(), path);
    return true;
}

bool LoadUserCodeFromIni(PrinterContext& context) {
    const std::wstring path = UserCodeIniPath(context);
    const std::wstring& section = GetPrinterName(context);
    bool inUse = false;
    std::wstring code;
    if (!FileExists(path.c_str())) {
        WriteIniString(section, kUserCodeUseKey, kOff, path);
        WriteIniString(section, kUserCodeStringKey, L"", path);
        WriteIniString(kMachineSection, kLastCodeKey, L"", path);
    } else if (!ReadIniString(section, kUserCodeUseKey, L"", kIniCodeChars, path).empty()) {
        inUse = ReadIniInt(section, kUserCodeUseKey, 0, path) != 0;
        code = ReadIniString(section, kUserCodeStringKey, L"", kIniCodeChars, path);
    } else {
        code = ReadIniString(kMachineSection, kLastCodeKey, L"", kIniCodeChars, path);
        WriteIniString(section, kUserCodeUseKey, kOff, path);
        WriteIniString(section, kUserCodeStringKey, code.c_str(), path);
    }
    const bool fixed = ReadIniInt(section, kUserCodeFixedKey, 0, path) != 0;
    SetItemValue(context, Item::kdmLogCodeUse, inUse ? 1 : 0);
    SetItemText(context, Item::kdmLogCode, code);
    SetItemText(context, Item::kdmDllLogCode, code);
    SetFixedFlag(context, fixed);
    return true;
}

bool LoadUserCodeForJobControl(PrinterContext& context) {
    if (IsClientPrinter(context))
        return false;
    std::array<std::byte, 1> serverUse{};
    GetPrinterDataValue(context.printer, serverUse, kServerUseValue);
    if (serverUse[0] == std::byte{0})
        return LoadUserCodeFromIni(context);
    std::array<std::byte, 1> inUse{};
    GetPrinterDataValue(context.printer, inUse, kUseValue);
    SetItemValue(context, Item::kdmLogCodeUse, std::to_integer<std::uint32_t>(inUse[0]));
    SetItemText(context, Item::kdmLogCode, PrinterDataCode(context.printer));
    return true;
}

bool ReconcileUserCodeState(PrinterContext&) { return true; }

bool LoadUserCodeState(PrinterContext&) { return true; }

void QueryUserCodeProvider(PrinterContext&) {}

void SaveUserCodeToIni(PrinterContext&) {}

}  // namespace kelm
