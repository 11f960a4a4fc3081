// Settings versions of stored settings and the stepwise conversion of older ones.
//
// A settings version is one number, major x 100 + minor. It is kept in the private header of
// every DEVMODE (a u32, 137 bytes into the private part) and in the header of every settings
// file. Settings of the same major but an older minor version are brought forward one minor
// version at a time by the model description's named entry KLX_ConvertDevmode, whose actions
// read the step's target version in wdmConvertVersion and may raise it to end the run. Settings
// of an older major version cannot be converted: they are set up again from defaults.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

enum class VersionClass : int {
    NoDevmode = -1,
    Current = 0,         // the same or a newer version: taken as it is
    ConvertInPlace = 1,  // the same major, an older minor version
    SetUpAgain = 2,      // an older major version, or settings that are not this model's
};

// Current when both majors agree and the stored minor is not older, or when the stored major is
// newer; ConvertInPlace for an older minor of the same major; SetUpAgain for an older major,
// and whenever both majors are below 3.
VersionClass CompareSettingsVersions(std::uint32_t stored, std::uint32_t current);

// The class of a DEVMODE's settings version against the compiled-in model's. NoDevmode for an
// empty span. A DEVMODE whose private part is shorter than this driver's, whose fields do not lie
// within the span, or whose model signature is another's is SetUpAgain: its version field is
// never read.
VersionClass ClassifyDevmodeVersion(std::span<const std::uint8_t> devmode);

// Runs the conversion steps from version `from` to version `to` on the context's current items:
// for each version after `from` up to `to`, wdmConvertVersion is set to it and the actions of
// KLX_ConvertDevmode run; a step that leaves wdmConvertVersion at `to` or above ends the run.
// False, with nothing done, when the context's symbol table has no KLX_ConvertDevmode.
bool RunConvertDevmodeSteps(PrinterContext& context, std::uint32_t from, std::uint32_t to);

// For a DEVMODE of an older minor version (ConvertInPlace), runs the conversion steps from its
// version to the context's model version and then writes that version into the context's current
// DEVMODE, which always has the driver's own layout; gives the steps' result. Does nothing and gives false
// for every other class.
bool UpgradeDevmodeVersion(PrinterContext& context, std::span<const std::uint8_t> devmode);

// Fills the job-merge keys that are empty from the install list, keeping those that are set.
bool CopyMissingJobMergeKeys(PrinterContext& context);

// Stores everything kept outside the DEVMODE again in the current form, after a conversion: the
// device settings (not for a connection to a print server, whose server keeps them), the missing
// job-merge keys, then the presets, quality sets, stamps and custom sizes, each list loaded and
// saved entry by entry. The context's settings are left as they were. Always true.
bool ResaveStoredSettings(PrinterHandle printer, PrinterContext& context);

}  // namespace kelm
