// The file a merge job is kept in: the folder of the settings ini's "DrvDefJobMergePath", the name
// typed in the job-type dialog and the extension "DrvDefJobMergeFileExt".
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm::ui {

// The folder setting with a leading "<OS>" replaced by the Windows folder and a leading
// "<OSDRIVE>" by its drive (the folder's first two characters); any other text stays as it is.
std::wstring ResolveMergeFolder(std::wstring_view setting, std::wstring_view windowsFolder);

// Whether a merge file name is free of the characters that a file name cannot hold: the double
// quote and \ / : ; , * ? < > |.
bool IsValidMergeFileName(std::wstring_view name);

// The path folder\name.extension of the printer's merge file called `name`.
std::wstring MergeFilePath(PrinterContext& context, std::wstring_view name);

}  // namespace kelm::ui
