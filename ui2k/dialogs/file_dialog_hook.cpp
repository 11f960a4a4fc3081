// The hook of the file dialogs: checks the typed name, asks the confirmations and turns the
// template's extra buttons into the action that the launcher performs once the dialog closed.
// A check that refuses keeps the dialog open with no action pending.
#include <windows.h>

#include <commdlg.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "dialogs/message_boxes.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "preview/pictures.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/messages.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

// Controls of the file-dialog templates.
constexpr int kFileNameEdit = 1152;
constexpr int kFileTypeList = 1136;
constexpr int kDefaultFolderButton = 2887;
constexpr int kAllPrintersCheck = 2897;

// Messages of the checks.
namespace FileMessage {
enum : std::uint32_t {
    SettingsFileReadOnly = 374,
    SettingsFileInUse = 375,
    ReadMissing = 10023,
    NameUnusable = 10024,
    WrongExtension = 10025,  // OK gives the name the dialog's extension
    Replace = 10026,
    DeleteMissing = 10027,
    DeleteConfirm = 10028,
    FileUnusable = 10043,
    TooManyFiles = 10049,
    OverlayWrongExtension = 10060,
};
}

constexpr std::size_t kLongestName = 258;
constexpr std::size_t kExtensionChars = 4;  // ".kst"
constexpr int kPresetListRoom = 15;         // presets beyond the first that the list takes

struct HookScope {
    PrinterContext& context;
    const FileKindRow& row;
    HWND window;
};

