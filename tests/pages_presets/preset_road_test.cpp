// A user's road through the favourite settings: save the settings as a favorite on the basic page,
// open the sheet again and choose it, then rename, move and delete it in the maintenance dialog.
#include <doctest/doctest.h>

#include <windows.h>

#include "dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/files.h"
#include "preset_fixture.h"
#include "settings/stored_lists/presets.h"

namespace kelm::test {
namespace {

namespace Control {
enum : std::uint16_t {
    Favourites = 2036,
    FavouriteName = 2388,
    Maintenance = 2037,
    SaveFavourite = 2038,
    Scaling = 2070,
    MaintenanceName = 2145,
    MoveUp = 2143,
    Delete = 2140,
    Close = 8,
};
}

constexpr std::uint16_t kTabPages[] = {Dialog::KLX_IDD_BASIC, Dialog::KLX_IDD_EDIT, Dialog::KLX_IDD_FINISH,
                                       Dialog::KLX_IDD_CVRMARK, Dialog::KLX_IDD_OTHERS};

// The basic page's scaling, a value that presets keep.
std::uint32_t ChooseScaling(PageHarness& harness, int entry) {
    // Gives the stored item value, not the entry's position, so that it can be compared with a
    // preset file's key.
    harness.SelectComboEntry(Control::Scaling, entry);
    return GetItemValue(harness.context(), Item::kdmScaleType);
}

}  // namespace

TEST_CASE("a favorite is saved, chosen again, renamed, moved and deleted") {
    PageHarness harness(L"preset road", {.showsMessages = true});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // These take slots 0 and 1, so the favorite saved below lands in slot 2.
    const std::vector<std::wstring> files = WritePresets(harness, {{L"Driver", 100}, {L"Other", 110}});

    REQUIRE(harness.OpenSheet(kTabPages) != nullptr);
    const std::uint32_t savedScaling = ChooseScaling(harness, 1);
    TypeAndLeave(harness.page(), Control::FavouriteName, L"Road");
    {
        MessageBoxScript boxes;
        // Set up before the click, because the click opens the dialog whose OK the driver presses.
        DialogDriver driver({Press(IDOK)});
        harness.Click(Control::SaveFavourite);
        CHECK(driver.finished());
        CHECK(MessageBoxScript::Texts().empty());
    }
    REQUIRE(GetPresetCount(context) == 3);
    const std::wstring saved = PresetListKey(context, 2);
    CHECK(PresetListKey(context, 2, L"Name") == L"Road");
    CHECK(PresetFileKey(context, saved, L"kdmScaleType") == std::to_wstring(savedScaling));
    harness.Close();

    REQUIRE(harness.OpenSheet(kTabPages) != nullptr);
    // Moves the scaling off the saved value first; otherwise the match after choosing the favorite
    // would prove nothing.
    CHECK(ChooseScaling(harness, 0) != savedScaling);
    CHECK(harness.Send(Control::Favourites, CB_GETCOUNT) == 3);
    harness.SelectComboEntry(Control::Favourites, 2);
    CHECK(GetItemValue(context, Item::kdmScaleType) == savedScaling);
    // The item holds a value counted from the first preset's: slot 2 is IDS_PRESETLIST0 + 2.
    CHECK(GetItemValueId(context, Item::kdmPresetNo) == Value::IDS_PRESETLIST0 + 2);

    // The one answer is for the single message box of this maintenance run, whose text is compared
    // with message 10016 below.
    MessageBoxScript boxes({IDOK});
    // No step selects a row: rename, move and delete act on the one the dialog opens with, which
    // the checks show to be the favorite chosen on the basic page, slot 2.
    DialogDriver driver({
        [](HWND dialog) { TypeAndLeave(dialog, Control::MaintenanceName, L"Road trip"); },
        Press(Control::MoveUp),
        [&](HWND) {
            // Moving up swaps slots 1 and 2, name and file path together. The keys are read while
            // the dialog is still open, so the move has to be stored before Close.
            CHECK(PresetListKey(context, 1, L"Name") == L"Road trip");
            CHECK(PresetListKey(context, 1) == saved);
            CHECK(PresetListKey(context, 2, L"Name") == L"Other");
        },
        Press(Control::Delete),
        Press(Control::Close),
    });
    harness.Click(Control::Maintenance);
    CHECK(driver.finished());
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, 10016)});

    CHECK(GetPresetCount(context) == 2);
    // Deleting slot 1 closes the gap: "Other" goes back from slot 2 to slot 1 with its file, and
    // both keys of slot 2 read empty.
    CHECK(PresetListKey(context, 1, L"Name") == L"Other");
    CHECK(PresetListKey(context, 1) == files[1]);
    CHECK(PresetListKey(context, 2).empty());
    CHECK(PresetListKey(context, 2, L"Name").empty());
    // The deleted favorite's file stays, under the name it was given last.
    CHECK(FileExists(saved.c_str()));
    CHECK(PresetFileKey(context, saved, L"wdmPresetName") == L"Road trip");
}

}  // namespace kelm::test
