// The image stamp's dialog, opened from the layout page of the document sheet, and the file dialog
// that it opens for the stamp's picture: a Cancel of the file dialog leaves the stamp's dialog as
// it was, and a Cancel of the stamp's dialog undoes the file that was chosen in it too.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../previews/preview_fixture.h"
#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "modal_steps.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "pages/stamps/stamp_pages.h"
#include "settings/stored_lists/stamps.h"
#include "test_files.h"

namespace kelm::test {
namespace {

using Settings = std::vector<std::uint8_t>;

constexpr std::uint16_t kPictureButton = 2342;  // the image stamp's "..." beside its picture
constexpr int kFileNameEdit = 1152;             // of the file dialog

struct Case {
    const char* name;
    bool fileAccepted;
    bool stampAccepted;
};

Settings Current(PrinterContext& context) {
    const auto& bytes = context.settings->bytes;
    return Settings(bytes.begin(), bytes.end());
}

std::wstring ItemText(PrinterContext& context, ItemId item) {
    std::array<wchar_t, MAX_PATH + 1> text{};
    GetRowString(context, FindItemRow(context, item), text);
    return text.data();
}

std::wstring ControlText(HWND window, int controlId) {
    std::array<wchar_t, MAX_PATH + 1> text{};
    GetDlgItemTextW(window, controlId, text.data(), static_cast<int>(text.size()));
    return text.data();
}

std::function<bool(HWND)> IsStampDialog(PrinterContext& context) {
    return [&context](HWND active) {
        const ui::PageState* page = ui::FindPageByWindow(context, ControlHolder(active));
        return page != nullptr && page->id() == Dialog::KLX_IDD_DIALOG_STAMP_IMAGE;
    };
}

bool IsFileDialog(HWND active) { return HasControl(active, kFileNameEdit); }

// What the stamp's dialog held just before its file dialog opened and once it had closed.
struct Seen {
    std::wstring pictureBefore, pictureAfter;
    Settings settingsBefore, settingsAfter;
};

// Opens the stamp's dialog from the new-image button, types a name and a picture, opens the file
// dialog, chooses another picture there and closes both as the case says.
Seen Visit(PageHarness& harness, const Case& run, const std::wstring& typed, const std::wstring& chosen) {
    PrinterContext& context = harness.context();
    Seen seen;
    ModalSteps steps({
        {IsStampDialog(context),
         [&](HWND active) {
             SetDlgItemTextW(active, ui::StampControl::ImageName, L"Logo");
             SetDlgItemTextW(active, ui::StampControl::ImageFile, typed.c_str());
             seen.pictureBefore = ControlText(active, ui::StampControl::ImageFile);
             seen.settingsBefore = Current(context);
             ClickControl(active, kPictureButton);
         }},
        {IsFileDialog,
         [&](HWND active) {
             SetDlgItemTextW(active, kFileNameEdit, chosen.c_str());
             ClickControl(active, run.fileAccepted ? IDOK : IDCANCEL);
         }},
        {IsStampDialog(context),
         [&](HWND active) {
             seen.pictureAfter = ControlText(active, ui::StampControl::ImageFile);
             seen.settingsAfter = Current(context);
             ClickControl(active, run.stampAccepted ? IDOK : IDCANCEL);
         }},
    });
    harness.Click(ui::StampControl::NewImage);
    REQUIRE(steps.finished());
    return seen;
}

TEST_CASE("a Cancel of the stamp picture's file dialog leaves the stamp's dialog as it was") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"nested stamp file", {.showsMessages = true});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const std::wstring typed = harness.printer().folder().File(L"typed.bmp");
    const std::wstring chosen = harness.printer().folder().File(L"chosen.bmp");
    WriteBytes(typed, MakeBmp(32, 32, 8));
    WriteBytes(chosen, MakeBmp(64, 32, 8));
    const std::uint16_t pages[] = {Dialog::KLX_IDD_EDIT};
    REQUIRE(harness.OpenSheet(pages) != nullptr);

    // The cases run in turn on one sheet; each accepted stamp is a new one in the list.
    const Case cases[] = {
        {"the file dialog cancelled, the stamp kept", false, true},
        {"a file chosen, the stamp cancelled", true, false},
        {"a file chosen, the stamp kept", true, true},
    };
    for (const Case& run : cases) {
        const std::string name = run.name;
        CAPTURE(name);
        const int stampsBefore = GetStampCount(context);
        const Settings beforeStamp = Current(context);
        const Seen seen = Visit(harness, run, typed, chosen);

        REQUIRE(seen.pictureBefore == typed);
        if (run.fileAccepted) {
            CHECK(seen.pictureAfter == chosen);
            CHECK(seen.settingsAfter != seen.settingsBefore);
        } else {
            CHECK(seen.pictureAfter == typed);
            CHECK(seen.settingsAfter == seen.settingsBefore);
        }
        if (run.stampAccepted) {
            REQUIRE(GetStampCount(context) == stampsBefore + 1);
            const int saved = static_cast<int>(GetItemValue(context, Item::kdmWmID));
            CHECK(saved == stampsBefore);
            // What the list keeps, read back into cleared items.
            ClearStampItems(context);
            LoadStamp(context, saved);
            CHECK(ItemText(context, Item::wdmWmImageName) == L"Logo");
            CHECK(ItemText(context, Item::wdmWmImage) == (run.fileAccepted ? chosen : typed));
        } else {
            CHECK(GetStampCount(context) == stampsBefore);
            CHECK(Current(context) == beforeStamp);
        }
    }
}

}  // namespace
}  // namespace kelm::test
