// The preset icon lists: one row per stored preset, its text the preset's key, drawn as a thumbnail
// of what the preset prints with its name below. Drawing takes both from the preset value cache,
// so that a repaint reads no file while the presets stay as they are.
#include <algorithm>
#include <array>
#include <string>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/list_controls.h"
#include "controls/list_rows.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/presets/preset_list_entries.h"
#include "preview/option_pictures.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

constexpr int kFirstPresetRow = 0;
// The speaker's own beep, not a sound of the system's scheme.
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr int kCaptionPadding = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr std::size_t kPresetNameChars = 37;  // wdmPresetName with its terminator

// The selected preset's thumbnail keeps the paper source, media type, output tray and colour that
// are chosen now.
constexpr std::array<ItemId, 4> kCurrentChoiceItems{Item::dmDefaultSource, Item::dmMediaType,
                                                    Item::kdmOutputTrayID, Item::dmColor};

void ApplyPresetOfRow(PrinterContext& context, ControlState& control, HWND list, int row) {
    ApplyPreset(context, GetListRowText(list, row));
    SetRowValueId(context, control.itemRow, GetListRowValue(list, row));
}

COLORREF RowBackground(const ControlState& control, const DRAWITEMSTRUCT& item) {
    if (control.disabled())
        return GetSysColor(COLOR_BTNFACE);
    return (item.itemState & ODS_SELECTED) != 0 ? GetSysColor(COLOR_HIGHLIGHT) : kWhite;
}

COLORREF CaptionColour(COLORREF background) {
    if (background == GetSysColor(COLOR_HIGHLIGHT))
        return GetSysColor(COLOR_HIGHLIGHTTEXT);
    return background == GetSysColor(COLOR_BTNFACE) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
}

// The list name of the preset whose settings the preview took, from the value cache or the
// preset's file; a preset that could not be read is named from the list itself.
std::wstring PreviewedPresetName(PrinterContext& context, ControlState& control, int row, bool previewed) {
    if (!previewed)
        return ReadPresetEntryText(context, control, row, PresetEntryPart::Name);
    std::array<wchar_t, kPresetNameChars> name{};
    if (!GetRowString(context, FindItemRow(context, Item::wdmPresetName), name))
        return {};
    return name.data();
}

// The preset's name in a band at the bottom of the row; the rest of the row is the thumbnail.
void DrawPresetCell(PrinterContext& context, PageState& page, ControlState& control,
                    const DRAWITEMSTRUCT& item, const std::wstring& name) {
    HDC dc = item.hDC;
    const COLORREF background = RowBackground(control, item);
    PreviewState& preview = Sheet(context).preview;
    const COLORREF keptBackground = preview.backgroundColour;
    preview.backgroundColour = background;

    HFONT font = reinterpret_cast<HFONT>(SendMessageW(page.window, WM_GETFONT, 0, 0));
    HGDIOBJ keptFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int nameHeight = MeasureText(dc, name.empty() ? nullptr : name.c_str()).cy;
    RECT band = item.rcItem;
    band.top = std::max(item.rcItem.top, item.rcItem.bottom - nameHeight - kCaptionPadding);
    const COLORREF keptBack = SetBkColor(dc, background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    SetBkColor(dc, keptBack);
    const int keptMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF keptText = SetTextColor(dc, CaptionColour(background));
    DrawTextW(dc, name.c_str(), -1, &band, kCaptionFormat);
    SetTextColor(dc, keptText);
    SetBkMode(dc, keptMode);
    if (keptFont != nullptr)
        SelectObject(dc, keptFont);

    RECT picture = item.rcItem;
    picture.bottom = band.top;
    auto [previewPage, previewControl] = FindControlOnAnyPage(context, control.record->linkedControl);
    if (previewControl != nullptr)
        PaintOptionPicture(context, *previewPage, *previewControl, dc, &picture);
    preview.backgroundColour = keptBackground;
}

}  // namespace

int InitPresetList(PrinterContext& context, PageState& page, ControlState& control) {
    if (FillListRows(context, page, control, true, GetPresetCount(context)))
        RefreshListBoxControl(context, page, control);
    return 0;
}

bool PresetListCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM) {
    HWND list = ControlWindow(page, control);
    const std::optional<int> row = PickedListRow(list, wParam);
    if (!row)
        return false;
    UsePresetValueCache(context, {}, PresetCacheOperation::Free);
    PushSettingsSnapshot(context);
    ApplyPreset(context, GetListRowText(list, *row));
    const bool refused = ApplyControlValue(context, &page, control, 0, false);
    if (!refused) {
        SetRowValueId(context, control.itemRow, GetListRowValue(list, *row));
        PopSettingsSnapshot(context, false);
    } else {
        PopSettingsSnapshot(context, true);
        MessageBeep(kSimpleBeep);
        ApplyPresetOfRow(context, control, list, kFirstPresetRow);
        if (GetItemValue(context, Item::kdmHiddenFunc13) != 0 ||
            GetItemValue(context, Item::kdmHiddenFunc14) != 0)
            RunOptionRules(context, &page, control.option, control.record->actionCode);
        RefreshListBoxControl(context, page, control);
    }
    RefreshPage(context, &page, true);
    return true;
}

bool PresetListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message, WPARAM,
                       LPARAM lParam) {
    if (message != WM_DRAWITEM)
        return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    HWND list = ControlWindow(page, control);
    if (item == nullptr || item->CtlID != control.id() ||
        (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0 || item->itemID == static_cast<UINT>(-1) ||
        list == nullptr)
        return false;
    {
        // The thumbnail is drawn on settings that are put back, change marks and all, and the
        // preset comes from the value cache or its file, never through the apply, which may
        // rewrite the list or ask the user.
        ListSnapshot drawing(context);
        std::array<std::uint32_t, kCurrentChoiceItems.size()> current{};
        for (std::size_t index = 0; index < kCurrentChoiceItems.size(); ++index)
            current[index] = GetItemValueId(context, kCurrentChoiceItems[index]);
        const int row = static_cast<int>(item->itemID);
        const std::wstring name =
            PreviewedPresetName(context, control, row, PreviewPreset(context, GetListRowText(list, row)));
        const bool selectedRow = row == GetListSelection(list);
        if ((item->itemAction & ODA_DRAWENTIRE) != 0 && selectedRow) {
            for (std::size_t index = 0; index < kCurrentChoiceItems.size(); ++index)
                SetItemValueId(context, kCurrentChoiceItems[index], current[index]);
        }
        // Without a page the rules open no dialog.
        RunOptionRules(context, nullptr, control.option, control.record->actionCode);
        if (item->itemData != 0)
            DrawPresetCell(context, page, control, *item, name);
    }
    if ((item->itemAction & ODA_FOCUS) != 0 || (item->itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item->hDC, &item->rcItem);
    return true;
}

}  // namespace kelm::ui
