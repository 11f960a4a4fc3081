// The text edits and the numeric edits with their unit. Typed text is stored at once without
// rules; a numeric edit runs its option's rules when it loses the focus, and shows its value in
// the display format again on the next refresh.
#include <windows.h>

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "controls/display_numbers.h"
#include "controls/edit_records.h"
#include "controls/text_controls.h"
#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr std::size_t kTextChars = 1025;
constexpr std::size_t kUnitChars = 16;
constexpr std::size_t kFormattedChars = 32;
constexpr int kFilePathLimit = 260;
constexpr int kPlainNumberLimit = 6;
constexpr wchar_t kBackspace = 8;
// Two characters, a backslash and an n, not a line feed. The shown break is a real carriage return
// and line feed.
constexpr std::wstring_view kStoredBreak = L"\\n";
constexpr std::wstring_view kShownBreak = L"\r\n";

// A row in Area::None has no value to read or write: TextEditCommand ignores its edit, and
// RefreshTextEdit keeps the window's own text.
bool HasStorage(const ItemRow* row) { return row != nullptr && row->area != Area::None; }

// A multi-line edit shows the stored "\n" as a line break and stores a line break back as "\n".
std::wstring ToStored(HWND window, std::wstring text) {
    return IsMultiLine(window) ? ReplaceAll(std::move(text), kShownBreak, kStoredBreak) : text;
}

// With the suffix rules the unit strings of lengths name the display unit in use.
std::wstring UnitText(PrinterContext& context, const NumericValue* record) {
    // Empty when there is no record or no unit string, so that callers can append the result
    // without asking.
    if (record == nullptr || record->unitStringId == 0)
        return {};
    // One character longer than kUnitChars and filled with zeros; the result is read up to the
    // first zero.
    std::array<wchar_t, kUnitChars + 1> unit{};
    LoadResourceString(context, record->unitStringId, unit, true);
    return unit.data();
}

std::int32_t ValueIdOf(const PrinterContext& context, const ControlState& control) {
    return static_cast<std::int32_t>(GetRowValueId(context, control.itemRow));
}

// The answer of a page extension to a shown-value event, in item units; nothing when none answered.
std::optional<std::int32_t> AskShownValue(PrinterContext& context, ControlState& control,
                                          std::uint32_t event) {
    // The event goes out with a value of 0, and an extension answers by writing its number in
    // display units. A value still 0 counts as no answer, so 0 itself cannot be given as one.
    NumericControlValue shown{control.record, 0};
    BroadcastPageEvent(context, event, &shown);
    if (shown.value == 0)
        return std::nullopt;
    return static_cast<std::int32_t>(DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(shown.value)));
}

// Tells the page extensions a number and ignores what they write back. The unit depends on the
// event: NumericTyped carries the number as typed, in display units for a length, while NumericSet
// carries item units.
void Announce(PrinterContext& context, ControlState& control, std::uint32_t event, std::int32_t value) {
    NumericControlValue announced{control.record, static_cast<std::uint32_t>(value)};
    BroadcastPageEvent(context, event, &announced);
}

// Whether a number fits the item's value type; a number that does not is refused, not wrapped.
bool FitsItem(const ItemRow& row, std::int64_t value) {
    // The number comes in as 64 bits, so it is compared with unsigned limits without a change of
    // sign. An Int8 item takes 127 and refuses 128.
    switch (row.type) {
        case ValueType::Int8:
            return value >= std::numeric_limits<std::int8_t>::min() &&
                   value <= std::numeric_limits<std::int8_t>::max();
        case ValueType::Int16:
            return value >= std::numeric_limits<std::int16_t>::min() &&
                   value <= std::numeric_limits<std::int16_t>::max();
        case ValueType::UInt8:
            return value >= 0 && value <= std::numeric_limits<std::uint8_t>::max();
        case ValueType::UInt16:
            return value >= 0 && value <= std::numeric_limits<std::uint16_t>::max();
        case ValueType::UInt32:
            // No upper test is needed: the callers pass 32-bit signed numbers, which lie within
            // the type once they are not negative.
            return value >= 0;
        default:
            return true;
    }
}

