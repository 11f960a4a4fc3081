// The fixed wiring of this model's dialogs: which item changes rebuild which lists, the flags of
// particular controls, the controls that show one item under another control's name or storage,
// and the item lists of the previews.
#include <algorithm>
#include <array>

#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/page_refresh.h"
#include "engine/symbol_index.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::ui {
namespace {

// Both ends belong to the range, so a single item is written with its id twice: {13, 13} marks
// item 13 and {10143, 10206} marks 64 items.
struct ItemRange {
    ItemId first;
    ItemId last;
};

// A change of these items rebuilds the staple, punch and Z-fold type lists.
constexpr std::uint32_t kFinishingListRequests =
    ControlFlag::ReinitStapleTypes | ControlFlag::ReinitPunchTypes | ControlFlag::ReinitFoldTypes;
// Ids 10062 and 10070 are covered here and listed again in kPrintTypeListItems. The flags are
// merged with OR, so these two items end up with the staple, punch, fold and print-type requests
// together.
constexpr ItemRange kFinishingListItems[] = {{7, 8},         {13, 13},       {46, 46},       {54, 56},
                                             {58, 58},       {78, 78},       {91, 91},       {94, 94},
                                             {209, 209},     {511, 511},     {10013, 10014}, {10018, 10018},
                                             {10020, 10021}, {10023, 10023}, {10047, 10049}, {10056, 10059},
                                             {10062, 10062}, {10066, 10070}, {10143, 10206}, {10290, 10290}};
// ... and of these also the print-type combos.
constexpr ItemId kPrintTypeListItems[] = {10062, 10070};
// Lengths shown in display units.
constexpr ItemRange kDisplayUnitItems[] = {{Item::kdmShiftMarginX, Item::kdmMarginEven}};
// Items that keep a preset's index, which the pages show and choose by the preset's value id.
constexpr ItemId kPresetIndexItems[] = {Item::kdmPresetNo, Item::KLX_IDC_MAINTENANCE_ICONLIST};

// Set replaces the control's whole flag word, including bits it had before this pass. Add keeps
// what is there and merges the new bits in.
enum class FlagOp : std::uint8_t { Set, Add };
constexpr std::uint16_t kAnyPage = 0;
// A rule matches by control id first, then by page and by type. The defaults leave both extra
// tests open, so a rule with three values applies to the control on each page that has it,
// whatever its type.
struct ControlFlagRule {
    std::uint16_t control;
    FlagOp op;
    std::uint32_t flags;
    std::uint16_t page = kAnyPage;
    std::uint16_t firstType = 0;  // 0: any type
    // Inclusive, and read only when firstType is not 0.
    std::uint16_t lastType = 0;
};

constexpr std::uint32_t kArrowless = ControlFlag::NoArrowKeySteps;
constexpr std::uint32_t kLayoutList = ControlFlag::LayoutPictureList;
constexpr std::uint32_t kKeepsList = ControlFlag::KeepsListOnRuleChange;
// RuleApplies compares type numbers, so these bounds take in each type numbered from ListBox to
// CheckList. Renumbering ControlType can change which controls match.
constexpr std::uint16_t kFirstListType = ControlType::ListBox;
constexpr std::uint16_t kLastListType = ControlType::CheckList;

// In this order: the assignments come before the flags added to the same controls.
constexpr ControlFlagRule kControlFlagRules[] = {
    {2032, FlagOp::Set, ControlFlag::ReinitPrintTypes},
    {2041, FlagOp::Set, ControlFlag::ReinitPrintTypes},
    {2038, FlagOp::Add, ControlFlag::SavePresetButton},
    {2080, FlagOp::Add, ControlFlag::SavePresetButton},
    {2097, FlagOp::Add, ControlFlag::SavePresetButton},
    {2115, FlagOp::Add, ControlFlag::SavePresetButton},
    {2715, FlagOp::Add, ControlFlag::SavePresetButton},
    {2923, FlagOp::Add, ControlFlag::SavePresetButton},
    {2100, FlagOp::Set, ControlFlag::ReinitStapleTypes},
    {2102, FlagOp::Set, ControlFlag::ReinitPunchTypes},
    {2895, FlagOp::Set, ControlFlag::ReinitFoldTypes},
    {2263, FlagOp::Add, kArrowless},
    {2266, FlagOp::Add, kArrowless},
    {2269, FlagOp::Add, kArrowless},
    {2272, FlagOp::Add, kArrowless},
    {2274, FlagOp::Add, kArrowless},
    {2276, FlagOp::Add, kArrowless},
    {2322, FlagOp::Add, kArrowless},
    {2325, FlagOp::Add, kArrowless},
    {2328, FlagOp::Add, kArrowless},
    {2344, FlagOp::Add, kArrowless},
    {2419, FlagOp::Add, kArrowless},
    {2421, FlagOp::Add, kArrowless},
    {2470, FlagOp::Add, kArrowless},
    {2602, FlagOp::Add, kArrowless},
    {2649, FlagOp::Add, kArrowless},
    {2935, FlagOp::Add, kArrowless},
    {2953, FlagOp::Add, kArrowless},
    {2956, FlagOp::Add, kArrowless},
    {2965, FlagOp::Add, kArrowless},
    {2341, FlagOp::Add, ControlFlag::FilePathEdit},
    {2586, FlagOp::Add, ControlFlag::FilePathEdit},
    {2667, FlagOp::Add, ControlFlag::KeepsBlanks, Dialog::KLX_IDD_DIALOG_INPUT_HFSTRING},
    {2085, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2087, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2100, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2102, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2895, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2941, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2457, FlagOp::Add, kLayoutList, kAnyPage, ControlType::OwnerDrawList, ControlType::OwnerDrawList},
    {2164, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2036, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2078, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2095, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2921, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2109, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2713, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2134, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
    {2384, FlagOp::Add, kKeepsList, kAnyPage, kFirstListType, kLastListType},
};
// The driver version text of the version dialog: hidden functions while a document sheet opened it.
constexpr ControlAddress kDriverVersionText{Dialog::KLX_IDD_DIALOG_VERSION, 2361};

// The second control shows the first one's item: under its symbol, or in its storage.
struct ControlPair {
    // Only read; the borrower is the side that is changed. A pair takes effect only when both
    // controls are found.
    ControlAddress lender;
    ControlAddress borrower;
};
constexpr ControlAddress kPresetNameCombo{Dialog::KLX_IDD_BASIC, 2036};
// This field lends in both ways: two controls get its symbol through kSharedSymbols, and six take
// its item row through kSharedStorage while keeping their own symbols.
constexpr ControlAddress kPresetNameField{Dialog::KLX_IDD_MAINTENANCE, 2145};
constexpr ControlAddress kPresetCommentField{Dialog::KLX_IDD_MAINTENANCE, 2146};
// No borrower in this table is also a lender, so the order of the rows does not matter. An added
// chain would depend on it, because each row copies the symbol its lender has at that moment. The
// page is part of the address: 2385 and 2384 occur on two dialogs and borrow from a different
// control on each.
constexpr ControlPair kSharedSymbols[] = {
    {kPresetNameCombo, {Dialog::KLX_IDD_EDIT, 2078}},
    {kPresetNameCombo, {Dialog::KLX_IDD_FINISH, 2095}},
    {kPresetNameCombo, {Dialog::KLX_IDD_MASTERPRINT, 2921}},
    {kPresetNameCombo, {Dialog::KLX_IDD_OTHERS, 2109}},
    {kPresetNameCombo, {Dialog::KLX_IDD_CVRMARK, 2713}},
    {kPresetNameField, {Dialog::KLX_IDD_PRESET, 2408}},
    {kPresetNameField, {Dialog::KLX_IDD_DIALOG_SAVE_PRESET, 2452}},
    {kPresetCommentField, {Dialog::KLX_IDD_DIALOG_SAVE_PRESET, 2453}},
    {{Dialog::KLX_IDD_DIALOG_USER_PQC, 2281}, {Dialog::KLX_IDD_DIALOG_SAVE_USER, 2455}},
    {{Dialog::KLX_IDD_DIALOG_USER_TTF, 2289}, {Dialog::KLX_IDD_DIALOG_USER_TTF, 2385}},
    {{Dialog::KLX_IDD_TTF, 2380}, {Dialog::KLX_IDD_TTF, 2385}},
    {{Dialog::KLX_IDD_DIALOG_USER_TTF, 2290}, {Dialog::KLX_IDD_DIALOG_USER_TTF, 2384}},
    {{Dialog::KLX_IDD_TTF, 2382}, {Dialog::KLX_IDD_TTF, 2384}},
};
// These lenders are looked up by symbol after kSharedSymbols has been applied. None of them is a
// borrower there, so each still carries its own symbol.
constexpr ControlPair kSharedStorage[] = {
    {kPresetNameField, {Dialog::KLX_IDD_BASIC, 2388}},
    {kPresetNameField, {Dialog::KLX_IDD_EDIT, 2389}},
    {kPresetNameField, {Dialog::KLX_IDD_FINISH, 2390}},
    {kPresetNameField, {Dialog::KLX_IDD_MASTERPRINT, 2924}},
    {kPresetNameField, {Dialog::KLX_IDD_OTHERS, 2391}},
    {kPresetNameField, {Dialog::KLX_IDD_CVRMARK, 2733}},
    {{Dialog::KLX_IDD_DIALOG_FREESIZE, 2220}, {Dialog::KLX_IDD_DIALOG_FREESIZE, 2392}},
    {{Dialog::KLX_IDD_DIALOG_FREESIZE, 2221}, {Dialog::KLX_IDD_DIALOG_FREESIZE, 2393}},
    {{Dialog::KLX_IDD_DIALOG_FREESIZE, 2224}, {Dialog::KLX_IDD_DIALOG_FREESIZE, 2394}},
    {{Dialog::KLX_IDD_DIALOG_FREESIZE, 2225}, {Dialog::KLX_IDD_DIALOG_FREESIZE, 2395}},
};
// Work-store items that stand for a settings item: a control of the first edits the second's value.
struct ItemPair {
    ItemId borrower;
    ItemId lender;
};
// No settings item on the lending side appears as a borrower, so one replacement per control is
// enough and a repeated pass finds nothing more to redirect.
constexpr ItemPair kSharedItems[] = {
    {Item::wdmNUPType, Item::kdmNUPType},     {Item::wdmDuplexType, Item::kdmDuplexType},
    {Item::wdmPunchType, Item::kdmPunchType}, {Item::wdmStapleType, Item::kdmStapleType},
    {Item::wdmFoldType, Item::kdmFoldType},   {Item::wdmCopyProtectTileMask, Item::kdmCopyProtectTileMask}};

// The colour sample repaints with the brightness and contrast scroll bars' items and the colour
// adjustments; the stamp preview and the preset icon lists with the stamp items.
constexpr ControlAddress kColourSample{Dialog::KLX_IDD_DIALOG_USER_BALANCE, 2249};
// The position is the slot number in ColourSampleItems: slot 0 falls back to brightness, slot 1 to
// contrast, and so on. FillColourSample indexes this array with each slot, so it must not be
// shorter than that item list.
constexpr std::array<ItemId, 6> kColourSampleDefaults = {Item::kdmBrightness,    Item::kdmContrast,
                                                         Item::kdmSaturation,    Item::kdmColorBalanceR,
                                                         Item::kdmColorBalanceG, Item::kdmColorBalanceB};
// These ids are looked for on each page of the sheet, not on one fixed dialog.
constexpr std::uint16_t kStampItemUsers[] = {2001, 2139, 2039};
constexpr StampItems kStampPreviewItems{
    {Item::wdmWmChar, Item::wdmWmFontName, Item::wdmWmFontStyle, Item::wdmWmEffect, Item::wdmWmColor,
     Item::wdmWmDensity, Item::wdmWmAngle, Item::wdmWmFontPoint, Item::wdmWmImage, Item::wdmWmFontScale,
     Item::wdmWmPosi, Item::wdmWmPosiTile, Item::wdmWmOpaque, Item::wdmWmPage}};

// Gives null when either the page or the control is absent from this sheet, so callers test the
// result before using it.
ControlState* FindAddressed(PrinterContext& context, ControlAddress address) {
    PageState* page = FindPageState(context, address.page);
    return page != nullptr ? FindControlState(*page, address.control) : nullptr;
}

// Merges the flags into those already set, which lets one item appear in several tables. An id
// without an item state is passed over silently.
void SetItemRuntimeFlags(PrinterContext& context, ItemId item, std::uint32_t flags) {
    if (ItemState* state = ItemStateOf(context, FindItemRow(context, item)))
        state->runtimeFlags |= flags;
}

void ClassifyItems(PrinterContext& context) {
    // The later steps only add bits, so without this reset a repeated pass would keep marks from
    // the previous one. It also wipes any runtime flag set elsewhere before this call.
    for (ItemState& state : context.itemStates)
        state.runtimeFlags = 0;
    for (const ItemRange& range : kFinishingListItems) {
        for (ItemId item = range.first; item <= range.last; ++item)
            SetItemRuntimeFlags(context, item, kFinishingListRequests);
    }
    for (ItemId item : kPrintTypeListItems)
        SetItemRuntimeFlags(context, item, ControlFlag::ReinitPrintTypes);
    for (const ItemRange& range : kDisplayUnitItems) {
        for (ItemId item = range.first; item <= range.last; ++item)
            SetItemRuntimeFlags(context, item, ItemRuntimeFlag::DisplayInUnits);
    }
    for (ItemId item : kPresetIndexItems)
        SetItemRuntimeFlags(context, item, ItemRuntimeFlag::PresetValueMap);
}

// A rule bound to a page fails on each other page even if the control id matches there; the rule
// for 2667 works only on the string input dialog. The type test then needs both bounds, and equal
// bounds, as for the picture lists, accept exactly one type.
bool RuleApplies(const ControlFlagRule& rule, const PageState& page, const ControlState& control) {
    if (rule.page != kAnyPage && rule.page != page.id())
        return false;
    return rule.firstType == 0 || (control.type() >= rule.firstType && control.type() <= rule.lastType);
}

void ClassifyControls(PrinterContext& context) {
    for (PageState& page : Sheet(context).pages) {
        // The rules run in table order for each page, and several may hit the same control. The
        // flags are not cleared first, so a control that only has Add rules keeps the bits it came
        // with.
        for (const ControlFlagRule& rule : kControlFlagRules) {
            ControlState* control = FindControlState(page, rule.control);
            if (control == nullptr || !RuleApplies(rule, page, *control))
                continue;
            // Control 2100 shows why the order counts. Its Set rule leaves just ReinitStapleTypes,
            // then its later Add rule merges in LayoutPictureList if the type is OwnerDrawList.
            // With the rules swapped, the assignment would drop the picture-list bit.
            control->flags = rule.op == FlagOp::Set ? rule.flags : control->flags | rule.flags;
        }
    }
    if (GetItemValue(context, Item::KLX_kdmPropertyType) == Value::KDMPROPERTY_DOCUMENT) {
        if (ControlState* version = FindAddressed(context, kDriverVersionText))
            version->flags |= ControlFlag::HiddenFunctions;
    }
}

// Three steps that build on each other: symbols are copied, then item rows are set from the
// lenders' symbols, and last the resulting item of each control is checked against kSharedItems.
// The last step must see both earlier results, or a borrowed work-store item would not be
// redirected.
void ShareSymbolsAndStorage(PrinterContext& context, const SymbolIndex& symbols) {
    for (const ControlPair& pair : kSharedSymbols) {
        const ControlState* lender = FindAddressed(context, pair.lender);
        ControlState* borrower = FindAddressed(context, pair.borrower);
        if (lender != nullptr && borrower != nullptr)
            borrower->symbol = lender->symbol;
    }
    for (const ControlPair& pair : kSharedStorage) {
        const ControlState* lender = FindAddressed(context, pair.lender);
        ControlState* borrower = FindAddressed(context, pair.borrower);
        // The borrower's symbol stays as it was; only the row behind its value changes. If the
        // lender's symbol has no row, itemRow becomes null and the next loop goes by the
        // borrower's own symbol.
        if (lender != nullptr && borrower != nullptr)
            borrower->itemRow = symbols.Row(lender->symbol);
    }
    for (PageState& page : Sheet(context).pages) {
        for (ControlState& control : page.controls) {
            // A row set explicitly wins over the one found through the symbol. Both may be null,
            // which the comparison below treats as no match.
            const ItemRow* row = control.itemRow != nullptr ? control.itemRow : symbols.Row(control.symbol);
            const auto shared = std::ranges::find_if(kSharedItems, [&](const ItemPair& pair) {
                return row != nullptr && row->id == pair.borrower;
            });
            // For example, a control whose symbol leads to wdmNUPType gets the row of kdmNUPType,
            // so it works on the settings item while its symbol still names the work-store item.
            if (shared != std::end(kSharedItems))
                control.itemRow = FindItemRow(context, shared->lender);
        }
    }
}

// A slot names a control of the colour-sample dialog (whose item it takes), an item, or nothing.
void FillColourSample(PrinterContext& context, const SymbolIndex& symbols) {
    // Static because the control keeps a pointer to it after this function returns; a local object
    // would leave that pointer dangling.
    static ControlExtra filled{ColourSampleItems{}};
    ControlState* sample = FindAddressed(context, kColourSample);
    const ColourSampleItems* listed =
        sample != nullptr ? GetControlExtra<ColourSampleItems>(*sample) : nullptr;
    if (listed == nullptr)
        return;
    // Not null here, since the sample itself was found on this page.
    PageState* page = FindPageState(context, kColourSample.page);
    // After an earlier call the sample's list may be the static object itself. The new list is
    // therefore built apart and assigned only when the loop has read the last slot.
    ColourSampleItems items{};
    for (std::size_t slot = 0; slot < items.items.size(); ++slot) {
        const std::uint16_t named = listed->items[slot];
        ItemId item = named != 0 ? named : kColourSampleDefaults[slot];
        // A number is tried as a control of this dialog first and stands as an item id only if no
        // control has it. A 0 in slot 1 gives kdmContrast, and so does a control in slot 1 whose
        // symbol has no row.
        if (const ControlState* control = named != 0 ? FindControlState(*page, named) : nullptr) {
            const ItemRow* row = symbols.Row(control->symbol);
            item = row != nullptr ? row->id : kColourSampleDefaults[slot];
        }
        items.items[slot] = item;
    }
    filled = items;
    sample->extra = &filled;
}

void FillStampItems(PrinterContext& context) {
    // One constant list serves each stamp user. It is static for the same reason as the colour
    // sample's list: the controls hold its address.
    static const ControlExtra filled{kStampPreviewItems};
    for (PageState& page : Sheet(context).pages) {
        for (std::uint16_t id : kStampItemUsers) {
            if (ControlState* control = FindControlState(page, id))
                control->extra = &filled;
        }
    }
}

}  // namespace

void ClassifyItemsAndControls(PrinterContext& context) {
    if (context.tables == nullptr)
        return;
    // The index is built only after the check for tables and lives until the inner call returns.
    // Callers that already have an index use the other overload and save building it twice.
    ClassifyItemsAndControls(context, SymbolIndex(context));
}

void ClassifyItemsAndControls(PrinterContext& context, const SymbolIndex& symbols) {
    if (context.tables == nullptr)
        return;
    ClassifyItems(context);
    ClassifyControls(context);
    // Sharing comes before the colour sample because FillColourSample reads the symbols of
    // controls. A shared symbol added for that dialog would otherwise be missed.
    ShareSymbolsAndStorage(context, symbols);
    FillColourSample(context, symbols);
    FillStampItems(context);
}

}  // namespace kelm::ui
