// What the document and device sheets keep for the pages, the apply and the sub-dialogs while a
// sheet is open (owned by the sheet functions).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kelm::ui {

// The property-sheet service's callback, in the form the service hands it over.
using SheetCallback = LONG_PTR(CALLBACK*)(HANDLE sheet, UINT function, LPARAM first, LPARAM second);

enum class SheetKind : std::uint16_t { None = 0, Document = 1, Device = 2 };

struct SheetFields {
    bool mayChange = false;            // device sheets: the caller may change the printer
    DWORD callerMode = 0;              // document sheets and the merge: the caller's fMode
    SheetCallback callback = nullptr;  // the service's function
    HANDLE handle = nullptr;           // the service's handle
    DEVMODEW* callerDevmodeIn = nullptr;
    DEVMODEW* callerDevmodeOut = nullptr;
    bool appliedNow = false;  // Apply committed the settings while the sheet was open
    SheetKind kind = SheetKind::None;
    // Document sheets that took in bidirectional tray results: the whole settings buffer at INIT.
    std::vector<std::uint8_t> bidiRollbackCopy;
};

}  // namespace kelm::ui