// Lengths are never negative.
bool Fits(const ControlState& control, std::int64_t value) {
    // Reads the item row without a test, so callers must have made sure that there is one.
    // NumericEditCommand and NumericEditMessage both do.
    return FitsItem(*control.itemRow, value) && !(ShowsLength(control) && value < 0);
}

// The number the text shows: in item units, and the typed number in display units for lengths.
struct TypedNumber {
    // The two numbers are equal unless the control shows a length with a numeric record.
    std::int32_t typed = 0;
    std::int32_t value = 0;
};

std::optional<TypedNumber> ReadTypedNumber(PrinterContext& context, const ControlState& control,
                                           const NumericValue* record, std::wstring_view text) {
    // FormatShownValue makes the same distinction. The two must agree, or a text written by a
    // refresh would be read back in another unit or scale.
    if (record != nullptr && ShowsLength(control)) {
        const std::optional<std::int32_t> typed = ParseDisplayNumber(text, DisplayScale(context));
        if (!typed)
            return std::nullopt;
        // A negative length is not converted. It gets the value -1, which Fits refuses for every
        // length.
        if (*typed < 0)
            return TypedNumber{*typed, -1};
        return TypedNumber{*typed, static_cast<std::int32_t>(DisplayUnitsToItem(context, 0, *typed))};
    }
    const std::optional<std::int32_t> typed =
        ParseDisplayNumber(text, record != nullptr ? ScaleOf(*record) : 0);
    if (!typed)
        return std::nullopt;
    return TypedNumber{*typed, *typed};
}

// The stored length as plain text, without the limits FormatShownValue applies. NumericEditMessage
// compares the edit's text with it to see whether the user has changed anything.
std::wstring FormatLength(PrinterContext& context, const NumericValue* record, std::int32_t valueId) {
    const auto shown = static_cast<std::int32_t>(ItemToDisplayUnits(context, 0, valueId));
    return FormatScaledNumber(DisplayScale(context), shown) + UnitText(context, record);
}

// The value a numeric edit shows after a refresh: lengths kept inside the record's and the
// control's limits. Without a numeric record, as when it is read, the number is a plain integer.
std::wstring FormatShownValue(PrinterContext& context, ControlState& control, const NumericValue* record,
                              std::int32_t value, bool textEmpty) {
    if (record == nullptr || !ShowsLength(control)) {
        const std::uint32_t scale = record != nullptr ? ScaleOf(*record) : 0;
        return FormatScaledNumber(scale, value) + UnitText(context, record);
    }
    // An empty text means that the edit is filled anew, at first or after a change of the display
    // unit. Then a value outside the record is corrected in the item too: with limits of 10 and
    // 100, a stored 120 becomes 100. While there is text, or the control is hidden, the item stays
    // as it is.
    if (textEmpty && !control.hidden()) {
        const std::int32_t clamped =
            std::clamp(value, record->minimum, std::max(record->minimum, record->maximum));
        if (clamped != value) {
            value = clamped;
            SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(value));
        }
    }
    auto shown = static_cast<std::int32_t>(ItemToDisplayUnits(context, 0, value));
    // The conversion may carry a value that lies inside the record just past the limit in display
    // units. If it gives 211 where the limit is 210, 210 is shown and the stored value stays. A
    // value outside the record is not covered up in this way; it is shown as it is.
    const ExtentLimits limits = GetNumericControlLimits(context, control);
    if (value <= record->maximum && shown > static_cast<std::int32_t>(limits.maximum))
        shown = static_cast<std::int32_t>(limits.maximum);
    if (value >= record->minimum && shown < static_cast<std::int32_t>(limits.minimum))
        shown = static_cast<std::int32_t>(limits.minimum);
    return FormatScaledNumber(DisplayScale(context), shown) + UnitText(context, record);
}

bool IsCustomSizeDialog(const PageState& page) {
    return page.id() == Dialog::KLX_IDD_DIALOG_FREESIZE || page.id() == Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT;
}

