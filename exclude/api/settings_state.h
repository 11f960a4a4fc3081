// Copies, resets and fix-ups of the settings that the interface's exports and handlers share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "api/api_context.h"
#include "kelm/settings_buffer.h"

namespace kelm {

// The DEVMODE part of the settings, copied at construction; Restore() copies it back.
class DevmodeBackup {
public:
    explicit DevmodeBackup(const PrinterContext& context);
    void Restore(PrinterContext& context) const;

private:
    std::array<std::uint8_t, kDevmodeSize> bytes_{};
};

// The DEVMODE part of the settings, put back when the scope ends: for work that is only tried
// on the settings, also when running out of memory ends it early.
class DevmodeTrial {
public:
    explicit DevmodeTrial(PrinterContext& context) : context_(context), backup_(context) {}
    ~DevmodeTrial() { backup_.Restore(context_); }
    DevmodeTrial(const DevmodeTrial&) = delete;
    DevmodeTrial& operator=(const DevmodeTrial&) = delete;

private:
    PrinterContext& context_;
    DevmodeBackup backup_;
};

// kdmShiftDir and kdmShiftMarginX back to their description defaults when the model has no
// shift-margin limits.
void ResetShiftIfUnsupported(ApiContext& api);
// kdmShiftDir to its default, items 96 to 102 to 0.
void ResetMarginSettings(ApiContext& api);
bool MarginOnForLayout(ApiContext& api, std::uint32_t statusId);
void ResetMarginsIfOff(ApiContext& api);
// The Transact list of the resolution's option, with wdmCtrlWorkPrompt raised meanwhile.
void ApplyResolutionTransact(ApiContext& api);
// dmPaperSize from +4, dmPaperWidth and dmPaperLength from the low 16 bits of +8 and +12.
void SetCustomPaperFromRecord(ApiContext& api, const KELM_STATUS_VALUE& record);
// Code 1: an output size of 1025 or 1026 becomes 1024 and the fit scale is recomputed; other
// codes go to the page extensions.
void UpdateLayout(ApiContext& api, std::uint32_t code);
// The 16-bit field of items 211 to 217 stored as "kdmAction" in the printer's configuration.
void StoreActionItem(ApiContext& api, ItemId item);
// Stamp slot 256 of the settings ini holds a kind.
bool IsCurrentStampStored(ApiContext& api);
bool FitsPageSizeLimit(ApiContext& api);
// The settings re-taken through the DEVMODE take-in, from `devmode` or, when it is empty, from a
// copy of the current DEVMODE, keeping the finishing positions whose switches are ruled out, a
// custom paper size and the per-object adjustment mode; then the output size 1025 or 1026 becomes
// 1024 and dmCollate follows the sort switch.
void RevalidateKeepingFinishing(ApiContext& api, std::span<const std::uint8_t> devmode = {});

namespace api {
// kdmOSKind from the running system (the core has a plain setter of this name).
void SetOsKind(PrinterContext& context);
}  // namespace api
bool IsWindows98OrMe();
// Not Windows 9x, and the DEVMODE's terminal-server byte on.
bool IsTerminalServerMode(const PrinterContext& context);

}  // namespace kelm
