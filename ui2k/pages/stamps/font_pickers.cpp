/*
 * Keeps a combo box of font faces in step with two stored items. The entry's index goes into the
 * picker's own item, while the face name goes into a font item and is what finds the entry again
 * at the next fill. Filling enumerates, numbers and then selects; storing copies the user's
 * selection back; resetting goes straight to the fallback face.
 */
#include "pages/stamps/font_pickers.h"

#include <windows.h>

#include <array>
#include <string>

#include "controls/list_rows.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/fonts/font_substitution.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

// The entry whose face is exactly `face`, letter case included: a stored name that differs only
// in case is not the installed face, so it is replaced like any other missing one.
LRESULT FindEntry(HWND combo, const std::wstring& face) {
    // An empty face matches no entry. CB_ERR is negative, so callers need only test the sign.
    if (face.empty())
        return CB_ERR;
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry) {
        if (GetComboRowText(combo, entry) == face)
            return entry;
    }
    return CB_ERR;
}

// CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the index has to be stored here as well.
void SelectEntry(PrinterContext& context, ControlState& picker, LRESULT index) {
    SendMessageW(picker.window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SetControlValueId(context, picker.record, static_cast<std::uint32_t>(index));
}

// The default UI font's entry, else the first; stored in the font item.
void SelectDefaultFace(PrinterContext& context, ControlState& picker, ItemId fontItem) {
    LRESULT index = FindEntry(picker.window, GetDefaultUIFontName(context));
    if (index < 0)
        index = 0;
    SelectEntry(context, picker, index);
    SetRowString(context, FindItemRow(context, fontItem),
                 GetComboRowText(picker.window, static_cast<int>(index)));
}

}  // namespace

void FillFontPicker(PrinterContext& context, PageState&, ControlState& picker, ItemId fontItem) {
    if (picker.window == nullptr)
        return;
    FontEnumeration fill{&context, picker.id(), picker.window};
    HWND desktop = GetDesktopWindow();
    if (HDC screen = GetDC(desktop); screen != nullptr) {
        // A null family name yields one font of each family. The call returns only after the last
        // callback, so the local `fill` may be passed by address.
        EnumFontFamiliesW(screen, nullptr, AddEnumeratedFont, reinterpret_cast<LPARAM>(&fill));
        ReleaseDC(desktop, screen);
    }
    // Numbered only after the enumeration has ended, since an entry inserted ahead of others would
    // shift their indices.
    const LRESULT count = SendMessageW(picker.window, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index)
        SendMessageW(picker.window, CB_SETITEMDATA, static_cast<WPARAM>(index), index);

    std::array<wchar_t, LF_FACESIZE + 1> face{};
    GetRowString(context, FindItemRow(context, fontItem), face);
    // A face that is found leaves the font item untouched; only the fallback below rewrites it.
    if (const LRESULT index = FindEntry(picker.window, face.data()); index >= 0) {
        SelectEntry(context, picker, index);
        return;
    }
    SelectDefaultFace(context, picker, fontItem);
}

void StoreFontPickerChoice(PrinterContext& context, PageState&, ControlState& picker, ItemId fontItem) {
    if (picker.window == nullptr)
        return;
    // CB_GETCURSEL is negative when nothing is selected, and both items then keep their values.
    const LRESULT index = SendMessageW(picker.window, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    SetControlValueId(context, picker.record, static_cast<std::uint32_t>(index));
    SetRowString(context, FindItemRow(context, fontItem),
                 GetComboRowText(picker.window, static_cast<int>(index)));
}

void ResetFontPicker(PrinterContext& context, PageState& page, std::uint16_t pickerId, ItemId fontItem) {
    ControlState* picker = FindControlState(page, pickerId);
    if (picker == nullptr || picker->window == nullptr)
        return;
    SelectDefaultFace(context, *picker, fontItem);
}

}  // namespace kelm::ui
