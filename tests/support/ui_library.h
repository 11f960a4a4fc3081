// The user-interface library of this build's package, loaded into the test program so that its
// exports can be called as the spooler and applications call them, with the types of those
// exports and the records they take.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui2k/driver_interface.h"

namespace kelm::test {

using DrvDocumentPropertiesFunction = LONG WINAPI(HWND, HANDLE, wchar_t*, DEVMODEW*, DEVMODEW*, DWORD);
using DrvAdvancedDocumentPropertiesFunction = LONG WINAPI(HWND, HANDLE, wchar_t*, DEVMODEW*, DEVMODEW*);
// The first argument is the PROPSHEETUI_INFO of a sheet call; null for the properties without one,
// whose DocumentPropertyHeader comes as the second.
using DrvDocumentPropertySheetsFunction = LONG WINAPI(void*, LPARAM);
using DrvDeviceCapabilitiesFunction = DWORD WINAPI(HANDLE, wchar_t*, WORD, void*, DEVMODEW*);
using DevQueryPrintExFunction = BOOL WINAPI(ui::DevQueryPrintInfo*);
using DrvConvertDevModeFunction = BOOL WINAPI(wchar_t*, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
using DrvDocumentEventFunction = int WINAPI(HANDLE, HDC, int, ULONG, void*, ULONG, void*);
using DrvPrinterEventFunction = BOOL WINAPI(wchar_t*, int, DWORD, LPARAM);
using DrvUpgradePrinterFunction = BOOL WINAPI(DWORD, BYTE*);

// The package's TK2EE130.dll, loaded once per process; null when it cannot be loaded.
HMODULE UiLibrary();

// An export of the library as a function of the given type; null when it is missing.
template <class Function>
Function* UiExport(const char* name) {
    HMODULE library = UiLibrary();
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A DEVMODE buffer followed by a guard area of known bytes: what a call writes past the DEVMODE
// it was given shows there.
class GuardedDevmode {
public:
    static constexpr std::size_t kGuardSize = 64;
    static constexpr std::uint8_t kGuardByte = 0xa5;

    explicit GuardedDevmode(std::size_t size);

    DEVMODEW* get() { return reinterpret_cast<DEVMODEW*>(bytes_.data()); }
    const DEVMODEW* get() const { return reinterpret_cast<const DEVMODEW*>(bytes_.data()); }
    std::uint8_t* bytes() { return bytes_.data(); }
    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::size_t size() const { return size_; }

    // True while every byte behind the DEVMODE still holds kGuardByte.
    bool guardIntact() const;

private:
    std::size_t size_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace kelm::test