std::wstring ReadFileName(HWND window) {
    std::array<wchar_t, kFileDialogChars> text{};
    GetDlgItemTextW(window, kFileNameEdit, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void PressOk(HWND window) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
}

// A name without a file part (empty, or ending at a backslash) stays as it is.
std::wstring WithDefaultExtension(const FileKindRow& row, std::wstring name) {
    if (!GetFileNamePart(name).empty() && !HasExtension(name) && !DefaultExtension(row).empty())
        name.append(L".").append(DefaultExtension(row));
    return name;
}

bool HasRowExtension(const FileKindRow& row, std::wstring_view name) {
    return name.size() >= kExtensionChars &&
           MatchesPattern(row.pattern, name.substr(name.size() - kExtensionChars));
}

std::wstring WithRowExtension(const FileKindRow& row, std::wstring_view name) {
    return ReplaceFileExtension(name, DefaultExtension(row));
}

bool Confirmed(HookScope& scope, std::uint32_t message) {
    return AskWarningOkCancel(scope.context, scope.window, message) == IDOK;
}

void Refuse(HookScope& scope, std::uint32_t message) { ShowWarning(scope.context, scope.window, message); }

// The result of loading the file's preset-class settings, which are put back afterwards.
std::uint32_t TrialLoad(PrinterContext& context, std::wstring_view file, std::uint32_t flags, bool alsoSave) {
    ListSnapshot snapshot(context);
    SetSettingsFileResult(context, SettingsFileResult::Done);
    LoadSettingsFile(context, file, {.flags = flags});
    if (alsoSave && GetSettingsFileResult(context) == SettingsFileResult::Done)
        SaveSettingsFile(context, file, {.flags = flags});
    return GetSettingsFileResult(context);
}

std::vector<std::wstring> SplitNames(std::wstring_view text) {
    std::vector<std::wstring> names;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(L' ', at), text.size());
        if (end > at)
            names.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Several settings files to take in as presets: each must load.
INT_PTR AcceptSeveralFiles(HookScope& scope, std::wstring_view text) {
    const std::vector<std::wstring> names = SplitNames(text);
    if (GetPresetCount(scope.context) + static_cast<int>(names.size()) - 1 > kPresetListRoom) {
        Refuse(scope, FileMessage::TooManyFiles);
        return TRUE;
    }
    for (const std::wstring& name : names) {
        if (HasWildcard(name))
            return FALSE;
        const std::wstring file = MakeAbsoluteName(WithDefaultExtension(scope.row, name));
        if (TrialLoad(scope.context, file, SettingsFileFlag::PresetClass, false) != SettingsFileResult::Done)
            return TRUE;
    }
    Sheet(scope.context).engine.accepted = true;
    return FALSE;
}

// OK with an empty name stores the folder the dialog shows; the default folder is stored empty.
INT_PTR AcceptSpoolFolder(HookScope& scope, std::wstring text) {
    if (text == L"*.*")
        text.clear();
    if (!text.empty())
        return FALSE;
    // Only the Windows "temp" folder itself is the default; the Windows folder that stands in for a
    // missing one is stored by name.
    const std::wstring folder = MakeAbsoluteName(L"");
    const std::wstring defaultFolder = GetSystemWindowsFolder() + L"\\temp";
    const std::wstring stored = CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, folder.c_str(), -1,
                                               defaultFolder.c_str(), -1) == CSTR_EQUAL
                                    ? std::wstring()
                                    : folder;
    if (GetItemValue(scope.context, Item::wdmSpoolDirectoryAll) != 0)
        WriteDriverRegistryValue(kSpoolFolderValue, stored);
    else
        SetPrinterDataText(scope.context.printer, std::span(stored.c_str(), stored.size() + 1),
                           kSpoolFolderValue);
    SendMessageW(scope.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
}

// The name a save ends with, asked about: a missing file may take the dialog's extension, and
// the file that will then be written is the one whose replacement is asked. Empty: refused.
std::wstring ConfirmSaveName(HookScope& scope, std::wstring name, std::uint32_t wrongExtensionMessage,
                             bool fixOnlyMissing) {
    if (!HasRowExtension(scope.row, name) && (!fixOnlyMissing || !FileOpenable(name))) {
        if (!Confirmed(scope, wrongExtensionMessage))
            return {};
        name = WithRowExtension(scope.row, name);
    }
    // The longer extension may take the path past what the file's item and the ANSI name hold.
    if (MakeAbsoluteName(name).size() > kLongestName) {
        Refuse(scope, FileMessage::NameUnusable);
        return {};
    }
    if (FileOpenable(name) && !Confirmed(scope, FileMessage::Replace))
        return {};
    return name;
}

// The checks of a single name by the dialog's kind; false keeps the dialog open.
bool CheckChosenFile(HookScope& scope, std::wstring& name) {
    switch (scope.row.kind) {
        case PageKind::FileReference: {
            // The stamp is drawn from the file later, so the file must read as a whole.
            int width = 0;
            int height = 0;
            HBITMAP bitmap = LoadBmpFile(name, width, height);
            if (bitmap == nullptr) {
                Refuse(scope, FileMessage::FileUnusable);
                return false;
            }
            DeleteObject(bitmap);
            return true;
        }
        case PageKind::OverlaySave:
            if (name.empty()) {
                Refuse(scope, FileMessage::NameUnusable);
                return false;
            }
            name = ConfirmSaveName(scope, name, FileMessage::OverlayWrongExtension, false);
            return !name.empty();
        case PageKind::OverlayReference:
            if (!FileOpenable(name)) {
                Refuse(scope, FileMessage::FileUnusable);
                return false;
            }
            if (!HasRowExtension(scope.row, name)) {
                Refuse(scope, FileMessage::NameUnusable);
                return false;
            }
            return true;
        case kColourRenderingFileKind:
            return true;
        default:
            break;
    }
    // The settings files: the file must load for this printer.
    name = MakeAbsoluteName(name);
    const bool openPage = scope.row.kind == PageKind::FileOpen;
    const bool convertsSection = openPage && GetPrinterName(scope.context) != GetDriverName(scope.context);
    const std::uint32_t flags = SettingsFileFlag::PresetClass | SettingsFileFlag::DriverSectionOrPresetOnly;
    return TrialLoad(scope.context, name, flags, convertsSection) == SettingsFileResult::Done;
}

INT_PTR SaveSettingsFileOk(HookScope& scope, std::wstring name) {
    name = MakeAbsoluteName(name);
    if (name.size() > kLongestName) {
        Refuse(scope, FileMessage::NameUnusable);
        return TRUE;
    }
    name = ConfirmSaveName(scope, name, FileMessage::WrongExtension, true);
    if (name.empty())
        return TRUE;
    SetDlgItemTextW(scope.window, kFileNameEdit, name.c_str());
    Sheet(scope.context).dialogs.fileAction = FileDialogAction::New;
    return FALSE;
}

INT_PTR OnOk(HookScope& scope) {
    DialogState& state = Sheet(scope.context).dialogs;
    // A button's action stands only for the OK it sends; any other OK starts without one.
    const FileDialogAction pending = std::exchange(state.fileAction, FileDialogAction::None);
    std::wstring text = ReadFileName(scope.window);
    // Blanks part several typed names, unless the whole text names one file with a blank in it.
    if (scope.row.kind == PageKind::FileOpen && text.find(L' ') != std::wstring::npos &&
        !FileExists(MakeAbsoluteName(WithDefaultExtension(scope.row, text)).c_str()))
        return AcceptSeveralFiles(scope, text);
    if (scope.row.kind == PageKind::IntermediateFiles)
        return AcceptSpoolFolder(scope, std::move(text));
    // The dialog itself lists what a pattern matches and opens a folder.
    if (HasWildcard(text) || IsFolder(text))
        return FALSE;
    std::wstring name = WithDefaultExtension(scope.row, text);
    if (name != text)
        SetDlgItemTextW(scope.window, kFileNameEdit, name.c_str());

    if (scope.row.kind == PageKind::FileSave)
        return SaveSettingsFileOk(scope, std::move(name));
    if (scope.row.kind == PageKind::SettingsOpenSave && pending == FileDialogAction::None) {
        // OK stands for New, with New's checks.
        SendMessageW(scope.window, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(FileDialogAction::New), BN_CLICKED), 0);
        return TRUE;
    }
    if (pending != FileDialogAction::New && !CheckChosenFile(scope, name))
        return TRUE;
    if (name != text)
        SetDlgItemTextW(scope.window, kFileNameEdit, name.c_str());
    state.fileAction = pending;
    Sheet(scope.context).engine.accepted = true;
    return FALSE;
}

