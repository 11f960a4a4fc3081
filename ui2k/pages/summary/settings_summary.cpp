/*
 * Builds the summary text and puts it on screen when its control paints. The paint reaches
 * SummaryOnDialogMessage, which looks up the control's state and calls ShowSettingsSummary. That
 * compares the settings bytes with the copy kept for the window and calls BuildSummaryText if they
 * differ or no copy exists yet. For a control with a summary list, ListText asks
 * IsSummaryLineShown about each entry and joins label and value. The copies live in the sheet's
 * summary state, one per window.
 */
#include "pages/summary/settings_summary.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "controls/text_controls.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "pages/summary/summary_rules.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr std::size_t kSummaryChars = 10240;  // room of a text built from a summary list
constexpr std::size_t kPlainChars = 1025;     // room of any other text
// Once less than this room is left, the text ends with the continuation mark.
constexpr std::size_t kReserveChars = 256;
constexpr std::wstring_view kLineBreak = L"\r\n";
constexpr std::wstring_view kContinued =
    L"\u30fb\u30fb\u30fb\u30fb\u30fb"
    L"etc";
// Two characters, a backslash and an n, as distinct from a real line feed.
constexpr std::wstring_view kStoredBreak = L"\\n";
constexpr std::uint16_t kStatusListId = 2248;  // KLX_IDC_STATUS_LIST

std::wstring Label(PrinterContext& context, std::uint16_t label, std::size_t room) {
    // A room of 0 still gets a buffer of one character, so the loader is never handed an empty
    // one.
    std::vector<wchar_t> buffer(std::max<std::size_t>(room, 1));
    const std::size_t length = LoadResourceString(context, label, buffer, true);
    return std::wstring(buffer.data(), length);
}

// The value part of a line: the value's text while its condition holds (or it has none), else the
// condition's own text.
std::wstring ValuePart(PrinterContext& context, const SummaryEntry& entry, std::size_t room) {
    // A condition holds only at value id 1. An entry whose condition holds but which has no value
    // symbol also shows the condition's text; with neither symbol the line is the label alone.
    const bool conditionHolds = entry.condition == 0 || GetSymbolValueId(context, entry.condition) == 1;
    if (conditionHolds && entry.value != 0)
        return FormatOptionValueText(context, entry.value, room);
    if (entry.condition != 0)
        return FormatOptionValueText(context, entry.condition, room);
    return {};
}

std::wstring ListText(PrinterContext& context, std::span<const SummaryEntry> entries) {
    std::wstring text;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const SummaryEntry& entry = entries[index];
        // Counts earlier entries with the same label whether or not they were shown. The number is
        // thus a fixed position in the list: if the first of two equal labels is hidden, the
        // second still counts as occurrence 1, which the rules rely on.
        const auto occurrence = static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(index),
                          [&](const SummaryEntry& earlier) { return earlier.label == entry.label; }));
        if (!IsSummaryLineShown(context, entry.label, occurrence, entry.value))
            continue;
        text += Label(context, entry.label, kSummaryChars - text.size());
        text += ValuePart(context, entry, kSummaryChars - text.size());
        if (index + 1 == entries.size())
            break;
        text += kLineBreak;
        // The min keeps the unsigned subtraction from wrapping once the text is longer than the
        // limit. At 9984 characters 256 are left and the list goes on; at 9985 only 255 are left
        // and the mark ends it. The room passed for the next label therefore starts at 256 or
        // more.
        if (kSummaryChars - std::min(text.size(), kSummaryChars) < kReserveChars) {
            text += kContinued;
            break;
        }
    }
    return text;
}

std::span<const std::uint8_t> CurrentSettings(const PrinterContext& context) {
    if (context.settings == nullptr)
        return {};
    return context.settings->bytes;
}

}  // namespace

std::wstring BuildSummaryText(PrinterContext& context, const ControlState& control) {
    std::wstring text;
    if (const SummaryList* list = GetControlExtra<SummaryList>(control)) {
        text = ListText(context, list->entries);
    } else if (control.itemRow != nullptr) {
        // The buffer starts zeroed and is read up to its first null; if the row's string cannot be
        // read, the text stays empty.
        std::vector<wchar_t> buffer(kPlainChars);
        if (GetRowString(context, control.itemRow, buffer))
            text = buffer.data();
    } else {
        text = control.window != nullptr ? WindowText(control.window, kPlainChars - 1) : std::wstring{};
    }
    // Applies to all three sources above. In a single-line control the stored mark is left as it
    // is.
    if (control.window != nullptr && IsMultiLine(control.window))
        text = ReplaceAll(std::move(text), kStoredBreak, kLineBreak);
    return text;
}

void ShowSettingsSummary(PrinterContext& context, ControlState& control) {
    if (control.window == nullptr)
        return;
    std::vector<SummaryBuilt>& shown = Sheet(context).summary.shown;
    // Windows may give a destroyed window's handle to a new one, so copies of closed windows are
    // dropped. This has to precede the search, since erasing invalidates iterators into the
    // vector.
    std::erase_if(shown, [](const SummaryBuilt& built) { return !IsWindow(built.window); });
    auto built = std::ranges::find(shown, control.window, &SummaryBuilt::window);
    const std::span<const std::uint8_t> settings = CurrentSettings(context);
    // A window without a copy is always built, even when there are no settings and the span is
    // empty.
    if (built != shown.end() && std::ranges::equal(built->settings, settings))
        return;
    // This runs during a paint, and setting a window's text invalidates it and causes another
    // paint. The test above and the comparison in this call keep that from repeating endlessly.
    SetWindowTextIfChanged(control.window, BuildSummaryText(context, control));
    if (built == shown.end())
        built = shown.insert(shown.end(), SummaryBuilt{.window = control.window, .settings = {}});
    built->settings.assign(settings.begin(), settings.end());
}

std::intptr_t SummaryOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message, std::uintptr_t,
                                     std::intptr_t, void*) {
    if (message != WM_PAINT || page == nullptr || control == nullptr ||
        page->dialogId != Dialog::KLX_IDD_DIALOG_STATUS || control->controlId != kStatusListId)
        return 0;
    if (ControlState* state = ControlStateOf(context, page, control))
        ShowSettingsSummary(context, *state);
    return 0;
}

}  // namespace kelm::ui
