// Small services that the page engine and the feature pages share: the dialog-message dispatch to
// the page extensions, the hide and disable state from the option's rules, lookups by window, the
// static tables that attach pictures and texts to controls, the font lists of the current
// settings and the display text of an option's value.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sheet_work.h"

namespace kelm::ui {

// The built-in page hook, then every page extension's dialog-message callback in table order; the
// first nonzero answer ends it.
INT_PTR DispatchDialogMessage(PrinterContext& context, PageState* page, ControlState* control, UINT message,
                              WPARAM wParam, LPARAM lParam);

// Nonzero when the option, or for a pick option the value `valueId`, is hidden by its rule.
std::uint32_t IsControlHidden(PrinterContext& context, const OptionNode* option, std::uint32_t valueId);
// The disable bits the rules give the control now (0-3); the state word is left as it is.
std::uint16_t EvaluateControlDisableState(PrinterContext& context, PageState& page, ControlState& control);
bool DisableStateNeedsRefresh(PrinterContext& context, PageState& page, ControlState& control);
bool HideStateNeedsRefresh(PrinterContext& context, ControlState& control);

PageState* FindPageByWindow(PrinterContext& context, HWND window);
// On the page, or on every page in page order when `page` is null.
ControlState* FindControlByWindow(PrinterContext& context, PageState* page, HWND window);
// False for the status and version dialogs, which change nothing.
bool IsEditingSubDialog(std::uint16_t dialogId);

// The picture and text of a list entry from the list-entry picture table; 0 = none.
std::uint16_t GetListEntryPictureId(const ControlState& control, std::uint32_t entryValue);
std::uint16_t GetListEntryTextId(const ControlState& control, std::uint32_t entryValue);
// The caption override of the control being drawn (0 = none; kEmptyCaption = an empty caption).
inline constexpr std::uint16_t kEmptyCaption = 65535;
void SetControlTextOverride(PrinterContext& context, const ControlState& control);
void ClearControlTextOverride(PrinterContext& context);

// The device fonts, then the option fonts, of the current settings.
std::size_t CountFontNames(const PrinterContext& context);
// The empty text for an index past both lists.
std::wstring GetFontName(const PrinterContext& context, std::size_t index);
// Installs `rows` as the font-substitution table of the settings; without rows the printer's
// default table is loaded again. The first replacement within the context keeps the table the
// settings held aside, until the snapshot taken before it is popped.
void ReplaceFontTable(PrinterContext& context, std::optional<std::vector<FontSubstitutionRow>> rows);
// The device font that a TrueType face is printed with; the first font name when none is set.
std::wstring FindFontSubstitute(const PrinterContext& context, std::wstring_view trueTypeName);

// The display text of the current value of the option of `symbol`.
std::wstring FormatOptionValueText(PrinterContext& context, SymbolId symbol, std::size_t length);

// A region of the printer picture: a click or the pointer on it stands for `value` of the picture's
// combo, while `conditionItem` reads 1 and `secondItem` has `secondValue`. Shifts move the
// rectangle by dx while their item reads 1.
struct PictureShift {
    ItemId item;
    std::int32_t dx;
    std::int32_t dy;
};
struct PictureRegion {
    RECT rectangle;
    ItemId conditionItem;  // 0 = no condition
    std::uint16_t value;
    ItemId secondItem;  // 0 = no condition
    std::uint32_t secondValue;
    std::span<const PictureShift> shifts;
};
std::span<const PictureRegion> GetSourceTrayPictureRegions();
std::span<const PictureRegion> GetOutputTrayPictureRegions();

// On: the designated-page tray list marks chapter trays.
constexpr bool IsTrayMarkSwitchOn() { return true; }

// Gives the dialog's child windows back their class's own procedure when a host application is
// known to subclass them.
void RestoreAppWindowProcs(PrinterContext& context, HWND dialog);

}  // namespace kelm::ui
