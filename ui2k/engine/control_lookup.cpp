/*
 * Answers the questions the dialog code asks while it runs: who handles a message, which page or
 * control owns a window, whether a control must be hidden or greyed, and which picture, caption or
 * font name belongs to it. The hide and disable functions evaluate the rules of the control's
 * option, and the two refresh checks compare that result with the bits kept in the control's
 * state. Caption overrides and font tables live in the printer context, so their effect lasts
 * beyond the call: an override stands until it is set again or cleared, and the first replaced
 * font table stays stashed.
 */
#include "engine/control_lookup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <utility>

#include "controls/combo_controls.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "model/rules/condition_evaluator.h"
#include "model/rules/rule_queries.h"
#include "settings/extensions/extension_events.h"
#include "settings/fonts/font_table_store.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kStatusDialog = 1020;
constexpr std::uint16_t kVersionDialog = 1025;

// Pictures of the copy-protection colour list, plain and greyed.
struct ListEntryPicture {
    std::uint16_t controlId;
    std::uint16_t entryValue;
    std::uint16_t pictureId;
    std::uint16_t greyedPictureId;
    // Zero in each row, so GetListEntryTextId gives the same answer for these entries as for one
    // that is not listed.
    std::uint16_t textId;
};
constexpr std::uint16_t kCopyProtectColourList = 2937;
constexpr std::array kListEntryPictures{
    ListEntryPicture{kCopyProtectColourList, 13137, 7447, 7451, 0},
    ListEntryPicture{kCopyProtectColourList, 13138, 7446, 7450, 0},
    ListEntryPicture{kCopyProtectColourList, 13139, 7445, 7449, 0},
    ListEntryPicture{kCopyProtectColourList, 13140, 7448, 7452, 0},
};

struct TextOverride {
    std::uint16_t controlId;
    std::uint16_t stringId;
};
// The maintenance and preset-save buttons of the layout pages draw their own faces and take an
// empty caption; the others take a caption string of their own.
constexpr std::array kTextOverrides{
    TextOverride{2037, kEmptyCaption}, TextOverride{2038, kEmptyCaption}, TextOverride{2079, kEmptyCaption},
    TextOverride{2080, kEmptyCaption}, TextOverride{2096, kEmptyCaption}, TextOverride{2097, kEmptyCaption},
    TextOverride{2114, kEmptyCaption}, TextOverride{2115, kEmptyCaption}, TextOverride{2714, kEmptyCaption},
    TextOverride{2715, kEmptyCaption}, TextOverride{2922, kEmptyCaption}, TextOverride{2923, kEmptyCaption},
    TextOverride{2003, 13187},         TextOverride{2002, 13188},         TextOverride{2140, 13191},
    TextOverride{2143, 13189},         TextOverride{2144, 13190},         TextOverride{2502, 13192},
    TextOverride{2503, 13193},         TextOverride{2792, 13194},         TextOverride{2802, 13195},
    TextOverride{2803, 13196},
};

// Both the control id and the entry value must match. The result points into a constant table and
// stays valid.
const ListEntryPicture* FindListEntryPicture(const ControlState& control, std::uint32_t entryValue) {
    const auto found = std::ranges::find_if(kListEntryPictures, [&](const ListEntryPicture& row) {
        return row.controlId == control.id() && row.entryValue == entryValue;
    });
    return found != kListEntryPictures.end() ? &*found : nullptr;
}

bool IsListOption(const OptionNode* option) {
    return option != nullptr && (BaseType(option->type) & UiType::ListMask) != 0;
}

// A negative or too large index gives an empty span, so a rule without a condition can be passed
// on without a check by the caller.
std::span<const ConditionCell> ConditionCells(const PrinterContext& context, std::int32_t index) {
    if (context.options == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= context.options->conditions.size())
        return {};
    return context.options->conditions[static_cast<std::size_t>(index)];
}

// Whether the option's own condition, or that of any of its values, reads a changed item.
bool RuleUsesChangedItem(const PrinterContext& context, const OptionNode* option, bool hide) {
    const RuleRecord* rule = GetRuleRecord(context, option);
    if (rule == nullptr)
        return false;
    if (ConditionUsesChangedItem(context, ConditionCells(context, hide ? rule->hide : rule->disable)))
        return true;
    if (rule->valueRules < 0 ||
        static_cast<std::size_t>(rule->valueRules) >= context.options->valueRuleLists.size())
        return false;
    for (const ValueRule& value :
         context.options->valueRuleLists[static_cast<std::size_t>(rule->valueRules)]) {
        if (ConditionUsesChangedItem(context, ConditionCells(context, hide ? value.hide : value.disable)))
            return true;
    }
    return false;
}

