// What a page does itself on Apply and on its commands: the page's rule check, the sheet's
// apply once every page accepted, the preset save from the frame's extra buttons and the
// closing buttons of the sub-dialogs.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include "dialogs/sub_dialogs.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_closing.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "pages/presets/preset_messages.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/messages.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"
#include "sheets/sheet_commit.h"

namespace kelm::ui {
namespace {

// kdmPresetNo holds the preset index + this; lower values mean no preset is selected.
constexpr std::uint32_t kFirstPresetNumber = 119;
constexpr std::uint16_t kPresetNameField = 2145;
constexpr std::uint16_t kSavePresetDialog = 1032;
constexpr std::uint32_t kSavePresetDialogMode = 4;
constexpr std::uint16_t kPresetsPage = 1001;
constexpr std::uint16_t kPresetIconList = 2001;
constexpr int kLastSavedPreset = 15;
// A preset file of the driver set itself ends in this letter: it is never overwritten.
constexpr wchar_t kShippedFileMark = L'r';

const ControlRecord kEmptyControlRecord{};

int CurrentPresetIndex(const PrinterContext& context) {
    return static_cast<int>(GetItemValueId(context, Item::kdmPresetNo)) -
           static_cast<int>(kFirstPresetNumber);
}

// The pages of the sheet whose dialogs exist: each of them gets PSN_APPLY.
std::size_t CountOpenSheetPages(PrinterContext& context, HWND frame) {
    std::size_t count = 0;
    for (const PageState& page : Sheet(context).pages) {
        if (page.window != nullptr && IsWindow(page.window) && GetParent(page.window) == frame)
            ++count;
    }
    return count;
}

bool DoesSheetApply(const PrinterContext& context, const PageRecord& page) {
    if ((page.kind & (PageKind::DocumentSheet | PageKind::DeviceSheet)) != 0)
        return true;
    return (page.kind & PageKind::TabView) != 0 &&
           GetPresentUiMode(context) != Value::KDMPRESENTUIMODE_PRESET;
}

// The sheet's apply, done for the first page of the context once every open page accepted.
void CommitAcceptedSheet(PrinterContext& context, HWND frame) {
    PageState* first = FindPageState(context, Sheet(context).engine.firstPageId);
    if (first == nullptr || !DoesSheetApply(context, *first->record))
        return;
    // Before Windows 2000 the page commits nothing here: it only takes the start mark away.
    if (!IsWindows2000OrLater()) {
        SetItemValue(context, Item::wdmUIStart, 0);
    } else {
        if (first->window != nullptr)
            SendMessageW(frame, PSM_UNCHANGED, reinterpret_cast<WPARAM>(first->window), 0);
        SetItemValue(context, Item::wdmUIStart, 0);
        ApplySheetSettings(context);
        SetItemValue(context, Item::wdmUIStart, 1);
    }
    ClearItemChangeMarks(context);
    RefreshPage(context, first, true);
    if ((first->record->kind & PageKind::DocumentSheet) != 0)
        BroadcastPageEvent(context, PageEngineEvent::DocumentApplied);
}

// A dialog opened from a sheet page is owned by the sheet's frame, which GetParent also gives: only
// a child window is one of the frame's pages.
bool IsSheetPage(HWND window) {
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0)
        return false;
    const HWND parent = GetParent(window);
    return parent != nullptr && SendMessageW(parent, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

INT_PTR AnswerNotify(HWND window, LONG_PTR result) {
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

bool CheckPageRules(PrinterContext& context, PageState& page) {
    EngineFields& engine = Sheet(context).engine;
    const OptionNode* option =
        page.record->symbol != 0 ? GetOptionNodeForSymbol(context, page.record->symbol) : nullptr;
    engine.accepted = true;
    if (option == nullptr)
        return false;
    ControlState pageControl{.record = &kEmptyControlRecord, .symbol = page.record->symbol, .option = option};
    const bool rejected = ApplyControlValue(context, &page, pageControl, 0, false);
    return rejected || !engine.accepted;
}

std::optional<INT_PTR> ApplyPage(PrinterContext& context, PageState& page, HWND window) {
    EngineFields& engine = Sheet(context).engine;
    const HWND frame = GetParent(window);
    engine.applying = true;
    if ((GetPageRequests(context) & PageRequest::FrameButtonsReplaced) != 0) {
        const WORD command = GetDlgItem(frame, PageCommand::OverwritePreset) != nullptr
                                 ? PageCommand::OverwritePreset
                                 : PageCommand::SaveAsNewPreset;
        PostMessageW(window, WM_COMMAND, command, 0);
        engine.applying = false;
        engine.pagesAccepted = 0;
        return AnswerNotify(window, PSNRET_INVALID_NOCHANGEPAGE);
    }
    if (CheckPageRules(context, page)) {
        const auto current = reinterpret_cast<HWND>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
        if (PageState* shown = FindPageByWindow(context, current))
            RefreshPage(context, shown, true);
        engine.applying = false;
        engine.pagesAccepted = 0;
        return AnswerNotify(window, PSNRET_INVALID_NOCHANGEPAGE);
    }
    SetWindowLongPtrW(window, DWLP_MSGRESULT, PSNRET_NOERROR);
    engine.accepted = true;
    // A later page may still refuse: the settings are committed once the last open page accepted.
    if (++engine.pagesAccepted >= CountOpenSheetPages(context, frame)) {
        engine.pagesAccepted = 0;
        CommitAcceptedSheet(context, frame);
    }
    engine.applying = false;
    return std::nullopt;
}

namespace {

bool StopPresetSave(PrinterContext& context, PageState& page) {
    DispatchDialogMessage(context, &page, nullptr, PageMessage::ChangeRejected, 0, 0);
    return false;
}

// The overwrite target: the preset named in the name field, made current when the user agrees.
bool ChooseOverwrittenPreset(PrinterContext& context, PageState& page, HWND window) {
    const std::wstring name = [&] {
        std::array<wchar_t, kPathChars> text{};
        GetControlString(context, kPresetNameField, text);
        return std::wstring(text.data());
    }();
    if (name.empty()) {
        ShowWarning(context, window, presets::Message::NameMissing);
        return StopPresetSave(context, page);
    }
    const int current = CurrentPresetIndex(context);
    const int found = FindPresetByName(context, name, current);
    if (found < 0)
        return true;
    // The first preset is the driver's own and is never overwritten, as a protected one.
    if (found == 0 || !IsPresetWritable(context, found)) {
        ShowWarning(context, window, presets::Message::PresetProtected);
        return StopPresetSave(context, page);
    }
    if (found != current) {
        if (ShowStyledMessage(context, window, presets::Message::PresetExists, MB_ICONWARNING, MB_YESNO) !=
            IDYES)
            return StopPresetSave(context, page);
        SetItemValueId(context, Item::kdmPresetNo, static_cast<std::uint32_t>(found) + kFirstPresetNumber);
    }
    return true;
}

// The current preset's file, or a new user file when it has none or is one of the driver set's.
void EnsureWritablePresetFile(PrinterContext& context) {
    if (GetItemValueId(context, Item::kdmPresetNo) < kFirstPresetNumber) {
        AppendPresetEntry(context, MakeNewUserSettingsFileName(context),
                          ReadItemText(context, Item::wdmPresetName),
                          ReadItemText(context, Item::wdmPresetComment));
        SetItemValueId(context, Item::kdmPresetNo,
                       static_cast<std::uint32_t>(GetPresetCount(context)) + kFirstPresetNumber - 1);
        return;
    }
    const std::wstring key = FormatPresetKey(CurrentPresetIndex(context));
    const std::wstring file = ReadIniString(GetPrinterSectionName(context), key.c_str(), L"", kPathChars,
                                            GetSettingsIniPath(context));
    const bool shipped = file.size() > 2 && (file.back() | 0x20) == kShippedFileMark;
    if (file.empty() || shipped)
        WriteStoredListKey(context, key, MakeNewUserSettingsFileName(context));
}

void SavePresetFromPage(PrinterContext& context, PageState& page, HWND window, WORD command, bool fromFrame) {
    if (command == PageCommand::SaveAsNewPreset)
        PostPageRequest(context, PageRequest::PresetSaveRunning);
    EngineFields& engine = Sheet(context).engine;
    const bool accepted = engine.accepted;
    const bool rejected = CheckPageRules(context, page);
    engine.accepted = accepted;
    if (rejected) {
        ClearPageRequests(context, PageRequest::PresetSaveRunning);
        RefreshPage(context, &page, false);
        return;
    }
    if (command == PageCommand::OverwritePreset) {
        if (!ChooseOverwrittenPreset(context, page, window))
            return;
    } else if (OpenSubDialog(context, kSavePresetDialogMode, kSavePresetDialog, window) == IDCANCEL) {
        return;
    }
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    EnsureWritablePresetFile(context);
    const int index = CurrentPresetIndex(context);
    if (index >= 1 && index <= kLastSavedPreset) {
        SavePresetByIndex(context, index);
        ReinitPresetControls(context);
        SetItemValueId(context, Item::kdmPresetNo, static_cast<std::uint32_t>(index) + kFirstPresetNumber);
    }
    if (fromFrame) {
        ClearPageRequests(context, PageRequest::FrameButtonsReplaced);
        PostMessageW(window, WM_COMMAND, PageCommand::PressOk, 0);
    }
    SetCursor(previous);
}

// The presets page keeps the chosen preset's values but the paper source, media, output tray and
// colour, which the user set on the other pages.
void ReapplyCurrentPreset(PrinterContext& context, PageState& page) {
    ControlState* icons = FindControlState(page, kPresetIconList);
    const int index = CurrentPresetIndex(context);
    if (icons == nullptr || index < 0 || index > kLastSavedPreset)
        return;
    constexpr ItemId kKept[] = {Item::dmDefaultSource, Item::kdmMediaType, Item::kdmOutputTrayID,
                                Item::dmColor};
    std::array<std::uint32_t, std::size(kKept)> values{};
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = GetItemValue(context, kKept[n]);
    ApplyPresetByIndex(context, index);
    for (std::size_t n = 0; n < values.size(); ++n)
        SetItemValue(context, kKept[n], values[n]);
    RunOptionRules(context, &page, icons->option, icons->record->actionCode);
}

INT_PTR RouteCommandToControls(PrinterContext& context, PageState& page, HWND window, WPARAM wParam,
                               LPARAM lParam) {
    bool handled = false;
    for (ControlState& control : page.controls) {
        if (control.window != nullptr && RouteControlCommand(context, page, control, wParam, lParam)) {
            handled = true;
            break;
        }
    }
    if (!handled)
        return FALSE;
    if (page.id() == kPresetsPage)
        ReapplyCurrentPreset(context, page);
    if (AnyItemChanged(context))
        SendMessageW(GetParent(window), PSM_CHANGED, reinterpret_cast<WPARAM>(window), 0);
    RefreshPage(context, &page, false);
    return TRUE;
}

}  // namespace

std::optional<INT_PTR> HandlePageCommand(PrinterContext& context, PageState& page, HWND window, WPARAM wParam,
                                         LPARAM lParam) {
    WORD command = LOWORD(wParam);
    if (const ControlState* control = FindControlState(page, command);
        control != nullptr && (control->flags & ControlFlag::SavePresetButton) != 0)
        command = PageCommand::SaveAsNewPreset;
    switch (command) {
        case PageCommand::SaveAsNewPreset:
        case PageCommand::OverwritePreset:
            SavePresetFromPage(context, page, window, command, LOWORD(wParam) == command);
            return TRUE;
        case PageCommand::PressOk:
            PostMessageW(GetParent(window), PSM_PRESSBUTTON, PSBTN_OK, 0);
            return TRUE;
        case IDHELP:
            WinHelpW(window, GetHelpFilePath(context).c_str(), HELP_CONTEXT, page.record->helpId);
            return TRUE;
        case IDOK:
        case IDCANCEL:
        case IDYES:
        case IDNO:
        case IDCLOSE:
            // On a sheet the frame's own buttons end it; a page there is never ended like a dialog.
            if (IsSheetPage(window))
                return RouteCommandToControls(context, page, window, wParam, lParam);
            CloseSubDialog(context, page, window, command);
            return TRUE;
        default:
            return RouteCommandToControls(context, page, window, wParam, lParam);
    }
}

}  // namespace kelm::ui
