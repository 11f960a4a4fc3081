/*
 * Keeps the record of bidirectional results in one of two stores: the printer's own data, or a
 * per-user section, named after the printer, in an ini of the work folder. RecordBidiResults
 * writes the printer data first and falls back to the section when that data cannot be updated,
 * except for a client connection, which has no section. LoadDeviceSettingsAndBidi reads the same
 * stores back and may move a user record into the printer data. The ex-flag follows the same split
 * and holds back the copying of default trays into the input-tray items.
 */
#include "settings/bidi/bidi_state.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/settings_files/settings_files.h"
#include "settings/takein/environment_setters.h"

namespace kelm {
namespace {

constexpr wchar_t kBidiStateIni[] = L"TK00C171.ini";
constexpr std::uint32_t kValidResultsBit = 0x1;
// Read as the default of "BidiFlag", it tells that the key is missing.
constexpr INT kAbsentFlag = 7;

constexpr wchar_t kKeyOn[] = L"1";
constexpr int kPrinterConfigArea = 2;

bool IsClientConnection(PrinterContext& context) {
    return GetServerClientMode(context) == Value::KDMSERVERCLIENT_CLIENT;
}

// A value that cannot be read counts as off. Only the lowest bit of the first byte is tested, so a
// first byte of 3 is on and 2 is off.
bool ReadPrinterFlagBit(PrinterHandle printer, const wchar_t* name) {
    std::array<std::byte, sizeof(std::uint32_t)> flag{};
    if (!GetPrinterDataValue(printer, flag, name))
        return false;
    return (std::to_integer<std::uint32_t>(flag[0]) & kValidResultsBit) != 0;
}

// Stores four bytes, 01 00 00 00. The result of the write is not passed on; RecordBidiResults
// learns whether the store is writable from CanUpdatePrinterData.
void WritePrinterFlag(PrinterHandle printer, const wchar_t* name) {
    const std::array<std::byte, sizeof(std::uint32_t)> flag{std::byte{kValidResultsBit}};
    SetPrinterDataBinary(printer, flag, name);
}

// The per-user key holds a record of its own (the printer is no connection).
bool UsesUserKey(PrinterContext& context, const wchar_t* key);

// The default comes back both when the work-folder path cannot be built and when the key is
// missing, so callers choose it to suit their question.
UINT ReadUserBidiKey(PrinterContext& context, const wchar_t* key, INT defaultValue) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    if (path.empty())
        return static_cast<UINT>(defaultValue);
    return ReadIniInt(GetPrinterName(context), key, defaultValue, path);
}

bool UsesUserKey(PrinterContext& context, const wchar_t* key) {
    return !IsClientConnection(context) &&
           ReadUserBidiKey(context, key, kAbsentFlag) != static_cast<UINT>(kAbsentFlag);
}

bool WriteUserBidiKey(PrinterContext& context, const wchar_t* key, const wchar_t* value) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    return !path.empty() && WriteIniString(GetPrinterName(context), key, value, path);
}

// The ex-flag as its store holds it, without the test of the caller's right to change it.
bool IsStoredBidiExFlagOn(PrinterContext& context) {
    // A connection always reads the printer data. For others the user key wins as soon as it
    // exists, even when it holds 0.
    return UsesUserKey(context, PrinterDataName::kBidiExFlag)
               ? ReadUserBidiKey(context, PrinterDataName::kBidiExFlag, 0) != 0
               : ReadPrinterFlagBit(context.printer, PrinterDataName::kBidiExFlag);
}

}  // namespace

bool IsPrinterBidiFlagOn(PrinterHandle printer) {
    return ReadPrinterFlagBit(printer, PrinterDataName::kBidiFlag);
}

// Tests the right to write by storing the very value just read, which leaves the flag unchanged.
// The flag must already exist: if it cannot be read, the answer is false whatever the caller's
// rights are.
bool CanUpdatePrinterData(PrinterHandle printer) {
    std::array<std::byte, sizeof(std::uint32_t)> flag{};
    return GetPrinterDataValue(printer, flag, PrinterDataName::kBidiFlag) &&
           SetPrinterDataBinary(printer, flag, PrinterDataName::kBidiFlag);
}

std::optional<std::uint8_t> ReadPrinterBidiFunctions(PrinterHandle printer) {
    std::array<std::byte, sizeof(std::uint32_t)> functions{};
    if (!GetPrinterDataValue(printer, functions, PrinterDataName::kBidiFunc))
        return std::nullopt;
    // Only the first of the four bytes is used, which matches the single byte that
    // RecordBidiResults stores.
    return std::to_integer<std::uint8_t>(functions[0]);
}

// Asks whether the key exists, not whether it is on: a stored 0 still makes a record.
bool HasUserBidiFlag(PrinterContext& context) {
    return ReadUserBidiKey(context, PrinterDataName::kBidiFlag, kAbsentFlag) !=
           static_cast<UINT>(kAbsentFlag);
}

bool IsUserBidiFlagOn(PrinterContext& context) {
    return ReadUserBidiKey(context, PrinterDataName::kBidiFlag, 0) != 0;
}

bool LoadUserBidiResults(PrinterContext& context) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    if (path.empty())
        return false;
    // The load's own answer also tells whether every item had a value; what matters here is
    // whether the file was read and accepted.
    LoadSettingsFile(context, path, {.flags = SettingsFileFlag::PrinterConfig});
    if (GetSettingsFileResult(context) != SettingsFileResult::Done)
        return false;
    // The function bits have a key of their own and are taken only after the file was accepted. A
    // missing key gives 0, and a larger number is cut to its low byte, so 300 becomes 44.
    SetBidiFunctions(context,
                     static_cast<std::uint8_t>(ReadUserBidiKey(context, PrinterDataName::kBidiFunc, 0)));
    return true;
}

