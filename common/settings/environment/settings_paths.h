// Paths of the printer's settings files, its driver folder and the files in the work folders.
//
// Every path is at most kPathChars characters with its terminator; an empty text means that the
// folder is unknown or the path would not fit. A name taken from the model record counts as
// absolute when it carries a drive (IsAbsolutePath) and is then used unchanged.
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The per-printer settings ini: work folder + "\" + the model record's settings ini name. The
// work folder is the user's on a terminal server when the context was not opened for a
// conversion or a printer event (OpenMode::ConversionOrEvent), else, and when the user's folder
// is unknown, the machine's. Rebuilt each call.
const std::wstring& GetSettingsIniPath(PrinterContext& context);

// Whose settings ini CopySettingsIniPath names.
enum class SettingsIniOwner : int {
    Machine = 0,      // the printer's machine work folder
    CurrentUser = 1,  // the calling thread's user work folder
};

// The settings ini of `model` in the chosen work folder; the name is appended even when it is
// absolute. Empty when the folder is unknown.
std::wstring CopySettingsIniPath(SettingsIniOwner owner, PrinterHandle printer, const ModelRecord& model);

// The install-list ini: the model record's name in the driver folder.
const std::wstring& GetInstallListPath(PrinterContext& context);
std::wstring CopyInstallListPath(PrinterHandle printer, const ModelRecord& model);

// The installer ini in the driver folder.
const std::wstring& GetInstallerIniPath(PrinterContext& context);

// The printer's driver folder with its final backslash (GetDriverDirectoryOrSpool).
const std::wstring& GetDriverDirectory(PrinterContext& context);

// work folder (as for GetSettingsIniPath, without falling back to the machine folder) + "\" +
// the file-name part of `name` with the extension "ksr".
std::wstring MakeStoredSettingsFilePath(std::wstring_view name, PrinterContext& context);

// The driver folder's copy of a quality file: driver folder + the file-name part of `path` with
// the extension "ksq". Empty when the folder is unknown or the path would not fit.
std::wstring MakeDriverQualityFilePath(std::wstring_view path, PrinterContext& context);

// machine work folder + "\" + name.
std::wstring MakeMachineWorkFilePath(std::wstring_view name, const PrinterContext& context);

}  // namespace kelm
