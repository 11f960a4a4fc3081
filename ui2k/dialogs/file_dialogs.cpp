#include "dialogs/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "dialogs/message_boxes.h"
#include "dialogs/sub_dialogs.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/colour/colour_matching.h"
#include "platform/files.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/packages/settings_packages.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/resource_libraries.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

// Controls whose item holds the file a dialog starts from and takes back.
constexpr std::uint16_t kColourDataFileField = 2825;
constexpr std::uint16_t kStampImageFileField = 2341;
constexpr std::uint16_t kOverlayFileField = 2586;

struct FileDialogBuffers {
    std::vector<wchar_t> file = std::vector<wchar_t>(kFileDialogChars);
    std::vector<wchar_t> folder = std::vector<wchar_t>(kFileDialogChars);
    std::vector<wchar_t> title = std::vector<wchar_t>(kFileDialogChars);
    std::vector<wchar_t> filter = std::vector<wchar_t>(kFileDialogChars);
    std::wstring extension;
};

void CopyInto(std::vector<wchar_t>& buffer, std::wstring_view text) {
    std::fill(buffer.begin(), buffer.end(), L'\0');
    text.substr(0, buffer.size() - 1).copy(buffer.data(), buffer.size() - 1);
}

// Each description, its terminator, the pattern and its terminator; an empty pair ends the list.
void FillFilter(PrinterContext& context, const FileKindRow& row, std::vector<wchar_t>& buffer) {
    std::wstring filter;
    for (const FileFilter& entry : row.filters) {
        std::array<wchar_t, kFileDialogChars> description{};
        LoadResourceString(context, entry.descriptionId, description, true);
        filter.append(description.data()).push_back(L'\0');
        filter.append(entry.pattern).push_back(L'\0');
    }
    std::fill(buffer.begin(), buffer.end(), L'\0');
    std::copy_n(filter.begin(), std::min(filter.size(), buffer.size() - 2), buffer.begin());
}

// The file the dialog starts from: the field it fills in, or its pattern.
std::wstring InitialFileName(PrinterContext& context, const FileKindRow& row) {
    std::wstring name;
    if (row.kind == kColourRenderingFileKind)
        name = ReadControlText(context, kColourDataFileField);
    else if (row.kind == PageKind::FileReference)
        name = ReadControlText(context, kStampImageFileField);
    else if (row.kind == PageKind::OverlaySave)
        name = ReadItemText(context, Item::wdmOvlPath);
    else if (row.kind == PageKind::OverlayReference)
        name = ReadControlText(context, kOverlayFileField);
    return name.empty() ? std::wstring(row.pattern) : name;
}

std::wstring InitialFolder(PrinterContext& context, const FileKindRow& row, std::wstring_view fileName) {
    if (fileName == row.pattern)
        return ReadLastFolder(context, row);
    if (row.kind == PageKind::OverlaySave || FileOpenable(fileName))
        return std::wstring(FolderOfPath(fileName));
    return GetSystemFolder();
}

// The spool folder as stored for all users (the driver key, which also switches wdmSpoolDirectoryAll
// on) or for this printer, else the default; a value that cannot be read is created empty.
std::wstring StoredSpoolFolder(PrinterContext& context) {
    SetItemValue(context, Item::wdmSpoolDirectoryAll, 0);
    std::array<wchar_t, kRegistryTextBytes / sizeof(wchar_t) + 1> text{};
    if (!ReadDriverRegistryValue(kSpoolFolderValue,
                                 std::as_writable_bytes(std::span(text).first(text.size() - 1))))
        WriteDriverRegistryValue(kSpoolFolderValue, L"");
    if (text[0] != L'\0') {
        SetItemValue(context, Item::wdmSpoolDirectoryAll, 1);
        return text.data();
    }
    text.fill(L'\0');
    if (!GetPrinterDataValue(context.printer, std::as_writable_bytes(std::span(text).first(text.size() - 1)),
                             kSpoolFolderValue)) {
        constexpr wchar_t kEmpty[] = L"";
        SetPrinterDataText(context.printer, std::span(kEmpty, 1), kSpoolFolderValue);
    }
    return text[0] != L'\0' ? std::wstring(text.data()) : DefaultSpoolFolder();
}

void PrepareFileDialog(PrinterContext& context, const PageRecord& page, const FileKindRow& row, HWND parent,
                       OPENFILENAMEW& dialog, FileDialogBuffers& buffers) {
    dialog = OPENFILENAMEW{};
    dialog.lStructSize = sizeof(OPENFILENAMEW);
    dialog.hwndOwner = parent;
    dialog.hInstance = GetLanguageResourceLibrary(context);
    dialog.lpTemplateName = MAKEINTRESOURCEW(page.dialogId);
    dialog.lpfnHook = row.kind == kColourRenderingFileKind ? ColorProfileFileDialogHook : FileDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&context);
    dialog.lpstrFile = buffers.file.data();
    dialog.nMaxFile = static_cast<DWORD>(buffers.file.size());
    dialog.lpstrInitialDir = buffers.folder.data();
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    if (row.kind == PageKind::FileOpen)
        dialog.Flags |= OFN_ALLOWMULTISELECT | OFN_NOLONGNAMES;

    if (row.kind == PageKind::IntermediateFiles) {
        CopyInto(buffers.folder, StoredSpoolFolder(context));
        dialog.nFilterIndex = 0;
        return;
    }
    const std::wstring fileName = InitialFileName(context, row);
    CopyInto(buffers.file, fileName);
    CopyInto(buffers.folder, InitialFolder(context, row, fileName));
    if (!row.filters.empty()) {
        FillFilter(context, row, buffers.filter);
        dialog.lpstrFilter = buffers.filter.data();
    }
    if (row.titleId != 0) {
        LoadResourceString(context, row.titleId, buffers.title, true);
        dialog.lpstrTitle = buffers.title.data();
    }
    dialog.nFilterIndex = 1;
    buffers.extension = DefaultExtension(row);
    if (!buffers.extension.empty())
        dialog.lpstrDefExt = buffers.extension.c_str();
}

