// The settings-file, bitmap, overlay and spool-folder dialogs: the system's old-style open and
// save dialogs with our template and hook, and what an accepted one does afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/file_kinds.h"
#include "engine/sheet_work.h"

namespace kelm::ui {

// Characters of each text buffer of a file dialog.
inline constexpr std::size_t kFileDialogChars = 1025;

// Runs the file dialog of `page`; `mode` may add the colour-rendering kind. 1 when it was accepted
// (its action is done then), else 0.
INT_PTR RunFileDialogPage(PrinterContext& context, const PageRecord& page, std::uint32_t mode, HWND parent);

// The folder part of a path: up to its last backslash, which a drive root keeps; a name without
// a backslash whole.
std::wstring_view FolderOfPath(std::wstring_view path);
// The folder that a dialog chose files in: the text before the first name at `nameOffset`, which
// a choice of several files ends with a space (the older dialog) or a NUL; a drive root keeps its
// backslash.
std::wstring_view ChosenFolder(std::wstring_view file, std::size_t nameOffset);
// The default spool folder: the Windows "temp" folder (the Windows folder when it has none).
std::wstring DefaultSpoolFolder();
// `name` made absolute against the dialog's current folder: a leading backslash takes its drive.
std::wstring MakeAbsoluteName(std::wstring_view name);
// Whether the name's file part carries an extension.
bool HasExtension(std::wstring_view name);
bool HasWildcard(std::wstring_view name);
// Whether the name, taken against the dialog's current folder, is an existing folder.
bool IsFolder(std::wstring_view name);

}  // namespace kelm::ui
