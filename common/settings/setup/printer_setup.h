// Setting a printer up: the work the spooler asks of the user-interface library when it builds a
// printer's default DEVMODE, initialises a new printer or adds a connection, and again when
// provisioning is pending or a user's settings must be rebuilt. Also the install-time import of
// the driver set's install list, the provisioning of the spool and work folders, the batch-install
// marks and the handling of a renamed printer.
//
// The entry points that set a printer up open it, set the conversion flag
// (ConversionInProgressScope), call SetUpPrinter, clear the flag, write the install stamp while
// the printer handle is still open, and close the printer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The moment of a set-up.
enum class SetupType : std::uint32_t {
    DriverDefault = 0,       // the default-DEVMODE conversion of a printer not yet set up
    Initialize = 1,          // a new printer, or a user's settings rebuilt
    AddConnection = 2,       // a connection to a shared printer, or its client upgrade
    ProvisionedDefault = 5,  // the default-DEVMODE conversion while provisioning is pending
    None = 0xffffffff,       // no set-up runs: the package import after a printer rename
};

// Sets the printer up. Every step runs; a step's failure does not stop the others. With a
// DEVMODE buffer and a driver-default type, the context's whole DEVMODE (GetDevmodeSize bytes) is
// copied into it. False when no context could be opened, and when the printer could not be
// marked as set up (the set-up is then asked for again).
bool SetUpPrinter(PrinterHandle printer, std::uint8_t* devmode, SetupType type);

// Imports the install list and the default package of the driver set: the package's combined
// sections spread, the install files copied, the default presets and quality sets imported
// (flags: ImportFlag, with CopyFiles added), the companion libraries copied into the system
// folder. Always true but for out of memory.
bool RunInstallImport(PrinterContext& context, std::uint32_t importFlags);

// Copies the install list's "Installfiles<n>" files from the driver folder to their expanded
// paths.
void CopyInstallFiles(std::wstring_view installList, std::wstring_view languageSection,
                      PrinterContext& context);

// Applies and deletes the spool-folder keys "SpoolDirectory" and "SpoolDirectoryAll" of a
// provisioning section (the ini's last-write time kept).
void ProvisionSpoolFolder(std::wstring_view ini, std::wstring_view section, PrinterContext& context);

// Applies and deletes the work-folder keys "KELMDirectory" and "KELMDirectoryClient" of a
// provisioning section (the ini's last-write time kept).
void ProvisionWorkFolder(PrinterHandle printer, std::wstring_view section, std::wstring_view ini);

// Whether printer data "BatchInstallDone" reads 4 bytes that are not 0: the printer is set up.
bool IsBatchInstallDone(PrinterHandle printer, PrinterContext* context);

// Writes "BatchInstallDone" = value (decimal) into `section` of `ini`, and with
// alsoPrinterData the printer-data "BatchInstallDone" (4 bytes) first: the two never disagree, as
// the ini key is not written when the printer's is refused. False when either write failed; a
// refused printer mark has the next conversion set the printer up again.
bool WriteBatchInstallDone(std::wstring_view ini, std::wstring_view section, std::uint32_t value,
                           bool alsoPrinterData, PrinterContext& context);

enum class InstallListCopy : std::uint32_t {
    Full = 0,         // the set-up's copy of the install list's defaults
    VersionOnly = 1,  // conversion and upgrade: only "KstVersion"
};

// The full copy of the install list's defaults into the settings ini: the custom sizes, the
// stamps, the version and the bidirectional keys, and, through the page-extension event
// SettingsIniMigrated, the extensions' own lists. Skipped (the event says so) while the settings
// ini carries the model's settings major version.
void CopyInstallListDefaults(std::wstring_view installList, std::wstring_view settingsIni,
                             PrinterContext& context);

// "TOVEKINFO" of section "PrinterInformation" from the install list into the settings ini, also
// an empty one.
void CopyPrinterInformation(std::wstring_view installList, std::wstring_view settingsIni);

// Only when the install list names a "DefaultKst" package: the package's custom-size keys into
// the settings ini, then the install list's mark "BatchInstallDone" (its last-write time kept).
void MarkBatchInstallDone(std::wstring_view installList, std::wstring_view settingsIni,
                          PrinterContext& context);

// Copies the install list's defaults into the machine settings ini. Without a context one is
// opened for the call (false when it cannot be); a version-only copy without a context is skipped
// once the install list carries its "BatchInstallDone" mark.
bool CopyInstallListSettings(PrinterHandle printer, InstallListCopy mode, PrinterContext* context);

// When the printer was set up under another name than it has now (printer data "PrinterName"),
// moves its records to the new name and stamps it. True when it was re-stamped.
bool HandlePrinterRename(PrinterContext& context);

}  // namespace kelm
