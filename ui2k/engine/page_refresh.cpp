/*
 * Carries changed settings onto one page's windows. RefreshPage first settles whether the current
 * preset still holds, then gathers into one scope the facts that all controls share, and walks the
 * page's controls: each is skipped, or initialised if asked, and then hidden, greyed and redrawn
 * as the rules say. Change marks on the item states drive the skipping, so a caller sets its
 * values first and refreshes afterwards. The marks are cleared once the walk is done, and the
 * keyboard focus is then moved off a control that became disabled.
 */
#include "engine/page_refresh.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/lock_pictures.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

// ApplyEnabledState leaves this control's window alone when the rules disable it; the rule state
// is still recorded.
constexpr std::uint16_t kOnlyEverEnabledControl = ControlId::KLX_IDC_OPTION_CHOICE_OPTION;
// Exempt from the unchanged test, so its state is worked out anew in each refresh that finds its
// window.
constexpr std::uint16_t kNeverSkippedControl = ControlId::KLX_IDC_EDIT_BUTTON_STAMP_DEL;
constexpr std::uint16_t kPresetNone = Value::IDS_PRESET_NONE;
constexpr int kPresetSlotsShown = kPresetSlots;
constexpr int kFocusRounds = 2;

// Items whose change by hand still leaves the current preset current.
constexpr ItemId kPresetNeutralItems[] = {Item::wdmPresetName, Item::kdmUIModeChange, Item::kdmLogCode,
                                          Item::wdmChapterNum};

// What, beyond its own item, makes a control show something new.
constexpr ItemId kFreeSizeItems[] = {Item::wdmFreeSizeTray,      Item::wdmFreeSizeOrient,
                                     Item::kdmPaperFreeSizeTray, Item::kdmPaperFreeSizeOrient,
                                     Item::kdmPrintFreeSizeTray, Item::kdmPrintFreeSizeOrient};
// Both ends belong to the range.
struct ItemRange {
    ItemId first;
    ItemId last;
};
// The copy-protection settings, shown while copy protection is on.
constexpr ItemRange kCopyProtectItems[] = {{512, 520}, {522, 529}};

bool AnyItemChangedIn(PrinterContext& context, std::span<const ItemId> items) {
    // Item 0 marks an empty place in a list and counts as unchanged.
    return std::ranges::any_of(items, [&](ItemId item) { return item != 0 && IsItemChanged(context, item); });
}

// What every control of one refresh shares.
struct RefreshScope {
    bool full = false;
    bool repaintIconLists = false;
    bool copyProtectChanged = false;
    bool freeSizeChanged = false;
    bool watermarkOn = false;
    bool watermarkChanged = false;
    bool displayUnitChanged = false;
    // Request bits and control flags share positions under ReinitMask, so a plain AND tells
    // whether a control is asked for.
    std::uint32_t requests = 0;
    std::uint32_t served = 0;  // request bits whose controls were initialised
    // Null when the page has no tab control with page lists or its window does not exist; then no
    // control counts as lying on another tab.
    ControlState* tab = nullptr;
    int selectedTab = -1;
};

bool IsPresetCurrent(PrinterContext& context) {
    const std::uint32_t preset = GetItemValueId(context, Item::kdmPresetNo);
    // Half-open range: the value id IDS_PRESETLIST0 + kPresetSlotsShown is already no preset, and
    // neither is kPresetNone.
    return preset >= Value::IDS_PRESETLIST0 && preset < Value::IDS_PRESETLIST0 + kPresetSlotsShown;
}

