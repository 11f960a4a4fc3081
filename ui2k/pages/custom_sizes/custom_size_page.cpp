#include "pages/custom_sizes/custom_size_page.h"

#include <array>
#include <utility>

#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"
#include "settings/paper/paper_geometry.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm::ui {
namespace {

// The controls of the size entry: three length edits and their spins, three width edits and
// their spins, the tray, the two feed directions and the default button.
constexpr std::uint16_t kLengthFirst = 2682;  // edits 2682-2684, spins 2685-2687
constexpr std::uint16_t kLengthLast = 2687;
constexpr std::uint16_t kWidthFirst = 2689;  // edits 2689-2691, spins 2692-2694
constexpr std::uint16_t kWidthLast = 2694;
constexpr std::uint16_t kEditsOfAKind = 3;
constexpr std::uint16_t kEntryTray = 2697;
constexpr std::uint16_t kEntryPortrait = 2701;
constexpr std::uint16_t kEntryLandscape = 2702;
constexpr std::uint16_t kEntryDefault = 2704;

// The items that the size entry edits.
struct EntryItems {
    ItemId length;
    ItemId width;
    ItemId tray;
    ItemId orientation;
};
constexpr EntryItems kPaperItems{Item::kdmPaperFreeSizeLength, Item::kdmPaperFreeSizeWidth,
                                 Item::kdmPaperFreeSizeTray, Item::kdmPaperFreeSizeOrient};
constexpr EntryItems kOutputItems{Item::kdmPrintFreeSizeLength, Item::kdmPrintFreeSizeWidth,
                                  Item::kdmPrintFreeSizeTray, Item::kdmPrintFreeSizeOrient};

ItemId EntryItemOf(std::uint16_t controlId, const EntryItems& items) {
    if (controlId >= kLengthFirst && controlId <= kLengthLast)
        return items.length;
    if (controlId >= kWidthFirst && controlId <= kWidthLast)
        return items.width;
    if (controlId == kEntryTray)
        return items.tray;
    if (controlId == kEntryPortrait || controlId == kEntryLandscape)
        return items.orientation;
    return 0;
}

// Points the size entry's controls at the paper's or the output size's items. Each keeps its own
// option: the size edits' rules show them for their unit only, and what the tray and the feed
// direction run follows from which size the entry edits.
void BindEntryControls(PrinterContext& context, const EntryItems& items) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT);
    if (page == nullptr)
        return;
    for (ControlState& control : page->controls) {
        const ItemId item = EntryItemOf(control.id(), items);
        if (const ItemRow* row = item != 0 ? FindItemRow(context, item) : nullptr)
            control.itemRow = row;
    }
}

// Swaps a length and its width when the length is the smaller; true when they were swapped.
bool LengthAtLeastWidth(PrinterContext& context, ItemId length, ItemId width) {
    const std::uint32_t lengthValue = GetItemValue(context, length);
    const std::uint32_t widthValue = GetItemValue(context, width);
    if (lengthValue >= widthValue)
        return false;
    SetItemValue(context, length, widthValue);
    SetItemValue(context, width, lengthValue);
    return true;
}

void PutLengthsInPortraitOrder(PrinterContext& context, const CustomSizePrivate& state) {
    if (LengthAtLeastWidth(context, Item::wdmFreeSizeLength, Item::wdmFreeSizeWidth))
        StoreFreeSizeRow(context, state.currentRow);
    LengthAtLeastWidth(context, Item::kdmPaperFreeSizeLength, Item::kdmPaperFreeSizeWidth);
    LengthAtLeastWidth(context, Item::kdmPrintFreeSizeLength, Item::kdmPrintFreeSizeWidth);
    if (IsInchCustomPaper(context))
        LengthAtLeastWidth(context, Item::kdmPaperINCHLength, Item::kdmPaperINCHWidth);
}

