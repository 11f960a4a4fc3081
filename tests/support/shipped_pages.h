// The shipped pages of the language library opened one after another on a test printer, for the
// tests that look at every control of each.
#pragma once

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <span>

#include "engine/sheet_work.h"
#include "kelm/model.h"
#include "page_harness.h"

namespace kelm::test {

// Whether the item's option offers values of its own in the model description; a list that a
// page's feature module fills (stamps, presets) has none.
inline bool HasOwnValues(ItemId item) {
    for (const ValueNameRow& row : GetModelDescriptor().valueNames)
        if (row.item == item && row.flag == ValueNameKind::Option)
            return true;
    return false;
}

// Opens each page in turn and hands every control of it to `check`, once the control's window is
// found to be the page's child of its id and a control with an item to have found its row. A page
// that does not open ends the test.
template <typename Check>
void CheckEveryControl(PageHarness& harness, std::span<const std::uint16_t> dialogs, Check check) {
    for (const std::uint16_t dialog : dialogs) {
        CAPTURE(dialog);
        REQUIRE(harness.OpenPage(dialog) != nullptr);
        const ui::PageState* page = ui::FindPageState(harness.context(), dialog);
        REQUIRE(page != nullptr);
        for (const ui::ControlState& control : page->controls) {
            CAPTURE(control.id());
            CHECK(control.window == harness.control(control.id()));
            if (control.record->item != 0)
                CHECK(control.itemRow != nullptr);
            check(control);
        }
        harness.Close();
    }
}

}  // namespace kelm::test