bool HandChangedSettings(PrinterContext& context) {
    // The row is compared by address below. If the symbol is not found, comment is null and no row
    // is exempt.
    const ItemRow* comment = FindItemRowBySymbol(context, Symbol::KLX_IDC_MAINTENANCE_EDIT_HELP);
    const std::span<const ItemRow> rows = context.tables->items;
    // Row and state belong together by index; the shorter of the two lists ends the walk.
    for (std::size_t index = 0; index < rows.size() && index < context.itemStates.size(); ++index) {
        if ((context.itemStates[index].flags & ItemStateFlag::ChangeMask) == 0 || &rows[index] == comment)
            continue;
        if (std::ranges::find(kPresetNeutralItems, rows[index].id) == std::end(kPresetNeutralItems))
            return true;
    }
    return false;
}

// A setting changed by hand in the tab view leaves the settings of no preset.
void TrackPresetSelection(PrinterContext& context, PageState& page) {
    if (page.id() == Dialog::KLX_IDD_MAINTENANCE || page.id() == Dialog::KLX_IDD_DIALOG_SAVE_PRESET)
        return;
    // A change mark on kdmPresetNo itself means that the selection was just made, so the other
    // changes may stem from that preset and must not deselect it.
    if (!IsPresetCurrent(context) || GetPresentUiMode(context) != Value::KDMPRESENTUIMODE_TAB ||
        IsItemChanged(context, Item::kdmPresetNo))
        return;
    // The option dialog counts only when its parent window is one of the context's pages.
    if (page.id() == Dialog::KLX_IDD_DIALOG_OPTION &&
        FindPageByWindow(context, GetParent(page.window)) == nullptr)
        return;
    if (!HandChangedSettings(context))
        return;
    // This marks settings as belonging to no preset before the preset controls are initialised
    // again, so that they are built from the new value; index -1 then stands for no preset.
    SetItemValueId(context, Item::kdmPresetNo, kPresetNone);
    ReinitPresetControls(context);
    ApplyPresetByIndex(context, -1);
}

// Also true when nothing is marked at all. With no copies row, copies is null and any marked item
// makes the answer false.
bool OnlyCopiesChanged(PrinterContext& context) {
    const ItemRow* copies = FindItemRow(context, Item::dmCopies);
    const std::span<const ItemRow> rows = context.tables->items;
    for (std::size_t index = 0; index < rows.size() && index < context.itemStates.size(); ++index) {
        if ((context.itemStates[index].flags & ItemStateFlag::ChangeMask) != 0 && &rows[index] != copies)
            return false;
    }
    return true;
}

void MarkEveryItemChanged(PrinterContext& context) {
    // The other flag bits of each state are kept; only the change bits are replaced.
    for (ItemState& state : context.itemStates)
        state.flags =
            static_cast<std::uint16_t>((state.flags & ~ItemStateFlag::ChangeMask) | ItemStateFlag::Changed);
}

bool CopyProtectItemsChanged(PrinterContext& context) {
    // While copy protection is off its settings are not shown, so marks on them do not matter.
    if (GetItemValue(context, Item::kdmFuncSelectCopyProtect) == 0)
        return false;
    // Covers 512 to 520 and 522 to 529; a change of item 521 alone gives false.
    for (const ItemRange& range : kCopyProtectItems) {
        for (ItemId item = range.first; item <= range.last; ++item) {
            if (IsItemChanged(context, item))
                return true;
        }
    }
    return false;
}

