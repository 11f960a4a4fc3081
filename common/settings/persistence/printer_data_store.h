// The printer-level settings items outside the DEVMODE, and the driver's other values in the
// printer's data key.
//
// Where an item lives follows from its row: printer-configuration items (area 2) of store kind 1
// are printer data under their value name (printer_data_values.h); items of store kind 2 are keys
// of the per-printer settings ini, in the row's section or the printer's; document and work-store
// items of store kind 1 are not stored here (the DEVMODE carries the one, the other is rebuilt).
//
// The job-type bits kdmActionSecurity ... kdmAction15 are one 16-bit field, stored whole as the
// key "kdmAction" of the printer's section, in decimal. Files without that key hold the older
// single keys of the bits, which a load reads once and then replaces by "kdmAction".
//
// A value that is missing or cannot be read leaves its item as it was; a value shorter than the
// item is read zero-filled, and a longer one is refused.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Which areas LoadDeviceSettings loads.
namespace DeviceSettingsKind {
enum : int {
    All = -1,      // every area, then the font tables
    Document = 1,  // the work store, then the document area
    Printer = 2,   // the printer configuration, then the font tables
};
}

// Area arguments take the areas' numbers, or this for all of them.
inline constexpr int kAllAreas = -1;

// Modes of an area load or save.
namespace StoreMode {
enum : int {
    Plain = 0,
    // The page extensions choose items that this context then keeps in the settings ini under their
    // key names, for the rest of its life (the designated-page items of the user interface).
    ExtensionItems = 2,
};
}

// Flags of SaveDeviceSettingsArea. Without WriteUnchanged, the rest of the flags equal to
// StoreMode::ExtensionItems selects that mode.
namespace SaveFlag {
enum : std::uint32_t {
    PrinterConfigFileItems = 0x1,  // only the items of the printer-configuration files
    CustomFunctions = 0x4,         // only wdmCustomFunc0 ... wdmCustomFunc31
    WriteUnchanged = 0x80000000,   // also the values that equal the saved copy
};
}

// Page-extension events of the stores.
namespace StoreEvent {
enum : std::uint32_t {
    SavingItem = 4,   // ItemStoreQuery, before a save in StoreMode::ExtensionItems
    LoadingItem = 5,  // ItemStoreQuery, before a load in StoreMode::ExtensionItems
    AreaLoaded = 18,  // AreaStoreNotice {area, mode}
    AreaSaved = 23,   // AreaStoreNotice {area, flags without WriteUnchanged}
};
}

// An extension sets `skip` to 1 to keep the item out of the load or save.
struct ItemStoreQuery {
    std::uint32_t mode;
    const ItemRow* row;
    std::uint32_t skip;
};

struct AreaStoreNotice {
    std::uint32_t area;  // the area's number, 0xffffffff for all
    std::uint32_t modeOrFlags;
};

// Loads the areas of `kind` (DeviceSettingsKind); any other kind loads nothing. Always true.
bool LoadDeviceSettings(PrinterHandle printer, int kind, PrinterContext& context);

// Loads every stored item of the area (1, 2, 3 or kAllAreas) from printer data or the settings
// ini, under the driver mutex. Document and work-store items, and the ini items of the printer
// configuration, are read only by a context of a kind other than 1 that was opened for neither
// document properties without a sheet, capability queries nor rendering. Always true.
bool LoadDeviceSettingsArea(PrinterHandle printer, PrinterContext& context, int area, int mode);

// Saves the work store, then the document area (the document sheet's Apply). False when a value
// could not be written; the others are written all the same.
bool SaveDocumentAreaSettings(PrinterHandle printer, PrinterContext& context);

// Saves the printer configuration, then each font table that differs from the saved copy (the
// device sheet's Apply). False when a value could not be written.
bool SaveDeviceAreaSettings(PrinterHandle printer, PrinterContext& context);

// Saves the printer configuration, then the font tables built from the model description
// (printer set-up). False when a value could not be written.
bool SaveInitialDeviceSettings(PrinterHandle printer, PrinterContext& context);

// Saves the stored items of the area (or kAllAreas) under the driver mutex: every one with
// WriteUnchanged, else, in the printer configuration of a kind-0 context, only those that differ
// from the saved copy. The font-table items are never saved here, and on a printer connection the
// user-code use and code only while kdmServerLogCode is set. A plain save of the work store is
// followed by one in StoreMode::ExtensionItems. False when a value could not be written; the
// remaining ones are still written.
bool SaveDeviceSettingsArea(PrinterHandle printer, PrinterContext& context, int area, std::uint32_t flags);

