/*
 * Connects the stamp switch, the stamp list and its buttons to the stored stamps, and sets up the
 * dialogs that edit one stamp. Messages enter at StampPagesOnDialogMessage, which sends those
 * without a control to the dialog set-up and the rest to a choice by control id. A button tells
 * the dialog what to do through a page request; the dialog reads and clears it while it
 * initialises, so the request has to be posted before the dialog opens. The combo index, the value
 * of the list control and the index in the stored list name the same stamp, so code that adds,
 * deletes or selects an entry must keep all three in step.
 */
#include "pages/stamps/stamp_pages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/stamps/font_pickers.h"
#include "settings/resources/messages.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/stamps.h"

namespace kelm::ui {
namespace {

// What the stamp dialogs open with: a dialog edits one kind of stamp.
constexpr std::uint32_t kStampDialogMode = 4;
constexpr std::uint16_t kUnreadStampText = 35900;
constexpr std::uint16_t kBuiltInStampMessage = 10041;
constexpr std::uint16_t kDeleteStampQuestion = 10063;
constexpr std::uint16_t kDeleteStampOrOverlayQuestion = 10029;
// Length of the resource texts read here; the buffers are one character larger, for the closing
// zero.
constexpr std::size_t kNameChars = 64;

// Ties one kind of stamp to the dialog that edits it, the field with its name, the button whose
// rules give its defaults, the caption for editing and the button that creates it.
struct StampKindRow {
    std::uint32_t kind;  // stored value of kdmWmKind
    std::uint16_t dialog;
    std::uint16_t nameField;
    std::uint16_t defaultButton;
    std::uint16_t editCaption;
    std::uint16_t newButton;
};

// Rows are looked up by kind, by dialog and by new button, and the first match wins, so each of
// these three columns must hold distinct values.
constexpr std::array<StampKindRow, 3> kStampKinds{{
    {1, Dialog::KLX_IDD_DIALOG_STAMP_CHAR, StampControl::TextName, StampControl::TextDefault, 5005,
     StampControl::NewText},
    {2, Dialog::KLX_IDD_DIALOG_STAMP_IMAGE, StampControl::ImageName, StampControl::ImageDefault, 5006,
     StampControl::NewImage},
    {3, Dialog::KLX_IDD_DIALOG_OVERLAY, StampControl::OverlayName, StampControl::OverlayDefault, 5007,
     StampControl::NewOverlay},
}};

// The fields that a new stamp starts without.
constexpr std::array<std::uint16_t, 6> kNewStampEmptyFields{
    StampControl::TextName, StampControl::ImageName, StampControl::OverlayName,
    StampControl::Text,     StampControl::ImageFile, StampControl::OverlayFile};

// Returns a pointer into the constant table, which stays valid for the whole run, or null when no
// row matches.
template <typename Match>
const StampKindRow* FindKind(Match match) {
    const auto row = std::find_if(kStampKinds.begin(), kStampKinds.end(), match);
    return row != kStampKinds.end() ? &*row : nullptr;
}

const StampKindRow* KindOfStamp(std::uint32_t kind) {
    return FindKind([kind](const StampKindRow& row) { return row.kind == kind; });
}

// The list entry of the stamp now in the settings: its name, or the text of a stamp that failed.
std::wstring CurrentStampName(PrinterContext& context) {
    // The kind in the settings decides which name field is read; a kind outside 1 to 3 gets the
    // fixed resource text below.
    if (const StampKindRow* row = KindOfStamp(GetItemValue(context, Item::kdmWmKind)))
        return ReadControlText(context, row->nameField);
    std::array<wchar_t, kNameChars + 1> text{};
    LoadResourceString(context, kUnreadStampText, text, false);
    return text.data();
}

LRESULT ComboCount(const ControlState& combo) { return SendMessageW(combo.window, CB_GETCOUNT, 0, 0); }
LRESULT ComboSelection(const ControlState& combo) { return SendMessageW(combo.window, CB_GETCURSEL, 0, 0); }

// Makes each entry's data equal its position again. After entry 6 of nine is deleted, the data
// reads 0 to 5, 7, 8; this turns it into 0 to 7.
void RenumberEntries(const ControlState& combo) {
    const LRESULT count = ComboCount(combo);
    for (LRESULT index = 0; index < count; ++index)
        SendMessageW(combo.window, CB_SETITEMDATA, static_cast<WPARAM>(index), index);
}

// A combo box has no message that changes an entry's text, so the entry is deleted and inserted
// again at the same index. That loses its item data and the selection, so the caller must select
// and renumber afterwards.
void SetEntryText(const ControlState& combo, LRESULT index, const std::wstring& text) {
    SendMessageW(combo.window, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageW(combo.window, CB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

// The combo's entry `index` becomes the current stamp.
void SelectStamp(PrinterContext& context, ControlState& combo, LRESULT index) {
    SetControlValueId(context, combo.record, static_cast<std::uint32_t>(index));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so HandleStampList does not load the stored stamp over
    // settings that are about to be saved.
    SendMessageW(combo.window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// A new stamp starts from the defaults that its dialog's default button sets, without a name.
void PrepareNewStamp(PrinterContext& context, PageState& dialog, std::uint16_t rulesControl) {
    if (auto [owner, control] = FindControlOnAnyPage(context, rulesControl); control != nullptr)
        RunOptionRules(context, owner, control->option, control->record->actionCode);
    // Cleared after the rules have run, so that a name, text or file set by them does not survive.
    for (std::uint16_t field : kNewStampEmptyFields)
        SetControlString(context, field, L"");
    // WM_GETFONT gives null for a window that uses the system font; the font name then stays as
    // the rules left it.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog.window, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    if (font != nullptr && GetObjectW(font, sizeof(face), &face) != 0)
        SetRowString(context, FindItemRow(context, Item::wdmWmFontName), face.lfFaceName);
}

void InitialiseStampDialog(PrinterContext& context, PageState& page) {
    // Read once before any bit is cleared, because the argument in the low 16 bits is needed
    // afterwards. Editing a text stamp posts 0x2000000 + 5005 = 0x200138D; the mask gives back
    // 0x138D, which is string 5005.
    const std::uint32_t requests = GetPageRequests(context);
    if ((requests & StampRequest::StartRules) != 0) {
        ClearPageRequests(context, StampRequest::StartRules);
        PrepareNewStamp(context, page, static_cast<std::uint16_t>(requests & StampRequest::ArgumentMask));
    }
    if ((requests & StampRequest::Caption) != 0) {
        ClearPageRequests(context, StampRequest::Caption);
        std::array<wchar_t, kNameChars + 1> caption{};
        if (LoadResourceString(context, requests & StampRequest::ArgumentMask, caption, false) != 0)
            SetWindowTextW(page.window, caption.data());
    }
    // The kind follows from the dialog that opened. On a page that is none of the three dialogs no
    // row matches and the kind is left alone.
    if (const StampKindRow* row =
            FindKind([&page](const StampKindRow& kind) { return kind.dialog == page.id(); }))
        SetItemValue(context, Item::kdmWmKind, row->kind);
}

// The stored stamps by name, filled once per page window, each entry's data its index.
void FillStampList(PrinterContext& context, ControlState& combo) {
    // A list that already has entries is kept, so a repeated initialisation adds no duplicates.
    if (ComboCount(combo) != 0)
        return;
    const int count = GetStampCount(context);
    {
        // The loop overwrites the settings and the list's own value with one stamp after another.
        // The snapshot's block must end before that value is read for the selection below.
        ListSnapshot kept(context);
        for (int index = 0; index < count; ++index) {
            LoadStamp(context, index);
            SetControlValueId(context, combo.record, static_cast<std::uint32_t>(index));
            const std::wstring name = CurrentStampName(context);
            const LRESULT entry =
                SendMessageW(combo.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageW(combo.window, CB_SETITEMDATA, static_cast<WPARAM>(entry), index);
        }
    }
    SendMessageW(combo.window, CB_SETCURSEL, GetControlValueId(context, combo.record), 0);
}

void DeleteSelectedStamp(PrinterContext& context, PageState& page, ControlState& combo) {
    const LRESULT selected = ComboSelection(combo);
    // CB_ERR is -1, so a list without a selection also ends here and nothing is deleted.
    if (selected < kBuiltInStamps) {
        ShowMessageBox(context, {.textId = kBuiltInStampMessage, .icon = MB_ICONWARNING}, page.window);
        return;
    }
    const ControlState* overlay = FindControlState(page, StampControl::NewOverlay);
    // A missing overlay button counts as hidden; the question that mentions overlays is asked only
    // where the button is shown.
    const bool overlaysHidden =
        overlay == nullptr || (overlay->state & ControlStateBit::HideMask) == ControlStateBit::Hidden;
    const MessageSpec question{
        .textId = overlaysHidden ? kDeleteStampQuestion : kDeleteStampOrOverlayQuestion,
        .icon = MB_ICONWARNING,
        .buttons = MB_OKCANCEL};
    if (ShowMessageBox(context, question, page.window) != IDOK)
        return;
    SendMessageW(combo.window, CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    DeleteStamp(context, static_cast<int>(selected));
    RenumberEntries(combo);
    // The current stamp stays current: one after the deleted stamp moved up with the others.
    LRESULT current = GetControlValueId(context, combo.record);
    // With stamp 7 current, deleting 6 makes it 6. If the current stamp itself is deleted, its
    // index now names the next one; if it was the last, the index equals the count and falls back
    // to 0.
    if (current > selected)
        --current;
    if (current >= ComboCount(combo))
        current = 0;
    LoadStamp(context, static_cast<int>(current));
    SelectStamp(context, combo, current);
    InvalidateRect(combo.window, nullptr, TRUE);
    // Each confirmed deletion sets the switch's value to 0, whether or not the deleted stamp was
    // the current one. Nothing is set when the layout page has no state.
    if (PageState* edit = FindPageState(context, Dialog::KLX_IDD_EDIT))
        if (ControlState* stampSwitch = FindControlState(*edit, StampControl::Switch))
            SetControlValueId(context, stampSwitch->record, 0);
}

// The edit and new-stamp buttons: the stamp's dialog, and the stamp saved when it is accepted.
void EditOrCreateStamp(PrinterContext& context, PageState& page, ControlState& combo, std::uint16_t button) {
    LRESULT selected = ComboSelection(combo);
    LRESULT count = ComboCount(combo);
    bool accepted = false;
    if (button == StampControl::Edit) {
        const StampKindRow* row = KindOfStamp(GetItemValue(context, Item::kdmWmKind));
        if (count > 0 && row != nullptr) {
            // Posted first, since the dialog picks up the caption while OpenSubDialog is still
            // running.
            PostPageRequest(context, StampRequest::Caption + row->editCaption);
            accepted = OpenSubDialog(context, kStampDialogMode, row->dialog, page.window) == IDOK;
            if (accepted)
                SetEntryText(combo, selected, ReadControlText(context, row->nameField));
        }
    } else if (const StampKindRow* row =
                   FindKind([button](const StampKindRow& kind) { return kind.newButton == button; })) {
        PostPageRequest(context, StampRequest::StartRules + row->defaultButton);
        accepted = OpenSubDialog(context, kStampDialogMode, row->dialog, page.window) == IDOK;
        if (accepted) {
            SetItemValue(context, Item::kdmWmKind, row->kind);
            const std::wstring name = ReadControlText(context, row->nameField);
            // CB_ADDSTRING returns the new entry's index, or a negative value on failure, which
            // the test below keeps from being saved.
            selected = SendMessageW(combo.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ++count;
        }
    }
    if (count > 0 && accepted && selected >= 0) {
        // The selection comes before the save so that the list's value already names the entry
        // being stored. Renumbering comes last because both a replaced and an added entry lack
        // their item data.
        SelectStamp(context, combo, selected);
        SaveStamp(context, static_cast<int>(selected));
        RenumberEntries(combo);
    }
    // Redrawn after a cancelled dialog too; a new entry may have filled the list, on which the
    // state of the new-stamp buttons depends.
    for (std::uint16_t id :
         {StampControl::Edit, StampControl::NewText, StampControl::NewImage, StampControl::NewOverlay})
        if (const ControlState* shown = FindControlState(page, id);
            shown != nullptr && shown->window != nullptr)
            InvalidateRect(shown->window, nullptr, TRUE);
}

bool IsCommandOf(UINT message, WPARAM wParam, const ControlState& control) {
    return message == WM_COMMAND && LOWORD(wParam) == control.id();
}

// The switch loads the chosen stamp when it is turned on.
bool HandleStampSwitch(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM lParam) {
    const bool checked = SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool on = GetItemValue(context, Item::kdmFuncSelectWaterMark) != 0;
    // A click that leaves the check mark and the setting equal changes nothing and is reported as
    // not handled.
    if (checked == on)
        return false;
    DispatchControlCommand(context, page, control, wParam, lParam);
    // Read again after the dispatch, which may have turned the stamp off or left it off; only a
    // stamp that is now on needs loading.
    if (GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0)
        return true;
    if (ControlState* combo = FindControlState(page, StampControl::List); combo != nullptr && combo->window) {
        const LRESULT selected = ComboSelection(*combo);
        if (selected >= 0) {
            LoadStamp(context, static_cast<int>(selected));
            SetControlValueId(context, combo->record, static_cast<std::uint32_t>(selected));
        }
    }
    return true;
}

bool HandleStampList(PrinterContext& context, ControlState& combo, UINT message, WPARAM wParam) {
    if (message == WM_INITDIALOG) {
        FillStampList(context, combo);
        return true;
    }
    if (!IsCommandOf(message, wParam, combo) || HIWORD(wParam) != CBN_SELCHANGE)
        return false;
    const LRESULT selected = ComboSelection(combo);
    if (selected >= 0) {
        LoadStamp(context, static_cast<int>(selected));
        SetControlValueId(context, combo.record, static_cast<std::uint32_t>(selected));
    }
    return true;
}

INT_PTR HandleStampControl(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                           WPARAM wParam, LPARAM lParam) {
    // A command meant for another control is ignored; other messages, such as WM_INITDIALOG, go on
    // to the cases below.
    if (message == WM_COMMAND && LOWORD(wParam) != control.id())
        return 0;
    ControlState* combo = FindControlState(page, StampControl::List);
    const bool listOpen = combo != nullptr && combo->window != nullptr;
    switch (control.id()) {
        case StampControl::FontPicker:
            if (message == WM_INITDIALOG) {
                FillFontPicker(context, page, control, Item::wdmWmFontName);
                RefreshControl(context, page, control);
                return 1;
            }
            if (message != WM_COMMAND)
                return 0;
            StoreFontPickerChoice(context, page, control, Item::wdmWmFontName);
            return 1;
        case StampControl::TextDefault:
            if (message != WM_COMMAND)
                return 0;
            DispatchControlCommand(context, page, control, wParam, lParam);
            // Must follow the dispatch, since the default button's rules may change the font name
            // that the picker shows.
            ResetFontPicker(context, page, StampControl::FontPicker, Item::wdmWmFontName);
            return 1;
        case StampControl::Switch:
            return message == WM_COMMAND && HandleStampSwitch(context, page, control, wParam, lParam) ? 1 : 0;
        case StampControl::List:
            return HandleStampList(context, control, message, wParam) ? 1 : 0;
        case StampControl::Delete:
            if (message != WM_COMMAND || !listOpen)
                return 0;
            DeleteSelectedStamp(context, page, *combo);
            return 1;
        case StampControl::Edit:
        case StampControl::NewText:
        case StampControl::NewImage:
        case StampControl::NewOverlay:
            if (message != WM_COMMAND || !listOpen)
                return 0;
            EditOrCreateStamp(context, page, *combo, control.id());
            return 1;
        default:
            return 0;
    }
}

}  // namespace

INT_PTR StampPagesOnDialogMessage(PrinterContext& context, PageState& page, ControlState* control,
                                  UINT message, WPARAM wParam, LPARAM lParam) {
    if (control == nullptr) {
        if (message == WM_INITDIALOG)
            InitialiseStampDialog(context, page);
        return 0;
    }
    return HandleStampControl(context, page, *control, message, wParam, lParam);
}

std::optional<bool> StampControlDisabled(PageState& page, std::uint16_t controlId) {
    const ControlState* combo = FindControlState(page, StampControl::List);
    if (combo == nullptr || combo->window == nullptr)
        return std::nullopt;
    // No selection is -1, which is below the first deletable index 5 and so disables the button as
    // well.
    if (controlId == StampControl::Delete)
        return ComboSelection(*combo) < kBuiltInStamps;
    // Any id other than the delete button gets this answer, so callers should ask only for
    // controls that depend on a full list. At 31 entries one more fits; at 32 the answer is true.
    return ComboCount(*combo) >= kMaxStamps;
}

}  // namespace kelm::ui