// Reads the change marks, so in a full refresh it must run after MarkEveryItemChanged; the flags
// below then come out as for real changes.
RefreshScope MakeScope(PrinterContext& context, PageState& page, bool full, bool repaintIconLists) {
    RefreshScope scope;
    scope.full = full;
    scope.repaintIconLists = repaintIconLists;
    scope.copyProtectChanged = CopyProtectItemsChanged(context);
    scope.freeSizeChanged = (page.id() == Dialog::KLX_IDD_DIALOG_FREESIZE ||
                             page.id() == Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT) &&
                            AnyItemChangedIn(context, kFreeSizeItems);
    scope.watermarkOn = GetItemValue(context, Item::kdmFuncSelectWaterMark) != 0;
    scope.watermarkChanged = IsItemChanged(context, Item::kdmFuncSelectWaterMark);
    scope.displayUnitChanged = IsItemChanged(context, Item::kdmDspUnit);
    scope.requests = GetPageRequests(context) & ControlFlag::ReinitMask;
    // The first tab control that carries page lists is taken; later ones play no part.
    for (ControlState& control : page.controls) {
        if (control.type() == ControlType::TabControl && GetControlExtra<TabPages>(control) != nullptr) {
            scope.tab = &control;
            break;
        }
    }
    if (scope.tab != nullptr) {
        // The walk over the controls has not started, so the handle may not be stored yet and is
        // looked up by id.
        HWND tabWindow =
            scope.tab->window != nullptr ? scope.tab->window : GetDlgItem(page.window, scope.tab->id());
        // TCM_GETCURSEL gives -1 when no tab is selected; IsOnOtherTab then reports each control
        // that any tab lists.
        if (tabWindow != nullptr)
            scope.selectedTab = static_cast<int>(SendMessageW(tabWindow, TCM_GETCURSEL, 0, 0));
        else
            scope.tab = nullptr;
    }
    return scope;
}

// A length in the display unit: flagged on the control, or on its item when the controls were bound.
bool ShowsDisplayUnits(PrinterContext& context, const ControlState& control) {
    if ((control.flags & ControlFlag::DisplayUnits) != 0)
        return true;
    const ItemState* state = ItemStateOf(context, control.itemRow);
    return state != nullptr && (state->runtimeFlags & ItemRuntimeFlag::DisplayInUnits) != 0;
}

bool DependenciesChanged(PrinterContext& context, const RefreshScope& scope, const ControlState& control) {
    // These two changes hold for the whole page: no control of it is skipped, whatever its own
    // item.
    if (scope.copyProtectChanged || scope.freeSizeChanged)
        return true;
    if (scope.displayUnitChanged && ShowsDisplayUnits(context, control))
        return true;
    if (const auto* colour = GetControlExtra<ColourSampleItems>(control))
        return AnyItemChangedIn(context, colour->items);
    if (GetControlExtra<StampItems>(control) != nullptr) {
        // Switching the watermark on or off always counts. The stamp's own items count only while
        // it is on: a new value with the watermark off leaves the control skipped.
        if (scope.watermarkChanged)
            return true;
        return scope.watermarkOn && AnyItemChangedIn(context, GetControlExtra<StampItems>(control)->items);
    }
    return false;
}

// Relies on the numeric order of ControlType: a type placed between ListBox and CheckList becomes
// a list type here.
bool IsListType(std::uint16_t type) { return type >= ControlType::ListBox && type <= ControlType::CheckList; }

// Initialises what the page requests ask for or what the rules may have changed; true when the
// control needs nothing else.
bool SkipsControl(PrinterContext& context, PageState& page, ControlState& control, RefreshScope& scope) {
    // Comes before the other tests, because a request must be served even if no item changed. The
    // bits are only noted here and cleared after the walk, so that several controls can answer the
    // same request.
    if (const std::uint32_t asked = control.flags & scope.requests) {
        InitControl(context, page, control);
        scope.served |= asked;
        return false;
    }
    // Compares with the state stored by the last refresh, so it has to run before
    // RefreshOneControl overwrites control.state.
    if (DisableStateNeedsRefresh(context, page, control) || HideStateNeedsRefresh(context, control)) {
        // A list may offer other entries under the changed rules and is filled again, unless its
        // flag keeps the entries it has.
        if (IsListType(control.type()) && (control.flags & ControlFlag::KeepsListOnRuleChange) == 0)
            InitControl(context, page, control);
        return false;
    }
    if (scope.full || IsRowChanged(context, control.itemRow) || control.id() == kNeverSkippedControl)
        return false;
    if (DependenciesChanged(context, scope, control))
        return false;
    // A window with a pending update region is not skipped, even though nothing it depends on has
    // changed.
    return GetUpdateRect(control.window, nullptr, FALSE) == 0;
}

