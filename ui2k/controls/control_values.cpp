/*
 * Looks up a value's position in its option, loads the strings that controls show, and answers
 * which window and value belong to a control. ShowLockMessage builds on two of these helpers,
 * taking its text from LoadControlString and its owner from ControlWindow.
 */
#include "controls/control_values.h"

#include <array>

#include "kelm/library_traits.h"
#include "model/items/item_access.h"
#include "platform/environment.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kInformationCaption[] = L"Information";

}  // namespace

// Hidden values are counted, unlike in ForEachShownValue, but id 0 ends this walk too: with the
// ids 5, 7, 0, 9, looking for 7 gives 1 and looking for 9 gives nothing.
std::optional<std::size_t> FindValueEntryIndex(PrinterContext& context, const OptionNode* option,
                                               std::uint32_t valueId) {
    if (option == nullptr || valueId == 0)
        return std::nullopt;
    const std::size_t count = CountValueEntries(context, *option);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t entry = GetValueEntryId(context, *option, index);
        if (entry == 0)
            break;
        if (entry == valueId)
            return index;
    }
    return std::nullopt;
}

std::wstring LoadControlString(PrinterContext& context, std::uint32_t id) {
    // The extra element leaves room for the terminator after the longest text.
    std::array<wchar_t, kControlTextChars + 1> text{};
    const std::size_t length = LoadResourceString(context, id, text, true);
    return std::wstring(text.data(), length);
}

HWND ControlWindow(const PageState& page, const ControlState& control) {
    if (control.window != nullptr)
        return control.window;
    return page.window != nullptr ? GetDlgItem(page.window, control.id()) : nullptr;
}

std::uint32_t ShownValueId(const PrinterContext& context, const ControlState& control) {
    return control.itemRow != nullptr ? GetRowValueId(context, control.itemRow) : 0;
}

// MessageBoxW returns once the user has closed the box, so the caller waits until then.
void ShowLockMessage(PrinterContext& context, const PageState& page, const ControlState& control) {
    // Only a library that talks to the user shows boxes, and never inside the spooler.
    if (!GetLibraryTraits().showsMessages || IsRunningAsSpooler() || control.lockMessageId == 0)
        return;
    const std::wstring text = LoadControlString(context, control.lockMessageId);
    MessageBoxW(ControlWindow(page, control), text.c_str(), kInformationCaption, MB_ICONINFORMATION);
}

}  // namespace kelm::ui