bool IsCommandFrom(const ControlRecord* control, std::uint32_t message, std::uintptr_t wParam) {
    return message == WM_COMMAND && control != nullptr && LOWORD(wParam) == control->controlId;
}

bool IsNumericEditEnter(const ControlRecord* control, std::uint32_t message, std::uintptr_t wParam) {
    return message == WM_GETDLGCODE && wParam == VK_RETURN && control != nullptr &&
           control->type == ControlType::NumericEdit;
}

bool IsLengthOrWidthEdit(std::uint16_t id) {
    return (id >= kLengthFirst && id < kLengthFirst + kEditsOfAKind) ||
           (id >= kWidthFirst && id < kWidthFirst + kEditsOfAKind);
}

bool IsLengthOrWidthSpin(std::uint16_t id) {
    return (id >= kLengthFirst + kEditsOfAKind && id <= kLengthLast) ||
           (id >= kWidthFirst + kEditsOfAKind && id <= kWidthLast);
}

bool IsEditChange(std::uintptr_t wParam) {
    const WORD notification = HIWORD(wParam);
    return notification == EN_KILLFOCUS || notification == EN_CHANGE;
}

// The inch copy is recomputed from the 1/1200-inch size and held inside the edits' limits, as after
// a resolved rule conflict.
void RecomputeInchCopy(PrinterContext& context) {
    kelm::CustomSizeOnEvent(context, ExtensionEvent::ConflictResolved, nullptr, nullptr);
}

std::intptr_t SizeEntryMessage(PrinterContext& context, PageState& page, const ControlRecord* control,
                               std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (IsNumericEditEnter(control, message, wParam)) {
        FocusOkButton(page.window);
        return 1;
    }
    ControlState* state = control != nullptr ? ControlStateOf(context, page.record, control) : nullptr;
    if (state == nullptr)
        return 0;
    const std::uint16_t id = control->controlId;
    if (IsCommandFrom(control, message, wParam) && IsLengthOrWidthEdit(id) && IsEditChange(wParam)) {
        DispatchControlCommand(context, page, *state, wParam, lParam);
        return 1;
    }
    if (message == WM_VSCROLL && IsLengthOrWidthSpin(id) && state->window != nullptr &&
        reinterpret_cast<HWND>(lParam) == state->window) {
        DispatchControlMessage(context, page, *state, message, wParam, lParam);
        return 1;
    }
    const bool recomputing =
        id == kEntryTray || id == kEntryPortrait || id == kEntryLandscape || id == kEntryDefault;
    if (IsCommandFrom(control, message, wParam) && recomputing && IsInchCustomPaper(context)) {
        DispatchControlCommand(context, page, *state, wParam, lParam);
        RecomputeInchCopy(context);
        return 1;
    }
    return 0;
}

// The length edits' numeric option: its default means "not set by the user" and is kept as it is.
std::uint32_t EntryOptionDefault(PrinterContext& context, std::uint16_t editId, SymbolId symbol) {
    const ItemRow* row = FindControlItemRow(context, Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT, editId, symbol);
    return row != nullptr ? GetOptionDefault(context, row->id) : 0;
}

// A change of the display unit carries the custom paper over: into the inch copy when inches are now
// shown, back from it when millimetres are.
void CarryCustomPaperToUnit(PrinterContext& context) {
    const std::array<std::pair<ItemId, ItemId>, 2> sizes{{
        {Item::kdmPaperFreeSizeLength, Item::kdmPaperINCHLength},
        {Item::kdmPaperFreeSizeWidth, Item::kdmPaperINCHWidth},
    }};
    const std::array<std::uint32_t, 2> defaults{
        EntryOptionDefault(context, kLengthFirst, Symbol::KLX_IDC_FREE_EDIT_LENGTH1),
        EntryOptionDefault(context, kWidthFirst, Symbol::KLX_IDC_FREE_EDIT_WIDTH1),
    };
    const bool inches = IsInchCustomPaper(context);
    const bool millimetres = IsMetricCustomPaper(context);
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        const auto [sizeItem, inchItem] = sizes[index];
        const std::uint32_t size = GetItemValue(context, sizeItem);
        if (inches) {
            const std::uint32_t inch = size == defaults[index]
                                           ? ItemToDisplayUnits(context, sizeItem, 0)
                                           : MmTenthsToInchHundredths(DeviceToDisplayUnits(
                                                 DisplayUnit::TenthsMillimetre, size, kInternalResolution));
            SetItemValue(context, inchItem, inch);
        } else if (millimetres && size != defaults[index]) {
            const std::uint32_t tenths = InchHundredthsToMmTenths(GetItemValue(context, inchItem));
            DisplayUnitsToItem(context, sizeItem, static_cast<std::int32_t>(tenths));
        }
    }
}