// On the custom-size dialogs a length left outside the control's limits is moved to the nearer one.
void ClampCustomSize(PrinterContext& context, PageState& page, ControlState& control,
                     const NumericValue* record) {
    if (!IsCustomSizeDialog(page) || record == nullptr || !ShowsLength(control))
        return;
    // The comparison is made in display units, the unit of the limits. With limits of 100 and 500,
    // a shown 620 becomes 500, which is converted back to item units and stored. A length already
    // inside the limits returns without an announcement or a write.
    const ExtentLimits limits = GetNumericControlLimits(context, control);
    const std::uint32_t shown = ItemToDisplayUnits(context, 0, ValueIdOf(context, control));
    const std::uint32_t clamped = std::clamp(shown, limits.minimum, std::max(limits.minimum, limits.maximum));
    if (clamped == shown)
        return;
    const auto value =
        static_cast<std::int32_t>(DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(clamped)));
    Announce(context, control, ExtensionEvent::NumericSet, value);
    SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(value));
}

// Stores the number the text now shows. The result is true when a new value was stored, and also
// for an item that is not a number, whose text is left alone.
bool OnNumericChange(PrinterContext& context, ControlState& control) {
    if (!IsNumberType(control.itemRow->type))
        return true;
    const NumericValue* record = NumericRecordOf(context, control);
    const std::optional<TypedNumber> number =
        ReadTypedNumber(context, control, record, WindowText(control.window, kTextChars));
    // A number that does not fit takes back the character that made it.
    if (!number || !Fits(control, number->value)) {
        // Posted rather than sent, so that the edit finishes this change before it handles the
        // backspace. The item keeps its former value: with an Int8 item, 12 stays stored when an 8
        // makes it 128.
        PostMessageW(control.window, WM_CHAR, kBackspace, 0);
        return false;
    }
    const std::int32_t current = ValueIdOf(context, control);
    // Several item values can show as the same display number. If the typed number is what the
    // stored length shows anyway, the stored one is kept; converting back could replace it with a
    // neighbour.
    if (ShowsLength(control) &&
        number->typed == static_cast<std::int32_t>(ItemToDisplayUnits(context, 0, current)))
        return false;
    // Setting the text of a single-line edit also sends EN_CHANGE. This test stops the text a
    // refresh has written from being announced and stored as if it had been typed.
    if (number->value == current)
        return false;
    Announce(context, control, ExtensionEvent::NumericTyped, number->typed);
    SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(number->value));
    return true;
}

void LimitToUnit(PrinterContext& context, ControlState& control) {
    const NumericValue* record = NumericRecordOf(context, control);
    const std::wstring unit = UnitText(context, record);
    // A unit that is not empty also proves that there is a record, which is read without a test
    // below.
    if (unit.empty())
        return;
    const std::wstring text = WindowText(control.window, kTextChars);
    std::size_t limit = record->maxDigits;
    // The unit must not use up the room for digits. With 5 digits and a unit of two characters the
    // limit is 7 while the text ends in the unit, and 5 once the unit has been deleted.
    if (text.size() >= unit.size() && text.ends_with(unit))
        limit += unit.size();
    SendMessageW(control.window, EM_LIMITTEXT, limit, 0);
}

}  // namespace

