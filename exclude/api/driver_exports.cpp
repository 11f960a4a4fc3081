// The KELMDrv exports: interface levels, driver contexts, device modes, statuses and
// capabilities.
#include <windows.h>

#include "kelmapi.h"

extern "C" {

LONG WINAPI KELMDrvCheckAPIVer(LPCSTR) { return 0; }
LONG WINAPI KELMDrvInit(LONG, const KELM_INIT_INFO*) { return 0; }
HKELMDRV WINAPI KELMDrvEnable(LPCSTR) { return nullptr; }
LONG WINAPI KELMDrvDisable(HKELMDRV) { return 1; }
LONG WINAPI KELMDrvGetDevmode(HKELMDRV, LONG, DEVMODEW*) { return KELM_FAILED; }
LONG WINAPI KELMDrvGetDevmodeEx(HKELMDRV, LONG, DEVMODEW*, const DEVMODEW*, void*) { return KELM_FAILED; }
LONG WINAPI KELMDrvGetLastError(HKELMDRV) { return KELM_FAILED; }
LONG WINAPI KELMDrvSetStatus(HKELMDRV, DWORD, void*, BYTE*, LONG) { return KELM_FAILED; }
LONG WINAPI KELMDrvGetStatus(HKELMDRV, DWORD, void*, LONG) { return KELM_FAILED; }
INT_PTR WINAPI KELMDrvGetCaps(HKELMDRV, DWORD, void*) { return KELM_FAILED; }
LONG WINAPI KELMDrvSaveQualityData(HKELMDRV) { return 0; }
LONG WINAPI KELMDrvRestoreQualityData(HKELMDRV) { return 0; }

}  // extern "C"