// Stops at the first zero character, or takes the whole array if there is none, so a name that
// fills the field needs no terminator.
std::wstring NameOf(const std::array<wchar_t, kFontNameChars>& name) {
    return std::wstring(name.data(), std::find(name.begin(), name.end(), L'\0'));
}

}  // namespace

INT_PTR DispatchDialogMessage(PrinterContext& context, PageState* page, ControlState* control, UINT message,
                              WPARAM wParam, LPARAM lParam) {
    // The built-in hook comes first, and a nonzero answer from it keeps the message from the
    // extensions. Those are then asked in list order until one answers nonzero; 0 means that
    // nobody handled the message.
    INT_PTR answer = BuiltInPageHook(context, page, control, message, wParam, lParam);
    if (answer != 0)
        return answer;
    const PageRecord* pageRecord = page != nullptr ? page->record : nullptr;
    const ControlRecord* controlRecord = control != nullptr ? control->record : nullptr;
    for (PageExtensionInstance& extension : context.work.pageExtensions) {
        if (extension.row.message == nullptr)
            continue;
        answer =
            extension.row.message(context, pageRecord, controlRecord, message, wParam, lParam,
                                  extension.privateData.empty() ? nullptr : extension.privateData.data());
        if (answer != 0)
            break;
    }
    return answer;
}

// Value id 0 asks about the option as a whole, and only list options are then asked about the
// single value. The result is strictly 0 or 1, which HideStateNeedsRefresh relies on.
std::uint32_t IsControlHidden(PrinterContext& context, const OptionNode* option, std::uint32_t valueId) {
    if (option == nullptr)
        return 0;
    if (IsValueHidden(context, option, 0))
        return 1;
    return IsListOption(option) && IsValueHidden(context, option, valueId) ? 1 : 0;
}

std::uint16_t EvaluateControlDisableState(PrinterContext& context, PageState& page, ControlState& control) {
    ControlStateQuery query{.control = control.record, .page = page.record};
    // Extensions are asked before the rules. If one claims the control, or the control has no
    // option, its present state is returned unchanged. That state is read after the broadcast, so
    // a change made to it during the event is included.
    BroadcastPageEvent(context, ExtensionEvent::ControlStateQuery, &query);
    const std::uint16_t current = (control.state & ControlStateBit::DisableMask) >> 2;
    if (query.claimed != 0 || control.option == nullptr)
        return current;
    if (IsValueDisabled(context, control.option, 0))
        return 1;
    // For a list option the control's own id serves as the value id, so a control that stands for
    // one value is greyed with that value.
    return IsListOption(control.option) && IsValueDisabled(context, control.option, control.id()) ? 1 : 0;
}

bool DisableStateNeedsRefresh(PrinterContext& context, PageState& page, ControlState& control) {
    // Taken before the evaluation, whose broadcast can let an extension alter the state; such a
    // change then shows up as a difference. The shift by two turns a stored 4 into 1, comparable
    // with the evaluated result.
    const std::uint16_t current = (control.state & ControlStateBit::DisableMask) >> 2;
    if (current != EvaluateControlDisableState(context, page, control))
        return true;
    // An unchanged state is not enough to skip the refresh: the conditions of single values count
    // too, and a list may need new entries while the control itself stays enabled.
    return control.option != nullptr && RuleUsesChangedItem(context, control.option, false);
}

bool HideStateNeedsRefresh(PrinterContext& context, ControlState& control) {
    // Compared without a shift against 0 or 1, so HideMask has to be the lowest bit of the state.
    const std::uint32_t current = control.state & ControlStateBit::HideMask;
    if (current != IsControlHidden(context, control.option, control.id()))
        return true;
    return control.option != nullptr && RuleUsesChangedItem(context, control.option, true);
}

PageState* FindPageByWindow(PrinterContext& context, HWND window) {
    for (PageState& page : Sheet(context).pages) {
        if (page.window == window)
            return &page;
    }
    return nullptr;
}

// A given page limits the search to its controls, with no fallback to the others. With a null page
// all pages are searched in order and the first match is returned.
ControlState* FindControlByWindow(PrinterContext& context, PageState* page, HWND window) {
    auto search = [&](PageState& state) -> ControlState* {
        const auto found =
            std::ranges::find_if(state.controls, [&](const ControlState& c) { return c.window == window; });
        return found != state.controls.end() ? &*found : nullptr;
    };
    if (page != nullptr)
        return search(*page);
    for (PageState& state : Sheet(context).pages) {
        if (ControlState* control = search(state))
            return control;
    }
    return nullptr;
}

