// The driver context that a program holds between KELMDrvEnable and KELMDrvDisable: a printer
// context of the shared core and what the interface keeps beside it.
//
// The handle that crosses the interface (HKELMDRV) is the address of an ApiContext. The
// context holds no printer handle between calls: every export reopens the printer by the name
// that the enable stored in the work area (ApiPrinterScope) and closes it before it returns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kelm/printer_context.h"
#include "kelm/settings_buffer.h"
#include "kelmapi.h"
#include "platform/spooler.h"

namespace kelm {

// How many related items a status row names, and so how many entries a snapshot row has.
inline constexpr std::size_t kStatusRelatedItems = 8;

// Whether a related item's option was hidden or disabled by the rules before a set.
struct ConstraintEntry {
    std::uint32_t hidden = 0;
    std::uint32_t disabled = 0;
};
using ConstraintRow = std::array<ConstraintEntry, kStatusRelatedItems>;

// What the interface hangs on a context. Each part may be missing when memory ran short at the
// enable: the steps that need it are then skipped.
struct ApiContextExtension {
    // One row per status identifier up to the granted level's high count (the row of id n is
    // n - 1); empty when it could not be had.
    std::vector<ConstraintRow> snapshot;
    // The whole settings buffer as taken at the enable or by KELMDrvSaveQualityData.
    std::unique_ptr<SettingsBuffer> savedSettings;
    std::int32_t lastError = KELM_ERROR_NONE;
};

struct ApiContext {
    std::unique_ptr<PrinterContext> context;
    std::unique_ptr<ApiContextExtension> extension;  // null when it could not be had
    // Nesting depth of ApiPrinterScope: a capability asked from inside a handler keeps the
    // printer handle of the outer call.
    int printerScopes = 0;
};

inline ApiContext* FromHandle(HKELMDRV handle) { return reinterpret_cast<ApiContext*>(handle); }
inline HKELMDRV ToHandle(ApiContext* api) { return reinterpret_cast<HKELMDRV>(api); }

// Stores `code` as the context's last error: 1 when stored, 0 (nothing stored) without an
// extension or below interface level 9.
int SetApiError(ApiContext& api, std::int32_t code);
// The last error, or KELM_FAILED without an extension or at interface level 8 and below.
std::int32_t GetApiError(const ApiContext& api);

// Keeps the last error across a call that may store its own: the kept value is put back by
// Restore(); without Restore() the stored code stays.
class KeptApiError {
public:
    explicit KeptApiError(ApiContext& api);
    void Restore();

private:
    ApiContext& api_;
    std::int32_t kept_;
};

// The printer opened by the name in the context's work area for one call, with both printer
// fields of the context set to it; closed, and the fields cleared, when the outermost scope
// ends. An inner scope reuses the outer one's handle.
class ApiPrinterScope {
public:
    explicit ApiPrinterScope(ApiContext& api);
    ~ApiPrinterScope();
    ApiPrinterScope(const ApiPrinterScope&) = delete;
    ApiPrinterScope& operator=(const ApiPrinterScope&) = delete;

    // False when the printer could not be opened (no context, no name, or the spooler refused).
    bool IsOpen() const { return open_; }

private:
    ApiContext& api_;
    // One export asks the spooler each question once, on the handle this scope holds.
    SpoolerReadScope reads_;
    bool open_ = false;
    bool owner_ = false;
};

}  // namespace kelm
