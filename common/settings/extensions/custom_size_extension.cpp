// The inch-exact copy of the custom paper size. Sizes are held in 1/1200 inch and the DEVMODE
// carries tenths of a millimetre; a size typed in hundredths of an inch is kept as typed in
// kdmPaperINCHLength and kdmPaperINCHWidth, so that it survives the round trips through the
// DEVMODE. While the custom paper is edited in inches, the numeric controls of the custom-size
// input show and take those items, and the DEVMODE's size follows them.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/option_actions.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm {
namespace {

// The numeric controls of the custom-size input dialog: three edits and their three spins for
// each of the length and the width.
constexpr std::uint16_t kLengthEditFirst = 2682;
constexpr std::uint16_t kLengthSpinFirst = 2685;
constexpr std::uint16_t kWidthEditFirst = 2689;
constexpr std::uint16_t kWidthSpinFirst = 2692;
constexpr std::uint16_t kControlsOfAKind = 3;

constexpr bool InGroup(std::uint16_t id, std::uint16_t first) {
    return id >= first && id < first + kControlsOfAKind;
}

enum class Dimension { Length, Width };

// The inch item that a numeric control of the dialog stands for; empty for other controls.
std::optional<ItemId> InchItemOf(const ControlRecord* control, std::uint16_t lengthFirst,
                                 std::uint16_t widthFirst) {
    if (control == nullptr)
        return std::nullopt;
    if (InGroup(control->controlId, lengthFirst))
        return Item::kdmPaperINCHLength;
    if (InGroup(control->controlId, widthFirst))
        return Item::kdmPaperINCHWidth;
    return std::nullopt;
}

std::optional<ItemId> EditItem(const ControlRecord* control) {
    return InchItemOf(control, kLengthEditFirst, kWidthEditFirst);
}
std::optional<ItemId> SpinItem(const ControlRecord* control) {
    return InchItemOf(control, kLengthSpinFirst, kWidthSpinFirst);
}

// The numeric option's limits of the dimension's edits, in 1/1200 inch.
std::optional<ExtentLimits> EditOptionLimits(const PrinterContext& context, Dimension dimension) {
    const bool length = dimension == Dimension::Length;
    const ItemRow* edited = FindControlItemRow(
        context, Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, length ? kLengthEditFirst : kWidthEditFirst,
        length ? Symbol::KLX_IDC_FREE_EDIT_LENGTH1 : Symbol::KLX_IDC_FREE_EDIT_WIDTH1);
    if (edited == nullptr)
        return std::nullopt;
    const ValueData* values = GetOptionValues(context, edited->id);
    const auto* numeric = values != nullptr ? std::get_if<NumericValue>(values) : nullptr;
    if (numeric == nullptr || numeric->minimum < 0 || numeric->maximum < numeric->minimum)
        return std::nullopt;
    return ExtentLimits{static_cast<std::uint32_t>(numeric->minimum),
                        static_cast<std::uint32_t>(numeric->maximum)};
}

// The limits the edits allow, in display units: the option's, rounded inward, narrowed by the
// limits of the custom-size limit table where the dialog's tray and orientation give some.
ExtentLimits EditDisplayLimits(const PrinterContext& context, Dimension dimension,
                               ExtentLimits optionLimits) {
    ExtentLimits limits = ToDisplayLimits(context, optionLimits);
    const std::uint16_t editId = dimension == Dimension::Length ? kLengthEditFirst : kWidthEditFirst;
    if (const std::optional<ExtentLimits> table = GetFreeSizeControlLimits(context, editId)) {
        const ExtentLimits tableLimits = ToDisplayLimits(context, *table);
        limits.maximum = std::min(limits.maximum, tableLimits.maximum);
        limits.minimum = std::max(limits.minimum, tableLimits.minimum);
    }
    return limits;
}

// The custom paper's length or width in display units, held inside the edits' limits where the
// size itself lies inside the option's.
std::uint32_t ClampedDisplayValue(const PrinterContext& context, Dimension dimension) {
    const ItemId item =
        dimension == Dimension::Length ? Item::kdmPaperFreeSizeLength : Item::kdmPaperFreeSizeWidth;
    const std::uint32_t size = GetItemValueId(context, item);
    std::uint32_t shown = ItemToDisplayUnits(context, item, 0);
    const std::optional<ExtentLimits> option = EditOptionLimits(context, dimension);
    if (!option)
        return shown;
    const ExtentLimits limits = EditDisplayLimits(context, dimension, *option);
    if (size <= option->maximum && shown > limits.maximum)
        shown = limits.maximum;
    if (size >= option->minimum && shown < limits.minimum)
        shown = limits.minimum;
    return shown;
}

void SetIfDifferent(PrinterContext& context, ItemId item, std::uint32_t value) {
    if (GetItemValue(context, item) != value)
        SetItemValue(context, item, value);
}

void RecomputeInchItems(PrinterContext& context) {
    SetIfDifferent(context, Item::kdmPaperINCHLength, ClampedDisplayValue(context, Dimension::Length));
    SetIfDifferent(context, Item::kdmPaperINCHWidth, ClampedDisplayValue(context, Dimension::Width));
}

std::uint32_t DevmodeLength(std::int16_t tenths) {
    return static_cast<std::uint32_t>(std::max<std::int16_t>(tenths, 0));
}

std::int16_t ToDevmodeTenths(std::uint32_t tenths) {
    return static_cast<std::int16_t>(
        std::min<std::uint32_t>(tenths, std::numeric_limits<std::int16_t>::max()));
}

void TakeDevmodeSize(PrinterContext& context, std::span<const std::uint8_t> devmode) {
    SetItemValue(context, Item::kdmPaperINCHLength,
                 MmTenthsToInchHundredths(DevmodeLength(PublicField::PaperLength.Get(devmode))));
    SetItemValue(context, Item::kdmPaperINCHWidth,
                 MmTenthsToInchHundredths(DevmodeLength(PublicField::PaperWidth.Get(devmode))));
}

void WriteDevmodeSize(PrinterContext& context, CustomSizeEvent& event) {
    PublicField::PaperLength.Set(
        event.devmode,
        ToDevmodeTenths(InchHundredthsToMmTenths(GetItemValue(context, Item::kdmPaperINCHLength))));
    PublicField::PaperWidth.Set(
        event.devmode,
        ToDevmodeTenths(InchHundredthsToMmTenths(GetItemValue(context, Item::kdmPaperINCHWidth))));
    event.answer = 1;
}

void AnswerSpinRange(PrinterContext& context, SpinRangeQuery& query) {
    if (query.control == nullptr)
        return;
    if (const std::optional<ExtentLimits> limits =
            GetFreeSizeControlLimits(context, query.control->controlId)) {
        query.maximum = limits->maximum;
        query.minimum = limits->minimum;
        query.answered = 1;
    }
}

// The events of the inch copy; only while the custom paper is edited in inches.
void OnInchEvent(PrinterContext& context, std::uint32_t event, void* argument) {
    switch (event) {
        case ExtensionEvent::NumericShown:
        case ExtensionEvent::SpinShown: {
            auto& shown = *static_cast<NumericControlValue*>(argument);
            if (const std::optional<ItemId> item = EditItem(shown.control))
                shown.value = GetItemValue(context, *item);
            break;
        }
        case ExtensionEvent::NumericTyped: {
            const auto& typed = *static_cast<const NumericControlValue*>(argument);
            if (const std::optional<ItemId> item = EditItem(typed.control))
                SetItemValue(context, *item, typed.value);
            break;
        }
        case ExtensionEvent::NumericSet: {
            const auto& set = *static_cast<const NumericControlValue*>(argument);
            if (const std::optional<ItemId> item = EditItem(set.control))
                SetItemValue(context, *item,
                             ItemToDisplayUnits(context, 0, static_cast<std::int32_t>(set.value)));
            break;
        }
        case ExtensionEvent::ConflictResolved:
            RecomputeInchItems(context);
            break;
        case ExtensionEvent::SpinMoved: {
            const auto& moved = *static_cast<const NumericControlValue*>(argument);
            if (const std::optional<ItemId> item = SpinItem(moved.control))
                SetItemValue(context, *item, moved.value);
            break;
        }
        case MergeEvent::UserPaperSizeTaken:
            TakeDevmodeSize(context, static_cast<const UserPaperSizeNotice*>(argument)->devmode);
            break;
        case PaperEvent::CustomSizeWritten:
            WriteDevmodeSize(context, *static_cast<CustomSizeEvent*>(argument));
            break;
    }
}

}  // namespace

bool CustomSizeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    if (event < ExtensionEvent::NumericShown || event > ExtensionEvent::SpinRange)
        return false;
    if (event == ExtensionEvent::SpinRange)
        AnswerSpinRange(context, *static_cast<SpinRangeQuery*>(argument));
    else if (IsInchCustomPaper(context))
        OnInchEvent(context, event, argument);
    return true;
}

}  // namespace kelm
