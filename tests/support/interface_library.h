// The interface library of this build's package, loaded into the test program so that its
// exports can be called as other programs call them, with the types that kelmapi.h declares.
#pragma once

#include <windows.h>

#include "kelmapi.h"

namespace kelm::test {

// The package's TK2EE140.dll, loaded once per process; null when it cannot be loaded.
HMODULE InterfaceLibrary();

// The exports of the library; a member is null when its export is missing.
struct InterfaceExports {
    decltype(&ExcGetIniFileName) getIniFileName = nullptr;
    decltype(&ExcGetDriverDevmode) getDriverDevmode = nullptr;
    decltype(&ExcGetExclusive) getExclusive = nullptr;
    decltype(&ExcFreeExclusive) freeExclusive = nullptr;
    decltype(&ExcGetPrinterOption) getPrinterOption = nullptr;
    decltype(&ExcGetPrinterValue) getPrinterValue = nullptr;
    decltype(&ExcGetWaterMarkList) getWaterMarkList = nullptr;
    decltype(&ExcSetCommandBase) setCommandBase = nullptr;
    decltype(&ExcGetCommandBase) getCommandBase = nullptr;
    decltype(&ExcUpdateCommand) updateCommand = nullptr;
    decltype(&ExcGetCommandChange) getCommandChange = nullptr;
    decltype(&ExcGetCommandValue) getCommandValue = nullptr;
    decltype(&KELMDrvCheckAPIVer) checkApiVer = nullptr;
    decltype(&KELMDrvInit) init = nullptr;
    decltype(&KELMDrvEnable) enable = nullptr;
    decltype(&KELMDrvDisable) disable = nullptr;
    decltype(&KELMDrvGetDevmode) getDevmode = nullptr;
    decltype(&KELMDrvGetDevmodeEx) getDevmodeEx = nullptr;
    decltype(&KELMDrvGetLastError) getLastError = nullptr;
    decltype(&KELMDrvSetStatus) setStatus = nullptr;
    decltype(&KELMDrvGetStatus) getStatus = nullptr;
    decltype(&KELMDrvGetCaps) getCaps = nullptr;
    decltype(&KELMDrvSaveQualityData) saveQualityData = nullptr;
    decltype(&KELMDrvRestoreQualityData) restoreQualityData = nullptr;
};

// The exports of InterfaceLibrary(), looked up once.
const InterfaceExports& Interface();

// A driver context of the library for the length of a scope, opened at `level` (KELMDrvInit
// after KELMDrvEnable); null when the enable failed.
class ScopedDriverContext {
public:
    ScopedDriverContext(const char* printerName, DWORD level);
    ~ScopedDriverContext();
    ScopedDriverContext(const ScopedDriverContext&) = delete;
    ScopedDriverContext& operator=(const ScopedDriverContext&) = delete;

    HKELMDRV get() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }

private:
    HKELMDRV context_ = nullptr;
};

// An exclusive command-block handle for the length of a scope; null when it could not be had.
class ScopedExclusive {
public:
    explicit ScopedExclusive(const char* printerName);
    ~ScopedExclusive();
    ScopedExclusive(const ScopedExclusive&) = delete;
    ScopedExclusive& operator=(const ScopedExclusive&) = delete;

    HKELMEXC get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HKELMEXC handle_ = nullptr;
};

}  // namespace kelm::test
