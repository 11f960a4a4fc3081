// The save-preset dialog: the name a new or overwritten preset is saved under, checked against the
// stored presets before the dialog may close.
#include <windows.h>

#include <string>

#include "engine/page_procedures.h"
#include "model/items/context_words.h"
#include "model/items/item_text.h"
#include "pages/presets/preset_common.h"
#include "pages/presets/preset_messages.h"
#include "pages/presets/presets_module.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

using namespace presets;

constexpr std::uint32_t kCopyOfText = 564;

// Why the name cannot be saved under, as the string of the message; 0 when it can. `index` is
// the preset the name stands for (-1 for a new one); a question answered No is a refusal too.
std::uint32_t CheckSaveName(PrinterContext& context, HWND dialog, const std::wstring& name, int& index) {
    if (name.empty())
        return Message::NameMissing;
    const int current = CurrentPresetIndex(context);
    index = FindPresetByName(context, name, current);
    if (current >= 0) {
        if (index < 0)
            index = current;
        else if (index != current)
            return Message::NameOfAnotherPreset;
    } else if (index < 0 && GetPresetCount(context) >= kPresetLimit) {
        return Message::ListFull;
    }
    if (index >= 0 && !IsPresetWritable(context, index))
        return Message::PresetProtected;
    if (index == 0)
        return current == 0 ? Message::FirstPresetFixed : Message::FirstPresetName;
    if (index >= 1 && current < 0 &&
        ShowPresetWarning(context, dialog, Message::PresetExists, MB_YESNO) != IDYES)
        return Message::PresetExists;
    return 0;
}

}  // namespace

void ProposeSavePresetName(PrinterContext& context) {
    std::array<wchar_t, kPathChars> prefix{};
    LoadResourceString(context, kCopyOfText, prefix, true);
    const std::wstring name = ReadControlText(context, Control::EditPageName);
    if (FindPresetByName(context, name, CurrentPresetIndex(context)) >= 0)
        SetControlString(context, Control::SaveDialogName, std::wstring(prefix.data()) + name);
}

namespace presets {

std::intptr_t SavePresetDialogMessage(PrinterContext& context, PageState& page, UINT message, WPARAM wParam) {
    if ((GetPageRequests(context) & PageRequest::PresetSaveRunning) != 0) {
        SetCurrentPresetIndex(context, -1);
        ClearPageRequests(context, PageRequest::PresetSaveRunning);
    }
    if (message == WM_INITDIALOG) {
        ProposeSavePresetName(context);
        return 0;
    }
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK)
        return 0;
    int index = -1;
    const std::uint32_t refusal =
        CheckSaveName(context, page.window, ReadControlText(context, Control::MaintenanceName), index);
    if (refusal != 0) {
        if (refusal != Message::PresetExists)
            ShowPresetWarning(context, page.window, refusal);
        FocusField(page.window, Control::SaveDialogName);
        return 1;
    }
    SetCurrentPresetIndex(context, index);
    return 0;
}

}  // namespace presets
}  // namespace kelm::ui
