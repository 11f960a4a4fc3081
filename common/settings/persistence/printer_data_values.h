// The values of a printer's data key that the driver reads and writes. The rendering, user-interface
// and interface libraries read them back in their own processes, so every name, registry type and
// byte layout here is shared by the three libraries.
//
// Numbers are little-endian. Item values hold one settings item: numbers in 1, 2 or 4 bytes by the
// item's type, one-bit items as 4 bytes holding 0 or 1, text items as their whole field.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <span>

#include "kelm/model.h"

namespace kelm {

// Who writes a value.
enum class PrinterDataWriter : std::uint8_t {
    ItemStore,      // the settings items' store
    FontTables,     // the font-table store
    DriverNames,    // the set-up's driver names and the printer's own names
    Setup,          // the printer set-up's bookkeeping
    Bidirectional,  // the bidirectional-communication state
    Outside,        // not written by the driver
};

struct PrinterDataValue {
    const wchar_t* name;  // for a numbered value, the name before the row number (1, 2, ...)
    DWORD registryType;   // REG_NONE: read as bytes whatever its type
    std::uint16_t size;   // bytes; 0 when the length of a text decides
    ItemId item;          // the settings item the value holds; 0 for the others
    bool numbered;
    PrinterDataWriter writer;
};

// Names the driver's own code uses.
namespace PrinterDataName {
inline constexpr wchar_t kOutputLibrary[] = L"SPLUserModePrinterDriver";
inline constexpr wchar_t kSettingsIni[] = L"DriverIniFileName";
inline constexpr wchar_t kRenderingLibrary[] = L"DriverGRFileName";
inline constexpr wchar_t kInterfaceLibrary[] = L"DriverEDFileName";
inline constexpr wchar_t kHelpFile[] = L"HelpFileName";
inline constexpr wchar_t kLogFile[] = L"LogFileName";
inline constexpr wchar_t kPrinterName[] = L"PrinterName";
inline constexpr wchar_t kDriverName[] = L"DriverName";
inline constexpr wchar_t kPermission[] = L"Permission";
inline constexpr wchar_t kAdminChange[] = L"AdminChange";
inline constexpr wchar_t kClientWorkFolder[] = L"_KELMDirectoryClient";
inline constexpr wchar_t kBidiFlag[] = L"BidiFlag";
inline constexpr wchar_t kBidiExFlag[] = L"BidiExFlag";
inline constexpr wchar_t kBidiFunc[] = L"BidiFunc";
inline constexpr wchar_t kUserCode[] = L"UserCode";
inline constexpr wchar_t kBatchInstallDone[] = L"BatchInstallDone";
inline constexpr wchar_t kSpoolDirectory[] = L"SpoolDirectory";  // a provisioned spool folder
// The font tables; a prefix is followed by the row number.
inline constexpr wchar_t kDeviceFontCount[] = L"DeviceFontNum";
inline constexpr wchar_t kDeviceFonts[] = L"DeviceFont";
inline constexpr wchar_t kOptionFontCount[] = L"OptionFontNum";
inline constexpr wchar_t kOptionFonts[] = L"OptionFont";
inline constexpr wchar_t kFontTableCount[] = L"FontTableNum";
inline constexpr wchar_t kLastFontTableCount[] = L"LastFontTableNum";
inline constexpr wchar_t kDefaultFontTableCount[] = L"DefFontTableNum";
inline constexpr wchar_t kFaceNamePrefix[] = L"TTFontTable";
inline constexpr wchar_t kDeviceNamePrefix[] = L"DevFontTable";
inline constexpr wchar_t kDefaultFaceNamePrefix[] = L"TTFontDefTable";
inline constexpr wchar_t kDefaultDeviceNamePrefix[] = L"DevFontDefTable";
}  // namespace PrinterDataName

// Every value of the printer's data key that the driver uses: 91 item values, then the others.
std::span<const PrinterDataValue> GetPrinterDataValues();

// The value that holds the item; null when the item has none.
const PrinterDataValue* FindItemPrinterDataValue(ItemId item);

}  // namespace kelm
