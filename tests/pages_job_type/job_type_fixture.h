// A page or dialog of the language library on a test printer, with the user-interface library's
// feature modules, message boxes that a script answers, and typing and reading of its controls.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "page_harness.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::test {

// The controls that the job-type tests work: on the basic page, in the job type's details and its
// password dialog, in the job's user-code dialog and on the printer's user-code page.
namespace JobControl {
enum : std::uint16_t {
    Landscape = 2027,       // basic page
    JobTypeDetails = 2040,  // basic page, beside the job type
    JobType = 2041,         // basic page
    UseUserCodes = 2155,    // the printer's user-code page
    UserId = 2241,          // details
    MergeName = 2243,
    LockedPassword = 2245,
    Owner = 2423,
    Document = 2532,
    StoredPassword = 2533,
    UserCodeButton = 3702,
    OverlayFile = 3703,
    ChooseOverlayFile = 3704,
    Confirmation = 2527,  // password dialog
    JobUserCode = 3713,   // job user-code dialog
};
}

struct ModulePage {
    PageHarness harness;
    MessageBoxScript boxes;

    explicit ModulePage(std::wstring_view hint, std::vector<int> answers = {})
        : harness(hint, {.showsMessages = true}), boxes(std::move(answers)) {
        MessageBoxScript::shown.clear();
    }

    PrinterContext& context() { return harness.context(); }

    // Replaces the control's text by typing `text` into it.
    void Type(std::uint16_t controlId, std::wstring_view text) {
        SetFocus(harness.control(controlId));
        harness.Send(controlId, EM_SETSEL, 0, -1);
        harness.Send(controlId, WM_CLEAR);
        for (const wchar_t character : text)
            harness.Send(controlId, WM_CHAR, character);
    }
    std::wstring WindowText(std::uint16_t controlId) {
        std::array<wchar_t, 256> text{};
        GetWindowTextW(harness.control(controlId), text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    std::wstring ItemText(ItemId item) {
        std::array<wchar_t, 256> text{};
        GetRowString(context(), FindItemRow(context(), item), text);
        return text.data();
    }
    std::wstring Text(std::uint32_t id) {
        std::array<wchar_t, 512> text{};
        LoadResourceString(context(), id, text, true);
        return text.data();
    }
    std::vector<std::wstring> Shown() { return MessageBoxScript::Texts(); }
};

// Types `text` into a control of the dialog on top.
inline DialogDriver::Step TypeInto(std::uint16_t controlId, std::wstring text) {
    return [controlId, text](HWND dialog) {
        HWND edit = GetDlgItem(dialog, controlId);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, WM_CLEAR, 0, 0);
        for (const wchar_t character : text)
            SendMessageW(edit, WM_CHAR, character, 0);
    };
}

}  // namespace kelm::test
