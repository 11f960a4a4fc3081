/*
 * Decides whether one summary line is shown, from its label, its occurrence number and its value
 * symbol. IsSummaryLineShown checks the rows of kLineRules, then the copy guard's label range,
 * then, for one label, the tie to a dialog's control. Small constexpr helpers build the rows, so
 * the table is fixed at compile time and reads as one condition per row. Item values are read anew
 * on each call, so the answer follows the current settings. A line that no check rejects is shown,
 * including one whose label appears nowhere here.
 */
#include "pages/summary/summary_rules.h"

#include <array>
#include <optional>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::ui {
namespace {

// An item holding `value`, or `orValue` where two values pass.
struct ItemTest {
    ItemId item = 0;  // 0 = no test
    std::uint32_t value = 0;
    // Left empty for a test with a single value; it is optional because 0 is itself a value that
    // tests use.
    std::optional<std::uint32_t> orValue{};
};

// The largest size_t, which no count of list entries reaches, so it cannot be mistaken for a real
// occurrence.
constexpr std::size_t kAnyOccurrence = static_cast<std::size_t>(-1);

// A line of `label` (of one occurrence, or every one) shows only while both tests pass. A label has
// at most one rule of each kind for an occurrence, so every rule that names a line must pass.
struct LineRule {
    std::uint16_t label;
    // Counted from 0 among the list entries with the same label, hidden ones included.
    std::size_t occurrence;
    ItemTest first;
    // Left at its default, its item is 0 and the test passes, so a rule with one condition needs
    // no special case.
    ItemTest second{};
};

constexpr LineRule Equals(std::uint16_t label, ItemId item, std::uint32_t value) {
    return {label, kAnyOccurrence, {item, value}};
}
constexpr LineRule Both(std::uint16_t label, ItemTest first, ItemTest second) {
    return {label, kAnyOccurrence, first, second};
}
constexpr LineRule Nth(std::uint16_t label, std::size_t occurrence, ItemTest first, ItemTest second = {}) {
    return {label, occurrence, first, second};
}
// The way to allow alternatives. Two separate rows for the same label would both have to pass, and
// with different values of one item that hides the line for good.
constexpr LineRule OneOf(std::uint16_t label, ItemId item, std::uint32_t value, std::uint32_t orValue) {
    return {label, kAnyOccurrence, {item, value, orValue}};
}

// On means exactly 1; an item holding any other nonzero value does not pass.
constexpr ItemTest kOn(ItemId item) { return {item, 1}; }

// Stamp kinds of kdmWmKind and the systems of KLX_kdmOSKind.
constexpr std::uint32_t kTextStamp = 1;
constexpr std::uint32_t kImageStamp = 2;
constexpr std::uint32_t kCombinedStamp = 3;
constexpr std::uint32_t kWindowsNt4 = 1;
constexpr std::uint32_t kWindows2000 = 2;
constexpr std::uint32_t kWindowsXp = 3;

// kdmScaleType: fitted to the paper (3) or scaled by a factor (1).
constexpr std::uint32_t kScaleFit = 3;
constexpr std::uint32_t kScaleZoom = 1;

// These pairs fill a rule's first and second test: the stamp feature must be on and the kind must
// match. The kind alone is not enough, as it is tested apart from the switch.
constexpr ItemTest kTextStampPrints[] = {kOn(Item::kdmFuncSelectWaterMark), {Item::kdmWmKind, kTextStamp}};
constexpr ItemTest kImageStampPrints[] = {kOn(Item::kdmFuncSelectWaterMark), {Item::kdmWmKind, kImageStamp}};
constexpr ItemTest kCombinedStampPrints[] = {kOn(Item::kdmFuncSelectWaterMark),
                                             {Item::kdmWmKind, kCombinedStamp}};

constexpr LineRule TextStamp(std::uint16_t label, std::size_t occurrence = kAnyOccurrence) {
    return {label, occurrence, kTextStampPrints[0], kTextStampPrints[1]};
}
constexpr LineRule ImageStamp(std::uint16_t label, std::size_t occurrence = kAnyOccurrence) {
    return {label, occurrence, kImageStampPrints[0], kImageStampPrints[1]};
}
constexpr LineRule CombinedStamp(std::uint16_t label, std::size_t occurrence = kAnyOccurrence) {
    return {label, occurrence, kCombinedStampPrints[0], kCombinedStampPrints[1]};
}
constexpr LineRule Margin(std::uint16_t label) { return Equals(label, Item::kdmFuncSelectMargin, 1); }
// The direction counts only while the margin feature is on. With kdmShiftDir at 2, the rows below
// show labels 1048 (2 or 4) and 1049 (1 or 2) and hide 1047 (1 or 3) and 1050 (3 or 4).
constexpr LineRule Shift(std::uint16_t label, std::uint32_t direction, std::uint32_t orDirection) {
    return Both(label, kOn(Item::kdmFuncSelectMargin), {Item::kdmShiftDir, direction, orDirection});
}
constexpr LineRule Matching(std::uint16_t label, std::size_t occurrence, std::uint32_t icmType) {
    return Nth(label, occurrence, kOn(Item::kdmColorMatching), {Item::kdmICMType, icmType});
}
// Both the margin feature and the named part must be on, so switching the feature off hides the
// lines of all parts at once.
constexpr LineRule HeaderPart(std::uint16_t label, std::size_t occurrence, ItemId part) {
    return Nth(label, occurrence, kOn(Item::kdmFuncSelectMargin), kOn(part));
}

// The order of rows has no effect, because every matching row must pass. Label 1104, for example,
// needs colour matching on with kdmICMType 0 and also system 2 or 3. Occurrence numbers refer to
// the order of equal labels in the summary list: with an image stamp in use, label 1021 is hidden
// at occurrence 0 and shown at occurrence 1. Reordering those entries in the list means
// renumbering the rows here.
constexpr auto kLineRules = std::to_array<LineRule>({
    // One item holds one value.
    Equals(1006, Item::kdmScaleType, kScaleFit),
    Equals(1007, Item::kdmScaleType, kScaleFit),
    Equals(1008, Item::kdmScaleType, kScaleZoom),
    Equals(1010, Item::kdmFuncSelectCover, 1),
    Equals(1011, Item::kdmFuncSelectCover, 1),
    Equals(1127, Item::kdmFuncSelectBack, 1),
    Equals(1128, Item::kdmFuncSelectBack, 1),
    Equals(13097, Item::kdmFuncSelectBack, 1),
    Equals(1016, Item::kdmFuncSelectMark, 1),
    Equals(1017, Item::kdmFuncSelectMark, 1),
    Equals(1140, Item::kdmFuncSelectReverseCover, 1),
    Equals(1141, Item::kdmFuncSelectReverseCover, 1),
    Equals(1142, Item::kdmFuncSelectReverseCover, 1),
    Equals(1020, Item::kdmFuncSelectNup, 1),
    Margin(1037),
    Margin(1038),
    Margin(1039),
    Margin(1040),
    Margin(1041),
    Margin(1042),
    Margin(1045),
    Margin(1046),
    Margin(1051),
    Margin(1052),
    Margin(1053),
    Margin(13077),
    Equals(1147, Item::kdmExtOutput2SeparationSheet, 1),
    Equals(13123, Item::kdmFuncSelectPanelPriority, 0),
    Equals(13124, Item::kdmFuncSelectPanelPriority, 0),
    Equals(13125, Item::kdmFuncSelectPanelPriority, 0),
    Equals(13126, Item::kdmFuncSelectPanelPriority, 0),
    Equals(13127, Item::kdmFuncSelectPanelPriority, 0),
    Equals(13128, Item::kdmFuncSelectPanelPriority, 0),
    // The copy guard's lines, 13164 to 13179, are added below.

    // Two items hold values.
    Both(1104, kOn(Item::kdmColorMatching), {Item::kdmICMType, 0}),
    TextStamp(1022),
    TextStamp(1023),
    TextStamp(1024),
    TextStamp(1025),
    TextStamp(1026),
    TextStamp(1027),
    TextStamp(1028),
    TextStamp(1029),
    TextStamp(13075),
    ImageStamp(1034),
    ImageStamp(13076),
    CombinedStamp(1035),
    CombinedStamp(1036),

    // The n-th line of a label.
    Matching(1125, 0, 1),
    Matching(1125, 1, 1),
    Matching(1125, 2, 1),
    Matching(1125, 3, 1),
    TextStamp(1021, 0),
    ImageStamp(1021, 1),
    TextStamp(1030, 0),
    ImageStamp(1030, 1),
    TextStamp(1031, 0),
    ImageStamp(1031, 1),
    TextStamp(1032, 0),
    ImageStamp(1032, 1),
    TextStamp(1033, 0),
    ImageStamp(1033, 1),
    CombinedStamp(1033, 2),
    TextStamp(1203, 0),
    Nth(243, 0, {Item::kdmColorMatching, 0}),
    Nth(243, 1, {Item::kdmColorMatching, 0}),
    Nth(243, 2, {Item::kdmColorMatching, 0}),
    Nth(243, 3, {Item::kdmColorMatching, 0}),
    Nth(1113, 0, kOn(Item::kdmColorMatching)),
    Nth(1113, 1, kOn(Item::kdmColorMatching)),
    Nth(1113, 2, kOn(Item::kdmColorMatching)),
    Nth(1113, 3, kOn(Item::kdmColorMatching)),
    HeaderPart(1043, 0, Item::kdmHFFuncSelectDate),
    HeaderPart(1043, 1, Item::kdmHFFuncSelectPage),
    HeaderPart(1043, 2, Item::kdmHFFuncSelectString),
    HeaderPart(1044, 0, Item::kdmHFFuncSelectDate),
    HeaderPart(1044, 1, Item::kdmHFFuncSelectPage),
    HeaderPart(1044, 2, Item::kdmHFFuncSelectString),
    Nth(1201, 0, kOn(Item::kdmFuncSelectNup)),
    Nth(1201, 1, kOn(Item::kdmFuncSelectNup)),

    // One item and one of two values of another: the shift directions.
    Shift(1047, 1, 3),
    Shift(1048, 2, 4),
    Shift(1049, 1, 2),
    Shift(1050, 3, 4),

    // The system in use.
    OneOf(1057, Item::KLX_kdmOSKind, kWindowsNt4, kWindows2000),
    OneOf(1148, Item::KLX_kdmOSKind, kWindowsNt4, kWindows2000),
    OneOf(13182, Item::KLX_kdmOSKind, kWindowsNt4, kWindows2000),
    OneOf(1103, Item::KLX_kdmOSKind, kWindows2000, kWindowsXp),
    OneOf(1104, Item::KLX_kdmOSKind, kWindows2000, kWindowsXp),
    OneOf(1113, Item::KLX_kdmOSKind, kWindows2000, kWindowsXp),
    OneOf(1125, Item::KLX_kdmOSKind, kWindows2000, kWindowsXp),
});

// The copy guard's lines, 13164 to 13179, show while it prints.
constexpr std::uint16_t kFirstCopyGuardLabel = 13164;
// Inclusive, so the range covers 16 labels. Label 13182 lies outside it and has a row of its own
// above.
constexpr std::uint16_t kLastCopyGuardLabel = 13179;

// A line of one label may stand for a control of the cover, separator-sheet, back-cover or
// inside-cover dialog, named by the line's value symbol; it shows while that dialog's feature is on.
// The first row whose control carries the line's symbol decides.
struct DialogTie {
    std::uint16_t dialog;
    std::uint16_t control;
    ItemId item;
};
// Such a line cannot be judged by label and occurrence, so its value symbol is compared with those
// of the controls below.
constexpr std::uint16_t kTiedLabel = 1145;
constexpr auto kDialogTies = std::to_array<DialogTie>({
    {1030, 2861, Item::kdmFuncSelectCover},
    {1031, 2863, Item::kdmFuncSelectMark},
    {1043, 2865, Item::kdmFuncSelectBack},
    {4014, 2855, Item::kdmFuncSelectReverseCover},
});

bool Passes(const PrinterContext& context, const ItemTest& test) {
    // Tested before the lookup, so item 0 is never asked for.
    if (test.item == 0)
        return true;
    const std::uint32_t value = GetItemValue(context, test.item);
    return value == test.value || (test.orValue && value == *test.orValue);
}

// Gives three answers: true or false from the feature of the matching row, or no value when no
// row's control carries the symbol.
std::optional<bool> TiedLineShown(PrinterContext& context, SymbolId valueSymbol) {
    for (const DialogTie& tie : kDialogTies) {
        PageState* page = FindPageState(context, tie.dialog);
        ControlState* control = page != nullptr ? FindControlState(*page, tie.control) : nullptr;
        // A row is passed over when its page or control has no state. The test for symbol 0 keeps
        // a line without a value symbol from matching a control that has none either.
        if (control == nullptr || valueSymbol == 0)
            continue;
        // A symbol set on the control's state takes precedence over the one in its record, which
        // serves when the state holds 0.
        const SymbolId symbol = control->symbol != 0 ? control->symbol : control->record->symbol;
        if (symbol == valueSymbol)
            return GetItemValue(context, tie.item) == 1;
    }
    return std::nullopt;
}

}  // namespace

bool IsSummaryLineShown(PrinterContext& context, std::uint16_t label, std::size_t occurrence,
                        SymbolId valueSymbol) {
    // The search does not stop at the first matching row, since a label can have one row for its
    // occurrence and another for all occurrences. Label 1113 at occurrence 2 skips the rows for 0,
    // 1 and 3, then must pass its own row and the one for the system.
    for (const LineRule& rule : kLineRules) {
        if (rule.label != label || (rule.occurrence != kAnyOccurrence && rule.occurrence != occurrence))
            continue;
        if (!Passes(context, rule.first) || !Passes(context, rule.second))
            return false;
    }
    // One range test stands in for 16 rows of the table; a new copy-guard label outside the range
    // would need its own row.
    if (label >= kFirstCopyGuardLabel && label <= kLastCopyGuardLabel &&
        GetItemValue(context, Item::kdmFuncSelectCopyProtect) != 1)
        return false;
    // A line that matches no tied control is shown, so the tie can hide a line only when its
    // control is found and the feature is not 1.
    if (label == kTiedLabel)
        return TiedLineShown(context, valueSymbol).value_or(true);
    return true;
}

}  // namespace kelm::ui
