// The sub-dialog launcher: modal sub-dialogs, nested user-quality sheets and the file dialogs of
// the settings files, with the folder each remembers.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sheet_work.h"

namespace kelm::ui {

struct FileKindRow;

// The dialog's result (IDOK for an accepted file dialog; the PropertySheetW or DialogBoxParamW
// answer otherwise); 0 when the page id is unknown; -1 when the language resource library cannot
// be loaded.
INT_PTR OpenSubDialog(PrinterContext& context, std::uint32_t mode, std::uint16_t pageId, HWND parent);
UINT_PTR CALLBACK FileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool IsFileDialogPage(const PageRecord& page);
inline bool IsNotFileDialogPage(const PageRecord& page) { return !IsFileDialogPage(page); }
// The file pattern of the dialog's filter, e.g. L"*.kst".
std::wstring_view FilterPattern(const PageRecord& page);
// Whether the last four characters of a name are the dialog's extension, letters in either case.
bool HasExpectedExtension(const PageRecord& page, std::wstring_view lastFour);
bool FileOpenable(std::wstring_view path);
bool IsPresetFileInUse(PrinterContext& context, std::wstring_view file);

// The folder that a file dialog of the kind chose `file` in (ChosenFolder), kept under the kind's
// settings-ini key; nothing for a kind without one.
void RememberLastFolder(PrinterContext& context, const FileKindRow& kind, std::wstring_view file,
                        std::size_t nameOffset = 0);
// The remembered folder, empty for none.
std::wstring ReadLastFolder(PrinterContext& context, const FileKindRow& kind);

}  // namespace kelm::ui