// Writes one item to its store: `iniPath`, or the context's settings ini when null, for the ini
// items. True for an item that has no store here.
bool StoreSettingItem(PrinterHandle printer, PrinterContext& context, const ItemRow* row,
                      const wchar_t* iniPath = nullptr);

// The item's printer-data value into the current settings. True without effect for a row without
// a value name; false, with the item unchanged, when the value cannot be read or is longer than
// the item.
bool ReadItemFromPrinterData(PrinterHandle printer, PrinterContext& context, const ItemRow* row);

// The item's value into printer data. True without effect for a row without a value name; false
// when the context holds no value for it or the write fails.
bool WriteItemToPrinterData(PrinterHandle printer, const PrinterContext& context, const ItemRow* row);

// The same under the item's key name (such as "kdmTray1Paper"); false for a row without one.
bool ReadItemFromPrinterDataByKey(PrinterHandle printer, PrinterContext& context, const ItemRow* row);
bool WriteItemToPrinterDataByKey(PrinterHandle printer, const PrinterContext& context, const ItemRow* row);

// Printer set-up and upgrade: the companion output library's and the settings ini's names from
// the model record, then the rendering library's and the interface library's file names. True
// when every value was written; a rendering-library name that the spooler cannot give is passed
// over.
bool WriteDriverNamesToPrinterData(PrinterHandle printer, PrinterContext& context);

// The spooler's "Driver" value of the context's driver as "DriverGRFileName": the result of the
// write, empty when the spooler cannot give the name.
std::optional<bool> WriteDriverGRFileName(PrinterContext& context);

// [DriversFileName] DriverEDFileName of the install list (at most 25 characters, empty when
// missing) as "DriverEDFileName". The result of the write; false, writing nothing, when the install
// list's folder is not known or the list is there but cannot be read.
bool WriteDriverEDFileName(PrinterContext& context);

// The spooler's "Help File" value of the context's driver as "HelpFileName". False when the
// spooler cannot give it or the write fails.
bool WriteHelpFileName(PrinterContext& context);

// "HelpFileName" into `buffer` of `sizeBytes` bytes, zero-filled and always terminated. False for
// a null buffer, a size below one character, or a value that cannot be read or does not fit.
bool ReadHelpFileName(wchar_t* buffer, DWORD sizeBytes, PrinterHandle printer);
bool ReadContextHelpFileName(const PrinterContext& context, wchar_t* buffer, DWORD sizeBytes);

// Creates the missing print-log registry values, then, with `writeName`, stores the spooler's
// "Driver" value with "log" in place of its extension as "LogFileName". False when that value
// cannot be had or the write fails.
bool WriteLogFileName(bool writeName, PrinterContext& context);

// The printer's name, and its driver's name, of PRINTER_INFO_2 as "PrinterName" and "DriverName".
bool WritePrinterNameValue(PrinterHandle printer);
bool WriteDriverNameValue(PrinterHandle printer);

// "PrinterName" (at most 261 characters) into `buffer`, terminated, or, for an empty buffer, into
// the context's cached printer name. False when it cannot be read, or there is nowhere to put it.
bool ReadPrinterNameValue(PrinterHandle printer, std::span<wchar_t> buffer, PrinterContext* context);

// The caller's permission word as the REG_DWORD "Permission".
bool SetPrinterPermission(PrinterHandle printer, std::span<const std::byte> data);

// GetPrinterDataW of the named value into `buffer`, zero-filled behind a shorter value. False,
// with the buffer unchanged, for an empty buffer, a null name, or a value that cannot be read or
// is longer than the buffer.
bool GetPrinterDataValue(PrinterHandle printer, std::span<std::byte> buffer, const wchar_t* name);

// SetPrinterDataW of the named value as REG_BINARY, as REG_SZ (`text` holds exactly the characters
// to store, with or without a terminator) or with the given type. False for empty data, a null
// name, or a failed write.
bool SetPrinterDataBinary(PrinterHandle printer, std::span<const std::byte> data, const wchar_t* name);
bool SetPrinterDataText(PrinterHandle printer, std::span<const wchar_t> text, const wchar_t* name);
bool SetPrinterDataValue(PrinterHandle printer, std::span<const std::byte> data, DWORD type,
                         const wchar_t* name);

}  // namespace kelm