// The file the dialog chose goes into the field it started from, and its folder is remembered.
void TakeChosenFile(PrinterContext& context, const FileKindRow& row, const OPENFILENAMEW& dialog) {
    const std::wstring file(dialog.lpstrFile);
    if (row.kind == kColourRenderingFileKind)
        SetControlString(context, kColourDataFileField, file);
    else if (row.kind == PageKind::FileReference)
        SetControlString(context, kStampImageFileField, file);
    else if (row.kind == PageKind::OverlaySave)
        SetRowString(context, FindItemRow(context, Item::wdmOvlPath), file);
    else if (row.kind == PageKind::OverlayReference)
        SetControlString(context, kOverlayFileField, file);
    RememberLastFolder(context, row, file, dialog.nFileOffset);
    DialogState& state = Sheet(context).dialogs;
    state.lastChosenFile = file;
    state.lastFileOffset = dialog.nFileOffset;
}

// A save that failed shows the system's reason; one that wrote its file without every value
// shows nothing.
void ReportFailedSave(PrinterContext& context, std::wstring_view file, HWND parent) {
    DWORD error = GetSettingsFileResult(context);
    if (error == SettingsFileResult::Done && !FileOpenable(file))
        error = ERROR_WRITE_FAULT;
    if (error != SettingsFileResult::Done)
        ShowSystemErrorMessage(context, error, parent);
}

void SaveToSettingsFile(PrinterContext& context, std::wstring_view file, HWND parent) {
    std::wstring packagePath;
    const bool folderMade = CreatePackageFolder(file, packagePath, context);
    bool exported = false;
    if (folderMade) {
        SaveSettingsFile(context, packagePath, {.flags = SettingsFileFlag::SaveToLanguageSection});
        exported = ExportSettingsPackage(file, packagePath, context);
    }
    if (!exported && !packagePath.empty())
        DeletePackageFolder(packagePath);
    SetSettingsFileResult(context, SettingsFileResult::Done);
    const bool saved = SaveSettingsFile(context, file, {});
    ClearItemChangeMarks(context);
    if (saved) {
        SaveSettingsToDeviceText(context, 0);
        ClearItemChangeMarks(context);
    } else {
        ReportFailedSave(context, file, parent);
    }
}

void ReadSettingsFile(PrinterContext& context, std::wstring_view file) {
    LoadSettingsFile(context, file, {});
    ReinitStampListControl(context);
    ReinitLayoutTypeControls(context);
    ReinitSourceTrayControls(context);
    ReinitPresetControls(context);
    ReinitOutputTrayControls(context);
    ReinitPaperSizeControls(context);
}

void PerformFileAction(PrinterContext& context, FileDialogAction action, std::wstring_view file,
                       HWND parent) {
    switch (action) {
        case FileDialogAction::New:
            SaveToSettingsFile(context, file, parent);
            break;
        case FileDialogAction::Read:
            ReadSettingsFile(context, file);
            break;
        case FileDialogAction::Delete:
            // A file that stays (read-only, in use by another program) is not taken for deleted.
            if (DeleteFileW(std::wstring(file).c_str()))
                DeleteSettingsPackage(file, context);
            else
                ShowSystemErrorMessage(context, GetLastError(), parent);
            break;
        case FileDialogAction::None:
            break;
    }
}

}  // namespace

INT_PTR RunFileDialogPage(PrinterContext& context, const PageRecord& page, std::uint32_t mode, HWND parent) {
    DialogState& state = Sheet(context).dialogs;
    std::uint32_t kind = page.kind | (mode & kColourRenderingFileKind);
    if ((page.kind & PageKind::FileReference) != 0)
        kind |= state.addedReferenceKind;
    const FileKindRow& row = FindFileKind(kind);
    state.fileKind = kind;
    state.fileAction = FileDialogAction::None;

    FileDialogBuffers buffers;
    OPENFILENAMEW dialog;
    PrepareFileDialog(context, page, row, parent, dialog, buffers);
    const BOOL chosen = row.saves ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    // The action is the dialog's only while it runs.
    const FileDialogAction action = std::exchange(state.fileAction, FileDialogAction::None);
    if (!chosen)
        return 0;
    if (row.kind != PageKind::IntermediateFiles) {
        TakeChosenFile(context, row, dialog);
        PerformFileAction(context, action, dialog.lpstrFile, parent);
    }
    return 1;
}

}  // namespace kelm::ui