std::wstring WindowText(HWND window, std::size_t limit) {
    // One more character for the terminating zero, which GetWindowTextW counts in the size it is
    // given. A longer text is cut: with a limit of 2, "abc" gives "ab". A failed call returns 0
    // and so gives an empty text.
    std::wstring text(limit + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void SetWindowTextIfChanged(HWND window, const std::wstring& text) {
    // The whole text is read, so that a difference near its end is seen. Leaving an equal text
    // alone also keeps the caret, which SetWindowTextW would move to the start.
    const int length = GetWindowTextLengthW(window);
    if (WindowText(window, static_cast<std::size_t>(std::max(length, 0))) != text)
        SetWindowTextW(window, text.c_str());
}

std::wstring ReplaceAll(std::wstring text, std::wstring_view from, std::wstring_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: an empty text is found everywhere and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool IsMultiLine(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) != 0; }

int InitTextEdit(PrinterContext& context, PageState&, ControlState& control) {
    std::size_t limit = 0;
    // A string record's length goes first, cut to 260 characters for a file path edit. Without a
    // record the item's size decides.
    if (const StringValue* record = StringRecordOf(context, control)) {
        limit = record->maxLength;
        if (limit > kFilePathLimit && (control.flags & ControlFlag::FilePathEdit) != 0)
            limit = kFilePathLimit;
    } else if (control.itemRow != nullptr) {
        // Room for the item's terminating zero; an item too small for one character limits nothing.
        const std::size_t characters =
            IsWideTextType(control.itemRow->type) ? control.itemRow->size / 2 : control.itemRow->size;
        // A wide item of 64 bytes holds 32 characters, which leaves 31 to type.
        limit = characters > 0 ? characters - 1 : 0;
    }
    // A limit of 0 is not sent, since EM_LIMITTEXT takes 0 for the largest length and not for
    // none.
    if (control.window != nullptr && limit > 0)
        SendMessageW(control.window, EM_LIMITTEXT, limit, 0);
    return 0;
}

void RefreshTextEdit(PrinterContext& context, PageState&, ControlState& control) {
    if (control.window == nullptr || GetControlExtra<ComboLock>(control) != nullptr)
        return;
    // A text without an item is the window's own, whatever its length.
    const auto shownLength = static_cast<std::size_t>(std::max(GetWindowTextLengthW(control.window), 0));
    std::wstring text = HasStorage(control.itemRow) ? ReadRowText(context, control.itemRow)
                                                    : WindowText(control.window, shownLength);
    if (IsMultiLine(control.window))
        text = ReplaceAll(std::move(text), kStoredBreak, kShownBreak);
    // TextEditCommand stores during typing, so the refresh that follows mostly finds the same text
    // in the window. Writing it again would throw the caret back to the start at each character.
    SetWindowTextIfChanged(control.window, text);
}

bool TextEditCommand(PrinterContext& context, PageState&, ControlState& control, WPARAM wParam, LPARAM) {
    if (!HasStorage(control.itemRow) || control.window == nullptr)
        return false;
    switch (HIWORD(wParam)) {
        case EN_KILLFOCUS: {
            const std::wstring shown = WindowText(control.window, control.itemRow->size + 1u);
            std::wstring text = ToStored(control.window, shown);
            // Only spaces are cut, at both ends: "  A4  " becomes "A4", and a text of nothing but
            // spaces becomes empty. Tabs and line breaks stay.
            if ((control.flags & ControlFlag::KeepsBlanks) == 0) {
                const std::size_t first = text.find_first_not_of(L' ');
                text = first == std::wstring::npos
                           ? std::wstring{}
                           : text.substr(first, text.find_last_not_of(L' ') - first + 1);
            }
            // Trimming can only shorten the text, so comparing the lengths is enough to see a
            // change. The item is written before the window, so that a notification sent by
            // SetWindowTextW finds the new text already stored.
            if (text.size() != ToStored(control.window, shown).size()) {
                SetRowString(context, control.itemRow, text);
                SetWindowTextW(control.window, IsMultiLine(control.window)
                                                   ? ReplaceAll(text, kStoredBreak, kShownBreak).c_str()
                                                   : text.c_str());
            }
            return false;
        }
        // An edit sends EN_UPDATE before it draws the change and EN_CHANGE after it. The first one
        // stores the text; the second finds it equal and does not store it again, but returns true
        // as well.
        case EN_CHANGE:
        case EN_UPDATE: {
            std::wstring text = ToStored(control.window, WindowText(control.window, kTextChars));
            // What the item holds: the first size - 1 bytes of the text's 8-bit form, the
            // terminator taking the item's last byte.
            std::string narrow(control.itemRow->size, '\0');
            narrow.resize(WideToAnsi(narrow, text));
            text = AnsiToWide(narrow);
            // The text is compared in the form the item can hold. Comparing the typed text instead
            // would see a difference at each notification once the text is too long for the item
            // or has characters the 8-bit form lacks.
            if (text != ReadRowText(context, control.itemRow))
                SetRowString(context, control.itemRow, text);
            return true;
        }
    }
    return false;
}

int InitNumericEdit(PrinterContext& context, PageState&, ControlState& control) {
    const NumericValue* record = NumericRecordOf(context, control);
    // The edit shows the unit behind the digits, so the limit has room for both; LimitToUnit
    // adjusts it as the text changes. Without a record 6 characters can be typed.
    const std::size_t limit =
        record != nullptr ? record->maxDigits + UnitText(context, record).size() : kPlainNumberLimit;
    if (control.window != nullptr)
        SendMessageW(control.window, EM_LIMITTEXT, limit, 0);
    return 0;
}

void RefreshNumericEdit(PrinterContext& context, PageState&, ControlState& control) {
    if (control.itemRow == nullptr || control.window == nullptr)
        return;
    const NumericValue* record = NumericRecordOf(context, control);
    std::wstring text = WindowText(control.window, kTextChars);
    // The text still shows the old unit and would be misread in the new one. Cleared, it counts as
    // a fresh fill, so FormatShownValue also brings the stored length inside the record's limits.
    if (ShowsLength(control) && IsItemChanged(context, Item::kdmDspUnit))
        text.clear();
    const std::optional<TypedNumber> shown = ReadTypedNumber(context, control, record, text);
    // An extension's answer stands in for the stored value, so the edit can show a number its item
    // does not hold.
    const std::int32_t current =
        AskShownValue(context, control, ExtensionEvent::NumericShown).value_or(ValueIdOf(context, control));
    const bool focused = GetFocus() == control.window;
    // A text that reads as the current value is kept while the edit has the focus, so a number
    // typed without its unit is not reformatted under the user's hands. Without the focus it is
    // kept only if it is not empty and the row is not marked as changed. A text with another value
    // or without a readable number is rewritten in either case.
    if ((!text.empty() || focused) && (!IsRowChanged(context, control.itemRow) || focused) && shown &&
        shown->value == current)
        return;
    SetWindowTextIfChanged(control.window, FormatShownValue(context, control, record, current, text.empty()));
}

bool NumericEditCommand(PrinterContext& context, PageState&, ControlState& control, WPARAM wParam, LPARAM) {
    // Hidden edits are refreshed too, and writing their text sends EN_CHANGE; ignoring it keeps a
    // hidden edit from storing anything.
    if (control.hidden() || control.window == nullptr)
        return false;
    switch (HIWORD(wParam)) {
        case EN_CHANGE:
            return control.itemRow != nullptr && OnNumericChange(context, control);
        case EN_UPDATE:
            // EN_UPDATE comes before the change is drawn, so the limit already fits the new text
            // when the next character is typed.
            LimitToUnit(context, control);
            return false;
    }
    return false;
}

bool NumericEditMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message, WPARAM,
                        LPARAM) {
    if (message != WM_KILLFOCUS || control.window == nullptr)
        return false;
    const NumericValue* record = NumericRecordOf(context, control);
    if (record != nullptr && control.itemRow != nullptr) {
        const std::int32_t stored = ValueIdOf(context, control);
        const std::wstring text = WindowText(control.window, kFormattedChars);
        // Starts as the stored value, so a text that cannot be read or does not fit the item
        // changes nothing.
        std::int32_t typed = stored;
        // A length whose text is exactly what the stored value gives was not edited. It is not
        // read back, because the way through display units could change it by rounding.
        if (!ShowsLength(control) || text != FormatLength(context, record, stored)) {
            const std::optional<TypedNumber> number = ReadTypedNumber(context, control, record, text);
            if (number && Fits(control, number->value))
                typed = number->value;
        }
        const std::optional<std::int32_t> answered =
            AskShownValue(context, control, ExtensionEvent::SpinShown);
        // The number is compared with what the edit was meant to show: the extension's answer if
        // there is one, otherwise the stored value. NumericSet is announced only to an extension
        // that has answered, and before the item is written.
        if (typed != answered.value_or(stored)) {
            if (answered)
                Announce(context, control, ExtensionEvent::NumericSet, typed);
            SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(typed));
        }
    }
    // The rules run on the value just stored, so this has to follow the write above. The
    // custom-size limits come last and so act on what the rules have left in the item.
    ApplyControlValue(context, &page, control, 0, false);
    ClampCustomSize(context, page, control, record);
    if (control.itemRow != nullptr) {
        // The mark makes the next RefreshNumericEdit rewrite the text even when its number is
        // already right; that is how "12" gets its unit back after the focus has gone.
        MarkRowChanged(context, control.itemRow);
        InvalidateRect(control.window, nullptr, FALSE);
    }
    return false;
}

}  // namespace kelm::ui
