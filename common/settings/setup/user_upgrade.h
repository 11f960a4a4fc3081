// Bringing a user's copy of the printer's settings up to date with the machine's and the driver's:
// on a terminal server the per-user work folder's settings ini, presets and quality sets; on a
// client connection the client work folder that the print server names. Each set-up and upgrade
// leaves an install stamp (time, type, driver version) in a settings ini for the next check.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The install type of a stamp ("DrvInstType").
enum class InstallType : std::uint16_t {
    SetUp = 1,        // set up, or set up again
    Converted = 2,    // converted or re-imported in place
    Provisioned = 3,  // set up by provisioning
};

// Which settings ini a stamp goes to.
enum class StampFolder : std::uint32_t {
    Machine = 0,       // the printer's machine work folder
    User = 1,          // the per-user work folder
    FirstInstall = 2,  // the machine work folder, also "DrvFirstInstTime"
};

// What GetUserInstallState finds.
enum class UserInstallState : std::uint16_t {
    UpToDate = 0,         // also: a path could not be built
    CopyFromMachine = 1,  // no user copy yet, or the machine was installed afresh after it
    CompareVersions = 2,  // converted in place after the user's stamp with an older user version
    SetUpAgain = 3,       // set up again after the user's stamp, or changed by the administrator
    UserUnstamped = 4,    // the machine is stamped and the user is not
};

// Before a sheet, a capability answer, a job check, a document or a page: brings the user's copy
// up to date. False when the state could not be told or a step failed.
bool CheckUserSettingsUpgrade(PrinterHandle printer);
bool CheckClientSettingsUpgrade(PrinterHandle printer);
// An empty ini or section means the machine settings ini and the printer's name.
bool UpgradeClientSettings(PrinterHandle printer, std::wstring_view settingsIni, std::wstring_view section);
// False only when its buffers cannot be had.
bool GetUserInstallState(PrinterHandle printer, UserInstallState& state);
bool CopyMachineListsToUser(PrinterHandle printer);
bool UpgradeUserSettings(PrinterHandle printer, UserInstallState state);

// Writes the install stamp. True at once when not on a terminal server; otherwise true when the
// settings ini's path could be built and every key written. The printer handle must still be open.
bool WriteInstallStamp(PrinterHandle printer, InstallType type, StampFolder folder);

}  // namespace kelm
