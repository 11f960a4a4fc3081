/*
 * Keeps the last error of a driver context and opens its printer for the length of one call. The
 * error lives in the optional extension; without one the setter stores nothing and the getter
 * answers KELM_FAILED. Scopes nest through the counter in ApiContext: the outermost opens the
 * printer and puts its handle into the printer context, inner ones only count themselves, and the
 * owner closes it.
 */
#include "api/api_context.h"

#include <windows.h>
#include <winspool.h>

#include <string>

#include "api/api_levels.h"

namespace kelm {
namespace {

// The lowest current level at which the last error is kept and answered.
constexpr std::int32_t kLastErrorLevel = 9;

}  // namespace

int SetApiError(ApiContext& api, std::int32_t code) {
    if (api.extension == nullptr || CurrentApiLevel() < kLastErrorLevel)
        return 0;
    api.extension->lastError = code;
    return 1;
}

std::int32_t GetApiError(const ApiContext& api) {
    if (api.extension == nullptr || CurrentApiLevel() < kLastErrorLevel)
        return KELM_FAILED;
    return api.extension->lastError;
}

KeptApiError::KeptApiError(ApiContext& api)
    : api_(api), kept_(api.extension != nullptr ? api.extension->lastError : KELM_ERROR_NONE) {}

void KeptApiError::Restore() {
    if (api_.extension != nullptr)
        api_.extension->lastError = kept_;
}

ApiPrinterScope::ApiPrinterScope(ApiContext& api) : api_(api) {
    PrinterContext* context = api.context.get();
    if (context == nullptr)
        return;
    if (api.printerScopes > 0) {
        open_ = context->printer != nullptr;
        if (open_)
            ++api.printerScopes;
        return;
    }
    if (context->work.printerName.empty())
        return;
    // OpenPrinterW takes a writable string, so it gets a copy and the stored name stays untouched.
    std::wstring name = context->work.printerName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr) || printer == nullptr)
        return;
    context->printer = printer;
    context->secondPrinter = printer;
    open_ = true;
    owner_ = true;
    ++api.printerScopes;
}

ApiPrinterScope::~ApiPrinterScope() {
    if (!open_)
        return;
    --api_.printerScopes;
    if (!owner_)
        return;
    PrinterContext& context = *api_.context;
    // ClosePrinter can change the thread's last error, so the code that stood before it is put
    // back.
    const DWORD lastError = GetLastError();
    ForgetSpoolerReads();
    ClosePrinter(context.printer);
    SetLastError(lastError);
    context.printer = nullptr;
    context.secondPrinter = nullptr;
}

}  // namespace kelm