// A control listed under the selected tab stays, even when another tab lists it too.
bool IsOnOtherTab(const RefreshScope& scope, const ControlState& control) {
    // Example: a control listed under tabs 0 and 2 is on another tab while 1 is selected, but with
    // 2 selected the loop returns false at index 2. A control that no tab lists stays visible on
    // all of them.
    if (scope.tab == nullptr)
        return false;
    const TabPages* tabs = GetControlExtra<TabPages>(*scope.tab);
    bool onOther = false;
    for (std::size_t index = 0; index < tabs->tabs.size(); ++index) {
        const bool listed =
            std::ranges::find(tabs->tabs[index].controls, control.id()) != tabs->tabs[index].controls.end();
        if (listed && static_cast<int>(index) == scope.selectedTab)
            return false;
        onOther = onOther || listed;
    }
    return onOther;
}

// A user who may not change anything on a Windows NT sheet sees no lock pictures.
bool DeniesLockPictures(PrinterContext& context) {
    const std::uint8_t os = GetOsKind(context);
    return (os == Value::KDMOSKIND_NT40 || os == Value::KDMOSKIND_2000) &&
           GetNoPermissionFlag(context) == Value::KDMNOPERMISSION_ON &&
           GetCallSource(context) == Value::KDMCALLSRC_PROPERTY;
}

void ApplyEnabledState(ControlState& control, bool disabled) {
    if (disabled && control.id() == kOnlyEverEnabledControl)
        return;
    EnableWindow(control.window, disabled ? FALSE : TRUE);
    // The arrows of a scroll bar control have an enabled state of their own, which is set along
    // with the window's.
    if (control.type() == ControlType::SpinScrollBar)
        EnableScrollBar(control.window, SB_CTL, disabled ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    if (control.type() == ControlType::OwnerDrawList || control.type() == ControlType::PresetList)
        InvalidateRect(control.window, nullptr, TRUE);
}

void RefreshOneControl(PrinterContext& context, PageState& page, ControlState& control, RefreshScope& scope) {
    if (control.window == nullptr)
        control.window = GetDlgItem(page.window, control.id());
    if (control.window == nullptr)
        return;
    const bool wasShown = IsShownWindow(control.window);
    // Must precede SkipsControl: the update region it leaves on a visible list also makes the skip
    // test let the list through.
    if (control.type() == ControlType::PresetList && wasShown && (scope.full || scope.repaintIconLists))
        InvalidateRect(control.window, nullptr, TRUE);
    if (SkipsControl(context, page, control, scope))
        return;

    // The state keeps what the rules say, so that the next refresh can tell whether they changed;
    // the window also hides on the tabs not selected and greys while hidden.
    const bool ruleHidden =
        control.option != nullptr && IsControlHidden(context, control.option, control.id()) != 0;
    const bool hidden = ruleHidden || IsOnOtherTab(scope, control);
    const std::uint16_t disableBits = EvaluateControlDisableState(context, page, control);
    const bool disabled = hidden || disableBits != 0;
    // The disable bits sit two places higher in the state, above the hidden bit: 1 becomes 4
    // before the mask. Being on another tab is left out, so that a mere tab switch does not look
    // like a rule change.
    control.state = static_cast<std::uint16_t>((ruleHidden ? ControlStateBit::Hidden : 0) |
                                               ((disableBits << 2) & ControlStateBit::DisableMask));

    // Equal means out of step: an enabled window (true) that should be disabled (true) needs the
    // switch. The test of wasShown against hidden below works the same way.
    const bool enabledChanged = (IsWindowEnabled(control.window) != FALSE) == disabled;
    if (enabledChanged)
        ApplyEnabledState(control, disabled);
    // The id is cleared in the control itself, so later refreshes show no picture for it either. A
    // hidden control keeps its id until it is shown.
    if (control.lockMessageId != 0 && !hidden && DeniesLockPictures(context))
        control.lockMessageId = 0;
    if (wasShown == hidden)
        ShowWindow(control.window, hidden ? SW_HIDE : SW_SHOW);
    if (enabledChanged || wasShown == hidden || scope.full)
        SyncLockPicture(context, page, control, control.lockMessageId != 0 && !hidden && disabled);

    // A control flagged DisplayUnits is brought up to date even while hidden; a disabled spin bar
    // is left as it is.
    const bool shown = !hidden || (control.flags & ControlFlag::DisplayUnits) != 0;
    if (shown && !(control.type() == ControlType::SpinScrollBar && disabled))
        RefreshControl(context, page, control);
}

// The focus left a control that the refresh disabled: the next enabled sibling takes it.
void MoveFocusFromDisabled(HWND page, HWND focus) {
    // Nothing to do if the focus lies outside the page or its control is still enabled.
    if (focus == nullptr || !IsChild(page, focus) || IsWindowEnabled(focus))
        return;
    HWND candidate = focus;
    // The walk follows the sibling order and wraps to the first window, normally ending when it is
    // back at focus. The round limit ends it even if it never meets focus again.
    for (int round = 0; round < kFocusRounds;) {
        candidate = GetWindow(candidate, GW_HWNDNEXT);
        if (candidate == nullptr) {
            candidate = GetWindow(focus, GW_HWNDFIRST);
            ++round;
        }
        if (candidate == nullptr || candidate == focus)
            return;
        if (IsWindowEnabled(candidate) && IsShownWindow(candidate)) {
            SetFocus(candidate);
            return;
        }
    }
}

}  // namespace

