// The KELMDrv exports: interface levels, driver contexts, device modes, statuses and
// capabilities. Each export has one guard that turns running out of memory into its failure
// value.
#include <windows.h>

#include "api/api_context.h"
#include "api/driver_contexts.h"
#include "capabilities/capability_dispatch.h"
#include "kelmapi.h"
#include "platform/entry_guard.h"
#include "status/status_dispatch.h"

using kelm::FromHandle;
using kelm::Guarded;

extern "C" {

// Running out of memory gives 0, the same answer as an empty name or a grant of level 0.
LONG WINAPI KELMDrvCheckAPIVer(LPCSTR printerName) {
    return Guarded<LONG>(0, [&] { return kelm::CheckApiLevel(printerName); });
}

LONG WINAPI KELMDrvInit(LONG flag, const KELM_INIT_INFO* info) {
    return Guarded<LONG>(0, [&] { return kelm::InitApiLevel(flag, info); });
}

// The handle owns the context until KELMDrvDisable. Null covers a failed open as well as lack of
// memory, and leaves no context to ask for an error.
HKELMDRV WINAPI KELMDrvEnable(LPCSTR printerName) {
    return Guarded<HKELMDRV>(nullptr, [&] { return kelm::ToHandle(kelm::EnableDriverContext(printerName)); });
}

// Answers 1 in each case, for a null handle too, so the result tells the caller nothing about the
// close.
LONG WINAPI KELMDrvDisable(HKELMDRV context) {
    Guarded([&] { kelm::DisableDriverContext(FromHandle(context)); });
    return 1;
}

// The signed flags are reinterpreted as bits: -1 has the defaults bit set and is served as a
// request for the defaults.
LONG WINAPI KELMDrvGetDevmode(HKELMDRV context, LONG flags, DEVMODEW* devmode) {
    return Guarded<LONG>(KELM_FAILED, [&] {
        return kelm::GetApiDevmode(FromHandle(context), static_cast<DWORD>(flags), devmode);
    });
}

// The last argument is ignored, so callers may pass anything there.
LONG WINAPI KELMDrvGetDevmodeEx(HKELMDRV context, LONG flags, DEVMODEW* devmode, const DEVMODEW* input,
                                void* /*reserved*/) {
    return Guarded<LONG>(KELM_FAILED, [&] {
        return kelm::GetApiDevmodeEx(FromHandle(context), static_cast<DWORD>(flags), devmode, input);
    });
}

// The guards have no access to the context, so a call that failed for lack of memory records no
// code of its own, and an earlier one may still be reported here.
LONG WINAPI KELMDrvGetLastError(HKELMDRV context) {
    return Guarded<LONG>(KELM_FAILED, [&] {
        kelm::ApiContext* api = FromHandle(context);
        return api != nullptr ? kelm::GetApiError(*api) : KELM_FAILED;
    });
}

LONG WINAPI KELMDrvSetStatus(HKELMDRV context, DWORD id, void* record, BYTE* changed, LONG mode) {
    return Guarded<LONG>(KELM_FAILED, [&] {
        return kelm::SetStatus(FromHandle(context), id, record, changed, static_cast<DWORD>(mode));
    });
}

LONG WINAPI KELMDrvGetStatus(HKELMDRV context, DWORD id, void* record, LONG version) {
    return Guarded<LONG>(KELM_FAILED, [&] {
        return kelm::GetStatus(FromHandle(context), id, record, static_cast<DWORD>(version));
    });
}

INT_PTR WINAPI KELMDrvGetCaps(HKELMDRV context, DWORD id, void* buffer) {
    // A caller tests the aggregate record for null before it reads it, so that is its failure.
    const INT_PTR failure = id == KELM_CAPS_ALL ? 0 : KELM_FAILED;
    return Guarded<INT_PTR>(failure, [&] { return kelm::GetCapabilities(FromHandle(context), id, buffer); });
}

// Failure is 0 here and in the restore below, not the -1 of the status and DEVMODE calls.
LONG WINAPI KELMDrvSaveQualityData(HKELMDRV context) {
    return Guarded<LONG>(0, [&] { return kelm::SaveQualityData(FromHandle(context)); });
}

LONG WINAPI KELMDrvRestoreQualityData(HKELMDRV context) {
    return Guarded<LONG>(0, [&] { return kelm::RestoreQualityData(FromHandle(context)); });
}

}  // extern "C"