// The checks of New, Read and Delete; the name they settle on, or empty when refused.
std::wstring CheckButtonName(HookScope& scope, FileDialogAction action, const std::wstring& text) {
    const bool overlayPage = scope.row.kind == PageKind::OverlaySave;
    if (text.empty() || text.back() == L'\\') {
        if (action == FileDialogAction::New)
            Refuse(scope, FileMessage::NameUnusable);
        return {};
    }
    std::wstring name = MakeAbsoluteName(WithDefaultExtension(scope.row, text));
    if (name.size() > kLongestName) {
        Refuse(scope, FileMessage::NameUnusable);
        return {};
    }
    if (!FileOpenable(name) && action != FileDialogAction::New) {
        Refuse(scope,
               action == FileDialogAction::Delete ? FileMessage::DeleteMissing : FileMessage::ReadMissing);
        return {};
    }
    if (!HasRowExtension(scope.row, name)) {
        if (!Confirmed(scope, FileMessage::WrongExtension))
            return {};
        name = WithRowExtension(scope.row, name);
        if (name.size() > kLongestName) {
            Refuse(scope, FileMessage::NameUnusable);
            return {};
        }
        if (!FileOpenable(name) && action != FileDialogAction::New) {
            Refuse(scope, action == FileDialogAction::Delete ? FileMessage::DeleteMissing
                                                             : FileMessage::ReadMissing);
            return {};
        }
    }
    if (FileOpenable(name) && !overlayPage) {
        if (!IsSettingsFileWritable(scope.context, name)) {
            Refuse(scope, FileMessage::SettingsFileReadOnly);
            return {};
        }
        if (action == FileDialogAction::New && !Confirmed(scope, FileMessage::Replace))
            return {};
        if (action == FileDialogAction::Delete && IsPresetFileInUse(scope.context, name)) {
            Refuse(scope, FileMessage::SettingsFileInUse);
            return {};
        }
    }
    if (action == FileDialogAction::Delete && !Confirmed(scope, FileMessage::DeleteConfirm))
        return {};
    return name;
}