void RefreshPage(PrinterContext& context, PageState* page, bool full) {
    if (page == nullptr || page->window == nullptr || context.tables == nullptr)
        return;
    EngineFields& engine = Sheet(context).engine;
    // Setting up or refreshing controls can lead back here through their notifications; the inner
    // call returns and leaves the marks and settingsChanged untouched.
    if (engine.initialising || engine.refreshing)
        return;
    // Read before the walk, since hiding or disabling a control can take the focus from it.
    HWND focus = GetFocus();
    engine.refreshing = true;

    // This and the next steps need the marks of the real changes. Once MarkEveryItemChanged has
    // run, every full refresh would look like a change by hand and drop the preset.
    TrackPresetSelection(context, *page);
    const bool repaintIconLists = context.work.settingsChanged && !OnlyCopiesChanged(context);
    context.work.settingsChanged = false;
    if (IsItemChanged(context, Item::dmOrientation))
        ReinitLayoutTypeControls(context);
    if (full)
        MarkEveryItemChanged(context);

    RefreshScope scope = MakeScope(context, *page, full, repaintIconLists);
    for (ControlState& control : page->controls)
        RefreshOneControl(context, *page, control, scope);
    // Only served bits are cleared; a request that no control of this page answers stays for
    // another page.
    if (scope.served != 0)
        ClearPageRequests(context, scope.served);

    ClearItemChangeMarks(context);
    InvalidateLockPictures(*page);
    MoveFocusFromDisabled(page->window, focus);
    engine.refreshing = false;
}

// IsWindowVisible would be false for all controls of a page not yet shown, and a control to be
// hidden would then be taken for hidden already.
bool IsShownWindow(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

bool AnyItemChanged(const PrinterContext& context) {
    return std::ranges::any_of(context.itemStates, [](const ItemState& state) {
        return (state.flags & ItemStateFlag::ChangeMask) != 0;
    });
}

void ClearItemChangeMarks(PrinterContext& context) {
    for (ItemState& state : context.itemStates)
        state.flags = static_cast<std::uint16_t>(state.flags & ~ItemStateFlag::ChangeMask);
}

}  // namespace kelm::ui