bool IsEditingSubDialog(std::uint16_t dialogId) {
    return dialogId != kStatusDialog && dialogId != kVersionDialog;
}

std::uint16_t GetListEntryPictureId(const ControlState& control, std::uint32_t entryValue) {
    const ListEntryPicture* row = FindListEntryPicture(control, entryValue);
    if (row == nullptr)
        return 0;
    // Entry 13137 of the colour list gives picture 7447, or 7451 while the control is disabled. A
    // greyed id of 0 would mean that the plain picture serves both states.
    return row->greyedPictureId != 0 && control.disabled() ? row->greyedPictureId : row->pictureId;
}

std::uint16_t GetListEntryTextId(const ControlState& control, std::uint32_t entryValue) {
    const ListEntryPicture* row = FindListEntryPicture(control, entryValue);
    return row != nullptr ? row->textId : 0;
}

void SetControlTextOverride(PrinterContext& context, const ControlState& control) {
    const auto found = std::ranges::find_if(
        kTextOverrides, [&](const TextOverride& row) { return row.controlId == control.id(); });
    // A control without a row writes 0, so an override left from the control before it does not
    // carry over.
    Sheet(context).engine.textOverride = found != kTextOverrides.end() ? found->stringId : 0;
}

void ClearControlTextOverride(PrinterContext& context) { Sheet(context).engine.textOverride = 0; }

std::size_t CountFontNames(const PrinterContext& context) {
    return context.fonts.deviceFonts.size() + context.fonts.optionFonts.size();
}

// Device fonts come first and option fonts follow in the same numbering. With three device and two
// option fonts, index 3 is the first option font and index 5 gives an empty name. The first test
// also keeps the subtraction below from wrapping.
std::wstring GetFontName(const PrinterContext& context, std::size_t index) {
    const std::size_t deviceCount = context.fonts.deviceFonts.size();
    if (index < deviceCount)
        return NameOf(context.fonts.deviceFonts[index].name);
    if (index - deviceCount < context.fonts.optionFonts.size())
        return NameOf(context.fonts.optionFonts[index - deviceCount].name);
    return {};
}

void ReplaceFontTable(PrinterContext& context, std::optional<std::vector<FontSubstitutionRow>> rows) {
    std::optional<std::vector<FontSubstitutionRow>>& stash = context.work.stashedFontTable;
    // Only the first replacement fills the stash; later calls leave it alone, so it still holds
    // the table that was in use before any of them.
    if (!stash)
        stash = std::exchange(context.fonts.substitution, {});
    // An empty list is a valid table without rows; only an absent one loads the defaults.
    if (rows)
        context.fonts.substitution = std::move(*rows);
    else
        LoadDefaultFontTable(context.printer, context);
}

// The first row with exactly this name wins, and case matters. Without a match the result is the
// first font in GetFontName's numbering, or an empty string if there are no fonts.
std::wstring FindFontSubstitute(const PrinterContext& context, std::wstring_view trueTypeName) {
    for (const FontSubstitutionRow& row : context.fonts.substitution) {
        if (NameOf(row.faceName) == trueTypeName)
            return NameOf(row.deviceFont);
    }
    return GetFontName(context, 0);
}

void RestoreAppWindowProcs(PrinterContext&, HWND dialog) {
    // These hosts subclass every window of their process, the driver's dialogs included, and
    // their procedures break our controls.
    if (FindWindowW(L"CorelDRAW 8.0", nullptr) == nullptr &&
        FindWindowW(L"CorelDRAW 9.0", nullptr) == nullptr)
        return;
    constexpr int kClassNameChars = 48;
    // Walks the direct children of the dialog only; windows nested deeper are not visited.
    for (HWND child = GetTopWindow(dialog); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        std::array<wchar_t, kClassNameChars> className{};
        if (GetClassNameW(child, className.data(), kClassNameChars) == 0)
            continue;
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        // A null instance finds system classes only, so children of other window classes keep
        // their procedure. Writing the class procedure back drops each procedure hooked in over
        // it, the driver's own included, so own subclassing has to come after this call.
        if (GetClassInfoExW(nullptr, className.data(), &info))
            SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(info.lpfnWndProc));
    }
}

}  // namespace kelm::ui
