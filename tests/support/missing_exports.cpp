// Stand-ins for exports that Wine's spooler calls without checking for them.
#include "missing_exports.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "import_patch.h"

namespace kelm::test {
namespace {

using GetProcAddressFunction = FARPROC WINAPI(HMODULE, LPCSTR);

const ImportPatch* gGetProcAddressPatch = nullptr;

// DrvDocumentPropertySheets (sheet information, parameter) -> LONG: -1 is a failure.
LONG WINAPI MissingDocumentPropertySheets(void* /*sheetInfo*/, LPARAM /*parameter*/) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
}

// DrvDeviceCapabilities (printer, device name, capability, output, DEVMODE) -> DWORD: GDI_ERROR.
DWORD WINAPI MissingDeviceCapabilities(HANDLE /*printer*/, wchar_t* /*deviceName*/, WORD /*capability*/,
                                       void* /*output*/, DEVMODEW* /*devmode*/) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return GDI_ERROR;
}

bool IsOrdinal(LPCSTR name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

FARPROC WINAPI GetProcAddressOrStandIn(HMODULE module, LPCSTR name) {
    const FARPROC found = gGetProcAddressPatch->original<GetProcAddressFunction>()(module, name);
    if (found != nullptr || IsOrdinal(name)) {
        return found;
    }
    const std::string_view wanted = name;
    if (wanted == "DrvDocumentPropertySheets") {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&MissingDocumentPropertySheets));
    }
    if (wanted == "DrvDeviceCapabilities") {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&MissingDeviceCapabilities));
    }
    return nullptr;
}

}  // namespace

bool GuardMissingDriverExports() {
    static const ImportPatch patch(GetModuleHandleW(L"winspool.drv"), "kernel32.dll", "GetProcAddress",
                                   &GetProcAddressOrStandIn);
    gGetProcAddressPatch = &patch;
    return patch.active();
}

}  // namespace kelm::test