INT_PTR OnFileButton(HookScope& scope, FileDialogAction action) {
    const std::wstring text = ReadFileName(scope.window);
    if (HasWildcard(text)) {
        PressOk(scope.window);
        return FALSE;
    }
    const std::wstring name = CheckButtonName(scope, action, text);
    if (name.empty())
        return TRUE;
    SetDlgItemTextW(scope.window, kFileNameEdit, name.c_str());
    if (scope.row.kind == PageKind::OverlaySave) {
        // The overlay page deletes at once and shows the folder again.
        if (!DeleteFileW(name.c_str()))
            ShowSystemErrorMessage(scope.context, GetLastError(), scope.window);
        SetDlgItemTextW(scope.window, kFileNameEdit, std::wstring(scope.row.pattern).c_str());
        PressOk(scope.window);
        return TRUE;
    }
    Sheet(scope.context).dialogs.fileAction = action;
    PressOk(scope.window);
    return TRUE;
}

INT_PTR OnCommand(HookScope& scope, WPARAM wParam) {
    const int id = LOWORD(wParam);
    switch (id) {
        case IDOK:
            return OnOk(scope);
        case IDCANCEL:
            Sheet(scope.context).engine.accepted = false;
            return FALSE;
        case kFileTypeList: {
            if (HIWORD(wParam) != CBN_SELCHANGE)
                return FALSE;
            const bool allFiles = scope.row.kind == kColourRenderingFileKind &&
                                  SendDlgItemMessageW(scope.window, kFileTypeList, CB_GETCURSEL, 0, 0) > 0;
            SetDlgItemTextW(scope.window, kFileNameEdit,
                            allFiles ? L"*.*" : std::wstring(scope.row.pattern).c_str());
            PressOk(scope.window);
            return TRUE;
        }
        case kAllPrintersCheck:
            SetItemValue(scope.context, Item::wdmSpoolDirectoryAll,
                         IsDlgButtonChecked(scope.window, kAllPrintersCheck) == BST_CHECKED ? 1 : 0);
            return FALSE;
        case kDefaultFolderButton:
            SetDlgItemTextW(scope.window, kFileNameEdit, DefaultSpoolFolder().c_str());
            Sheet(scope.context).engine.accepted = false;
            PressOk(scope.window);
            return TRUE;
        case static_cast<int>(FileDialogAction::New):
        case static_cast<int>(FileDialogAction::Read):
        case static_cast<int>(FileDialogAction::Delete):
            return OnFileButton(scope, static_cast<FileDialogAction>(id));
        default:
            return FALSE;
    }
}

}  // namespace

UINT_PTR CALLBACK FileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        auto* context = dialog != nullptr ? reinterpret_cast<PrinterContext*>(dialog->lCustData) : nullptr;
        // A dialog that another caller opened with this hook but without a context stays plain.
        if (context == nullptr)
            return TRUE;
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
        RestoreAppWindowProcs(*context, window);
        if ((Sheet(*context).dialogs.fileKind & PageKind::IntermediateFiles) != 0)
            CheckDlgButton(
                window, kAllPrintersCheck,
                GetItemValue(*context, Item::wdmSpoolDirectoryAll) != 0 ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (message == WM_HELP || message == WM_CONTEXTMENU)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(window, DWLP_USER));
    if (context == nullptr)
        return FALSE;
    HookScope scope{*context, FindFileKind(Sheet(*context).dialogs.fileKind), window};
    return static_cast<UINT_PTR>(OnCommand(scope, wParam));
}

}  // namespace kelm::ui