bool SaveUserBidiResults(PrinterContext& context) {
    const std::wstring path = MakeMachineWorkFilePath(kBidiStateIni, context);
    // The items are saved before the keys, so a failed save does not switch on the flag that makes
    // LoadDeviceSettingsAndBidi read this record.
    if (path.empty() || !SaveSettingsFile(context, path, {.flags = SettingsFileFlag::PrinterConfig}))
        return false;
    const std::wstring functions = std::to_wstring(GetBidiFunctions(context));
    WriteUserBidiKey(context, PrinterDataName::kBidiFlag, kKeyOn);
    WriteUserBidiKey(context, PrinterDataName::kBidiFunc, functions.c_str());
    WriteUserBidiKey(context, PrinterDataName::kBidiExFlag, kKeyOn);
    return true;
}

// In the Windows profile functions a null key stands for the whole section, so the items, the
// flags and the function bits go together.
void ClearUserBidiSection(PrinterContext& context) { WriteUserBidiKey(context, nullptr, nullptr); }

// Also true for a caller who cannot update the printer data, which makes ApplyBidiTrayResults
// leave that caller's trays alone. IsStoredBidiExFlagOn gives the bare flag.
bool GetBidiExFlag(PrinterContext& context) {
    return IsStoredBidiExFlagOn(context) || !CanUpdatePrinterData(context.printer);
}

// Writes to the store that IsStoredBidiExFlagOn reads, so the flag is seen at the next reading. It
// does not start a user record where there is none.
void SetBidiExFlag(PrinterContext& context) {
    if (UsesUserKey(context, PrinterDataName::kBidiExFlag))
        WriteUserBidiKey(context, PrinterDataName::kBidiExFlag, kKeyOn);
    else
        WritePrinterFlag(context.printer, PrinterDataName::kBidiExFlag);
}

void ApplyBidiTrayResults(PrinterContext& context) {
    if (GetBidiExFlag(context))
        return;
    struct TrayCopy {
        ItemId from;
        ItemId to;
    };
    // The cover default feeds both the front and the back cover tray.
    static constexpr TrayCopy kFlaggedCopies[] = {
        {Item::kdmCoverDefTray, Item::kdmCoverInputTray},
        {Item::kdmCoverDefTray, Item::kdmBackCoverInputTray},
        {Item::kdmMPDefTray, Item::kdmMPInputTray},
        {Item::kdmReverseCoverDefTray, Item::kdmReverseCoverInputTray},
    };
    for (const TrayCopy& copy : kFlaggedCopies) {
        // The stored flag is read anew before each copy, so one that is set in the meantime stops
        // the remaining copies. The chapter tray below does not depend on this test.
        if (!IsStoredBidiExFlagOn(context))
            SetItemValue(context, copy.to, GetItemValue(context, copy.from));
    }
    const std::uint32_t chapterTray = GetItemValue(context, Item::kdmChapterDefTray1);
    SetItemValue(context, Item::wdmChapterTray, chapterTray);
    const wchar_t* key = GetItemKeyName(context, Item::wdmChapterTray);
    const std::wstring& iniPath = GetSettingsIniPath(context);
    if (key != nullptr && !iniPath.empty()) {
        // The number is written as signed text, so 0xFFFFFFFF appears in the ini as -1.
        const std::wstring text = std::to_wstring(static_cast<std::int32_t>(chapterTray));
        WriteIniString(GetPrinterName(context), key, text.c_str(), iniPath);
    }
}

bool LoadDeviceSettingsAndBidi(PrinterContext& context) {
    LoadDeviceSettings(context.printer, DeviceSettingsKind::All, context);
    // The user's results are loaded after the device settings, so that they replace the
    // printer-configuration values just read. The tests run from left to right, and a connection
    // never reaches the user record. The function returns true in every case.
    if (IsClientConnection(context) || !IsUserBidiFlagOn(context) || !LoadUserBidiResults(context))
        return true;
    // Moves the record: the items just loaded from the user's file are saved to the printer data,
    // and only then is the section they came from removed.
    if (GetLibraryTraits().bidiLoadMovesUserResults && CanUpdatePrinterData(context.printer)) {
        SaveDeviceSettingsArea(context.printer, context, kPrinterConfigArea,
                               SaveFlag::WriteUnchanged | SaveFlag::PrinterConfigFileItems);
        ClearUserBidiSection(context);
    }
    return true;
}

void RecordBidiResults(PrinterContext& context) {
    // This write must come before CanUpdatePrinterData below, which needs an existing flag to read
    // and write back.
    WritePrinterFlag(context.printer, PrinterDataName::kBidiFlag);
    const std::array<std::byte, 1> functions{std::byte{GetBidiFunctions(context)}};
    SetPrinterDataBinary(context.printer, functions, PrinterDataName::kBidiFunc);
    SetBidirectionalOn(context);
    // Leaves one valid store: if the printer data can be updated, an older user record is dropped
    // so that it cannot override the new results at the next load. Otherwise the results go to the
    // user record, but not for a connection, which would never read it.
    if (CanUpdatePrinterData(context.printer))
        ClearUserBidiSection(context);
    else if (!IsClientConnection(context))
        SaveUserBidiResults(context);
}

}  // namespace kelm
