// Records of the printer-driver interface that the spooler passes to the user-interface library
// and that no header of the toolchain declares. Layouts are the interface's own.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kelm::ui {

// What DocumentPropertiesW hands to DrvDocumentPropertySheets, and what the library builds itself
// for the document properties. cbOut is set by the driver to the size of its whole DEVMODE.
struct DocumentPropertyHeader {
    WORD cbSize;
    WORD reserved;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};

// What PrinterProperties and the spooler hand to DrvDevicePropertySheets.
struct DevicePropertyHeader {
    WORD cbSize;
    WORD Flags;  // DevicePropertyFlag bits
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
};

namespace DevicePropertyFlag {
enum : WORD {
    NoPermission = 0x1,  // DPS_NOPERMISSION: the caller may look but not change
};
}

// What the spooler hands to DevQueryPrintEx for a job about to be sent.
struct DevQueryPrintInfo {
    WORD cbSize;
    WORD level;
    HANDLE hPrinter;
    DEVMODEW* pDevMode;
    wchar_t* pszErrorStr;
    DWORD cchErrorStr;
    DWORD cchNeeded;
};

// What the spooler hands to DrvUpgradePrinter at level 1 when the driver is upgraded.
struct DriverUpgradeInfo1 {
    wchar_t* pPrinterName;
    wchar_t* pOldDriverDirectory;
};

// The level of DriverUpgradeInfo1.
inline constexpr DWORD kDriverUpgradeLevel1 = 1;

// Bits of the fMode of the document properties (DM_UPDATE, DM_COPY, DM_PROMPT, DM_MODIFY and
// the three the platform headers lack).
namespace DocumentMode {
enum : DWORD {
    Update = DM_UPDATE,  // 1: the printer's settings take the result
    Copy = DM_COPY,      // 2: the result is written to the output DEVMODE
    Prompt = DM_PROMPT,  // 4: show the document sheets
    Modify = DM_MODIFY,  // 8: merge the input DEVMODE first
    Advanced = 0x10,
    NoPermission = 0x20,
    UserDefault = 0x40,
};
}

// DOCUMENTPROPERTYHEADER's size as the library fills it in.
inline constexpr WORD kDocumentPropertyHeaderSize = sizeof(DocumentPropertyHeader);

}  // namespace kelm::ui
