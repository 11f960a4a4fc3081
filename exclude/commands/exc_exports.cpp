// The Exc exports: command blocks on a printer name or an exclusive handle.
#include <windows.h>

#include "kelmapi.h"

extern "C" {

LONG WINAPI ExcGetIniFileName(LPCSTR, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetDriverDevmode(LPCSTR, LONG, LONG, DEVMODEA*, LONG*) { return KELM_EXC_FAILED; }
HKELMEXC WINAPI ExcGetExclusive(LPCSTR) { return nullptr; }
void WINAPI ExcFreeExclusive(HKELMEXC) {}
LONG WINAPI ExcGetPrinterOption(HKELMEXC, LPCSTR, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetPrinterValue(HKELMEXC, LPCSTR, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetWaterMarkList(HKELMEXC, LONG, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcSetCommandBase(HKELMEXC, LPCSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetCommandBase(HKELMEXC, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcUpdateCommand(HKELMEXC, LPCSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetCommandChange(HKELMEXC, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }
LONG WINAPI ExcGetCommandValue(HKELMEXC, LPCSTR, LONG, LONG, LPSTR, LONG*) { return KELM_EXC_FAILED; }

}  // extern "C"
