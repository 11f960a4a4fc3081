// What the value-showing controls share: the walk over the values a control offers, the strings of
// those values, and the control's window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/sheet_work.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"

namespace kelm::ui {

// The longest text a control shows, without its terminator.
inline constexpr std::size_t kControlTextChars = 1025;

// How many value entries the option has: a list's values, a text option's one default string.
inline std::size_t CountValueEntries(const PrinterContext& context, const OptionNode& option) {
    if (ValueKindOfType(option.type) == ValueKind::String)
        return 1;
    return GetListValues(context, option).size();
}

// Calls `visit(valueId)` for each value of the option in description order, up to the first id 0,
// leaving out the values that their own rules hide; `visit` answers false to end the walk.
template <typename Visit>
void ForEachShownValue(PrinterContext& context, const OptionNode* option, Visit&& visit) {
    if (option == nullptr)
        return;
    const std::size_t count = CountValueEntries(context, *option);
    for (std::size_t index = 0; index < count; ++index) {
        std::span<const ValueRule> valueRules;
        const std::uint32_t valueId = GetValueEntryId(context, *option, index, &valueRules);
        if (valueId == 0)
            return;
        if (!valueRules.empty() && IsValueHidden(context, option, valueId))
            continue;
        if (!visit(valueId))
            return;
    }
}

// The same walk from the last value to the first, for callers that want the last value that
// passes a test: `visit` answers false to end it.
template <typename Visit>
void ForEachShownValueFromLast(PrinterContext& context, const OptionNode* option, Visit&& visit) {
    if (option == nullptr)
        return;
    const std::size_t count = CountValueEntries(context, *option);
    std::size_t end = 0;
    while (end < count && GetValueEntryId(context, *option, end) != 0)
        ++end;
    for (std::size_t index = end; index-- > 0;) {
        std::span<const ValueRule> valueRules;
        const std::uint32_t valueId = GetValueEntryId(context, *option, index, &valueRules);
        if (!valueRules.empty() && IsValueHidden(context, option, valueId))
            continue;
        if (!visit(valueId))
            return;
    }
}

// The position of `valueId` among all the option's values, hidden ones included.
std::optional<std::size_t> FindValueEntryIndex(PrinterContext& context, const OptionNode* option,
                                               std::uint32_t valueId);

// The string `id` of the language library with the suffix rules, at most kControlTextChars
// characters; empty when missing.
std::wstring LoadControlString(PrinterContext& context, std::uint32_t id);

// The control's window; the page's dialog item while the state holds none.
HWND ControlWindow(const PageState& page, const ControlState& control);

// The value id the control shows; 0 without an item row.
std::uint32_t ShownValueId(const PrinterContext& context, const ControlState& control);

// The lock message of the control in an information box owned by the control window.
void ShowLockMessage(PrinterContext& context, const PageState& page, const ControlState& control);

}  // namespace kelm::ui