std::intptr_t UnitDialogMessage(PrinterContext& context, std::uint32_t message, std::uintptr_t wParam) {
    if (message != WM_COMMAND || LOWORD(wParam) != IDOK)
        return 0;
    const std::uint32_t unit = GetItemValue(context, Item::kdmDspUnit);
    if (unit != GetItemValue(context, Item::wdmDspUnit)) {
        SetItemValue(context, Item::wdmDspUnit, unit);
        CarryCustomPaperToUnit(context);
    }
    return 0;
}

CustomSizePrivate& PrivateOf(void* privateData) {
    static CustomSizePrivate none;
    return privateData != nullptr ? *static_cast<CustomSizePrivate*>(privateData) : none;
}

}  // namespace

void FocusOkButton(HWND dialog) {
    if (HWND ok = GetDlgItem(dialog, IDOK))
        SetFocus(ok);
    MSG waiting;
    while (PeekMessageW(&waiting, nullptr, 0, 0, PM_REMOVE)) {
        if (waiting.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(waiting.wParam));
            break;
        }
        TranslateMessage(&waiting);
        DispatchMessageW(&waiting);
    }
}

bool CustomSizeOnCommand(PrinterContext& context, std::uint16_t command, void* privateData) {
    switch (command) {
        case CustomSizeCommand::BindPaper:
            BindEntryControls(context, kPaperItems);
            return true;
        case CustomSizeCommand::BindOutput:
            BindEntryControls(context, kOutputItems);
            return true;
        case CustomSizeCommand::PortraitOrder:
            PutLengthsInPortraitOrder(context, PrivateOf(privateData));
            return true;
        case CustomSizeCommand::PaperTray:
            SelectCustomSizeTray(context, GetItemValue(context, Item::dmPaperSize),
                                 CustomTrayMode::SetDefaultSource);
            return true;
        case CustomSizeCommand::OutputTray:
            SelectCustomSizeTray(context, GetItemValue(context, Item::kdmOutPaperSize),
                                 CustomTrayMode::SetDefaultSource);
            return true;
        case CustomSizeCommand::StoreCurrentRow:
            StoreFreeSizeRow(context, PrivateOf(privateData).currentRow);
            return true;
        default:
            return false;
    }
}

std::intptr_t CustomSizeOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                        const ControlRecord* control, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam, void* privateData) {
    if (page == nullptr)
        return 0;
    if (message == WM_COMMAND && control != nullptr && LOWORD(wParam) != control->controlId)
        return 0;
    switch (page->dialogId) {
        case Dialog::KLX_IDD_DIALOG_UNIT:
            return UnitDialogMessage(context, message, wParam);
        case Dialog::KLX_IDD_DIALOG_FREESIZE:
            return FreeSizeListMessage(context, control, message, wParam, lParam, PrivateOf(privateData));
        case Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT: {
            PageState* state = PageStateOf(context, page);
            return state != nullptr ? SizeEntryMessage(context, *state, control, message, wParam, lParam) : 0;
        }
        default:
            return 0;
    }
}

}  // namespace kelm::ui
