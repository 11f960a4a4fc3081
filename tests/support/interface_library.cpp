#include "interface_library.h"

#include "test_printer.h"

namespace kelm::test {
namespace {

template <class Function>
void Bind(Function& slot, const char* name) {
    HMODULE library = InterfaceLibrary();
    if (library != nullptr)
        slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

InterfaceExports BindExports() {
    InterfaceExports exports;
    Bind(exports.getIniFileName, "ExcGetIniFileName");
    Bind(exports.getDriverDevmode, "ExcGetDriverDevmode");
    Bind(exports.getExclusive, "ExcGetExclusive");
    Bind(exports.freeExclusive, "ExcFreeExclusive");
    Bind(exports.getPrinterOption, "ExcGetPrinterOption");
    Bind(exports.getPrinterValue, "ExcGetPrinterValue");
    Bind(exports.getWaterMarkList, "ExcGetWaterMarkList");
    Bind(exports.setCommandBase, "ExcSetCommandBase");
    Bind(exports.getCommandBase, "ExcGetCommandBase");
    Bind(exports.updateCommand, "ExcUpdateCommand");
    Bind(exports.getCommandChange, "ExcGetCommandChange");
    Bind(exports.getCommandValue, "ExcGetCommandValue");
    Bind(exports.checkApiVer, "KELMDrvCheckAPIVer");
    Bind(exports.init, "KELMDrvInit");
    Bind(exports.enable, "KELMDrvEnable");
    Bind(exports.disable, "KELMDrvDisable");
    Bind(exports.getDevmode, "KELMDrvGetDevmode");
    Bind(exports.getDevmodeEx, "KELMDrvGetDevmodeEx");
    Bind(exports.getLastError, "KELMDrvGetLastError");
    Bind(exports.setStatus, "KELMDrvSetStatus");
    Bind(exports.getStatus, "KELMDrvGetStatus");
    Bind(exports.getCaps, "KELMDrvGetCaps");
    Bind(exports.saveQualityData, "KELMDrvSaveQualityData");
    Bind(exports.restoreQualityData, "KELMDrvRestoreQualityData");
    return exports;
}

}  // namespace

HMODULE InterfaceLibrary() {
    static const HMODULE library = LoadLibraryW(PackageFile(kInterfaceLibrary).c_str());
    return library;
}

const InterfaceExports& Interface() {
    static const InterfaceExports exports = BindExports();
    return exports;
}

ScopedDriverContext::ScopedDriverContext(const char* printerName, DWORD level) {
    context_ = Interface().enable(printerName);
    if (context_ != nullptr) {
        const KELM_INIT_INFO info{.reserved = 0, .level = level};
        Interface().init(1, &info);
    }
}

ScopedDriverContext::~ScopedDriverContext() {
    if (context_ != nullptr)
        Interface().disable(context_);
}

ScopedExclusive::ScopedExclusive(const char* printerName) : handle_(Interface().getExclusive(printerName)) {}

ScopedExclusive::~ScopedExclusive() {
    if (handle_ != nullptr)
        Interface().freeExclusive(handle_);
}

}  // namespace kelm::test
