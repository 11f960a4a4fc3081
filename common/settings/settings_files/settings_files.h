// Settings files: one section of an ini text moved to or from the settings items of a context,
// item by item, filtered by a flag word. A saved section carries a version header that a whole
// load checks; an older file of the same major version is converted step by step before its
// values are taken. A save rebuilds the section in memory and rewrites the file with the new
// section first.
//
// Files are ANSI text. The section is the printer's name unless the request names another (a
// stamp's or a custom size's section in the settings ini, the driver name of a whole-settings
// file); the flags choose the language-code section or "KELMRsdSection" themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/model.h"
#include "kelm/printer_context.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// The settings-file version key of a section's header, and the key under which an install list,
// KELM.ini or a printer's section of the settings ini names a settings package.
inline constexpr wchar_t kSettingsVersionKey[] = L"KstVersion";
inline constexpr wchar_t kSettingsPackageKey[] = L"DefaultKst";

// The flag word of a load or save. Load and Save say the direction; the wrappers set them.
namespace SettingsFileFlag {
enum : std::uint32_t {
    Load = 0x1,
    Save = 0x2,
    PresetClass = 0x4,                // loads take only preset-class items
    PackageSection = 0x8,             // a load reads the language-code section; package items; no header
    QualityClass = 0x10,              // quality-class items; a refused header shows no message
    StampClass = 0x20,                // stamp-class items; version-only header
    CustomSize = 0x80,                // wdmFreeSizeName-wdmFreeSizeOrient; version-only header
    PrinterConfig = 0x100,            // the printer-configuration items of the whole item table
    SourceCustomSize = 0x200,         // wdmSrcFreeSizeName-wdmSrcFreeSizeOrient; no header
    DeviceText = 0x800,               // section "KELMRsdSection", preset-class items
    WorkStoreOnly = 0x1000,           // only items of the work store
    LanguageSection = 0x2000,         // a load reads the language-code section without a header check;
                                      // a save writes the printer's section
    Quiet = 0x8000,                   // a refused header shows no message
    SaveToLanguageSection = 0x10000,  // SaveSettingsFile only
    // LoadSettingsFile: look for the driver-name section as a whole-settings load does; a save
    // with PresetClass writes only preset-class items.
    DriverSectionOrPresetOnly = 0x20000,
};
}

// True for a whole-settings transfer: no flags but Quiet and the direction.
constexpr bool IsWholeSettingsTransfer(std::uint32_t flags) {
    return (flags & ~(SettingsFileFlag::Quiet | SettingsFileFlag::Load | SettingsFileFlag::Save)) == 0;
}

struct SettingsFileRequest {
    std::uint32_t flags = 0;         // SettingsFileFlag bits, without the direction
    std::wstring_view section = {};  // in place of the printer's name; empty: the printer's name
    // A load's file as the caller read it already (ReadFileImage), so that loads of several
    // sections of one file read it once; null: the load reads the file itself.
    const std::string* fileText = nullptr;
};

// Page-extension events of a transfer.
namespace SettingsFileEvent {
enum : std::uint32_t {
    FilteringItem = 6,  // SettingsFileItemQuery, for every row the walk reaches
    Transferred = 24,   // SettingsFileNotice, after the walk
};
}

// A row sets `skip` to 1 to keep the item out of the transfer.
struct SettingsFileItemQuery {
    const ItemRow* row;
    std::uint32_t skip = 0;
};

// What was transferred: the flags with the direction, the file and the section that stood for the
// printer's name (designated pages are kept there as keys of their own).
struct SettingsFileNotice {
    std::uint32_t flags;
    std::wstring_view path;
    std::wstring_view section;
};

// Moves one section. A path without a drive letter gives false at once. A refused header sets
// the settings-file result to HeaderRefused and gives true, transferring nothing. A load gives
// true only when every selected item had a non-empty value; a save gives the rewrite's result.
// `flags` include the direction.
bool TransferSettingsSection(PrinterContext& context, std::wstring_view path, SettingsFileRequest request);

// A load under the driver mutex, with the repair of a refused quality file and, after a
// whole-settings load, the fix-ups (stored lists brought up to date, environment and DEVMODE
// taken in again). Whole-settings loads read the driver-name section when it holds KstVersion.
bool LoadSettingsFile(PrinterContext& context, std::wstring_view path, SettingsFileRequest request);

// A save under the driver mutex. A whole-settings or plain preset save first completes the
// items with the stored lists they name, so that the file stands alone; the settings are left
// exactly as they were.
bool SaveSettingsFile(PrinterContext& context, std::wstring_view path, SettingsFileRequest request);

// The printer-configuration items (10001-10385 and 1124-1164) read from or written to section
// "KELMPrnSection" of a text file, without header; the font-table items never travel. With
// PackageSection the user-code items are left out, a load reads the language-code section and a
// save goes to TK00C172.txt in the machine work folder (`path` unused). A save writes the file
// once.
bool LoadPrinterConfigText(PrinterContext& context, std::wstring_view path, std::uint32_t flags);
bool SavePrinterConfigText(PrinterContext& context, std::wstring_view path, std::uint32_t flags);

// The header and the printer-configuration items into the language-code section of the default
// package that the install list names under DefaultKst. True also when it names none.
bool SaveDeviceSetupToDefaultPackage(PrinterContext& context);

// The keys and values of the printer-configuration items as SavePrinterConfigText writes them
// (the font-table items as 0; with PackageSection without the user-code items), in order.
std::vector<IniKeyValue> PrinterConfigKeys(const PrinterContext& context, std::uint32_t flags);

// The preset-class items with a full header into section "KELMRsdSection" of TK00C172.txt in the
// machine work folder. Takes no mutex.
bool SaveSettingsToDeviceText(PrinterContext& context, std::uint32_t flags);

// Item filters of the transfers.
bool IsPackageSectionItem(const ItemRow& row);  // not items 1-5 (the DEVMODE header)
bool IsWholeFileLoadItem(const ItemRow& row);   // not 1-5, 599-751, 954-1164 or 10001-10385
bool IsSameMajorVersion(std::uint16_t a, std::uint16_t b);

}  // namespace kelm
