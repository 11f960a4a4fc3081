// Provisioning from KELM.ini in the system folder: one section per printer, named by the printer's
// name, in which an administrator names a settings package, a user code, a user and an owner ID,
// a spool folder and work folders. Also the tests of whether provisioning is pending, and the
// application of a package's device settings, printer configuration, custom sizes and stamps.
//
// KELM.ini and the install list are the administrator's and are trusted; the settings ini in the
// work folder is writable by every user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"
#include "settings/setup/printer_setup.h"

namespace kelm {

inline constexpr wchar_t kProvisioningIniName[] = L"KELM.ini";

// The system folder, a backslash and "KELM.ini"; empty when the system folder is unknown.
std::wstring MakeProvisioningIniPath();

// True when nothing is pending in `section` of `ini`: no "DefaultKst", "SetUserCode",
// "SetUserID", "SetOwnerID", "KELMDirectory" or "KELMDirectoryClient". False for an empty section.
bool IsProvisioningSectionDone(std::wstring_view ini, std::wstring_view section);
// KELM.ini exists and the printer's section is not done.
bool HasPendingProvisioning(std::wstring_view printerName);
// The same test on the install list in the printer's driver folder.
bool HasPendingInstallListProvisioning(std::wstring_view printerName, PrinterHandle printer);
// KELM.ini exists and the section of the printer's spooler name is not empty and not done.
// Nothing when KELM.ini is there but cannot be read, or the spooler cannot give the name.
std::optional<bool> HasPendingProvisioningForPrinter(PrinterHandle printer);
// HasPendingProvisioning for the context's printer.
bool IsProvisioningPending(PrinterContext& context);

// "BatchInstallDone" and "DrvInstSet" of a provisioning section. KELM.ini's read-only attribute
// is cleared before a write. The result of the write.
bool WriteBatchInstallDoneKey(std::wstring_view ini, std::wstring_view section, std::uint32_t value);
bool WriteDrvInstSet(std::wstring_view ini, std::wstring_view section, std::uint32_t value);
// The number is present, not 0x7FFF and not 0.
bool IsDrvInstSet(std::wstring_view ini, std::wstring_view section);

// For a full context whose printer's KELM.ini section has "DrvInstSet" set: the job data that the
// provisioning left in printer data goes to the job-control library, "DrvInstSet" becomes 0, and
// the user code and passwords in printer data, which every user can read, are emptied there. When
// "DrvInstSet" cannot be cleared they stay, for the next context to hand over whole.
void HandOverProvisionedJobData(PrinterContext& context);

// What a provisioning step answers: whether it applied what it names, and whether every mark that
// records its outcome could be written (the batch-install mark in printer data and the settings
// ini, and KELM.ini's keys). A mark that is missing has the next conversion provision the printer
// again, over what this set-up stored, so the set-up then fails.
struct ProvisioningResult {
    bool applied = false;
    bool marked = true;
};

// Applies the printer's KELM.ini section: its package's default presets and quality sets (or
// the batch-install mark when it names none), the provisioned user code and IDs, the spool
// folder. Applied when the section names a package or nothing was pending; not without KELM.ini.
ProvisioningResult ApplyMachineProvisioning(PrinterContext& context);
// Applies the package that KELM.ini (on a terminal server with nothing pending, the settings ini)
// names, at most once: the keys are consumed whatever the outcome. The spooler takes the settings
// ini's package only when KELM.ini's "DefaultKstName" or the install list names it too. Applied
// when it was; when its lists cannot be imported the settings are left as they were.
ProvisioningResult ApplyProvisionedPackage(std::uint32_t importFlags, PrinterContext& context);
// Applies the install list's "DefaultKst" package and records the outcome. False only when the
// outcome could not be recorded in the printer's data or the settings ini.
bool ApplyInstallListPackage(std::uint32_t importFlags, SetupType type, PrinterContext& context);

// The package's printer configuration, then its default presets and quality sets with their
// lists rebuilt (ImportFlag, RebuildList added). True when both imports succeed.
bool ApplyPackagePresetsAndQualities(std::wstring_view package, std::wstring_view languageSection,
                                     std::uint32_t importFlags, PrinterContext& context);
// The package's device settings and printer configuration into the context (the font tables keep
// theirs); the user-interface mode follows kdmUIModeChange.
void ApplyPackageDeviceSettings(std::wstring_view package, std::wstring_view languageSection,
                                PrinterContext& context);
// Each complete "FreeSize<n><language>" section of the package, for n below its "FreeSizeCount"
// and the ten stored sizes, becomes stored custom size n.
void ImportPackageCustomSizes(std::wstring_view package, std::wstring_view languageSection,
                              PrinterContext& context);
// The package's "Stamp<n><language>" sections become stored stamps 0 to "StampCount" - 1; the
// printer's stamp count grows to that, and kdmWmID stays as it was.
void ImportPackageStamps(std::wstring_view package, std::wstring_view languageSection,
                         PrinterContext& context);

}  // namespace kelm
