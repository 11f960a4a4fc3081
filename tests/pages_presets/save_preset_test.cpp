// The save-preset dialog: which names it takes, which it refuses and why, and the preset a taken
// name stands for.
#include <doctest/doctest.h>

#include <windows.h>

#include "dialog_driver.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "preset_fixture.h"
#include "settings/stored_lists/presets.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kNameField = 2452;
constexpr std::uint32_t kFirstPresetValue = Value::IDS_PRESETLIST0;

int CurrentPreset(PrinterContext& context) {
    // Values below the first preset's count as no preset and give -1; IDS_PRESETLIST0 + 2 gives 2.
    // There is no upper limit, so the result isn't checked against the list's length.
    const std::uint32_t value = GetItemValueId(context, Item::kdmPresetNo);
    return value >= kFirstPresetValue ? static_cast<int>(value - kFirstPresetValue) : -1;
}

void SetCurrentPreset(PrinterContext& context, int index) {
    // The inverse of CurrentPreset: a negative index stores the "none" value, which must lie below
    // kFirstPresetValue to be read back as -1.
    SetItemValueId(context, Item::kdmPresetNo,
                   index >= 0 ? kFirstPresetValue + static_cast<std::uint32_t>(index)
                              : std::uint32_t{Value::IDS_PRESET_NONE});
}

// `current` and `presetAfter` are slots, with -1 for no preset. `answers` are the buttons given to
// message boxes in turn, and `closes` tells whether OK ends the dialog.
struct SaveCase {
    const char* label;
    int current;
    std::wstring name;
    std::vector<int> answers;
    std::uint32_t message;  // 0: none
    bool closes;
    int presetAfter;
};

}  // namespace

TEST_CASE("the save-preset dialog takes a name only where a save can go") {
    PageHarness harness(L"save preset", {.showsMessages = true});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const std::vector<std::wstring> files =
        WritePresets(harness, {{L"Driver", 100}, {L"Alpha", 110}, {L"Beta", 120}, {L"Locked", 130}});
    // Protection is a key in the preset's own file, not in the list, so it is written once
    // WritePresets has created that file.
    WriteIniString(GetPrinterSectionName(context), L"Readonly", L"1", files[3]);

    // Slots are Driver 0, Alpha 1, Beta 2, Locked 3. "Beta" with none current asks 10032: Yes
    // closes the dialog and makes slot 2 current, No leaves it open at -1. With Alpha current the
    // same name is refused with 10052 and no question. A new name that is taken leaves the current
    // preset as it was.
    const SaveCase cases[] = {
        {"the first preset's name with none current", -1, L"Driver", {}, 34900, false, -1},
        {"the first preset's name while it is current", 0, L"Driver", {}, 34901, false, 0},
        {"a new name while the first preset is current", 0, L"New", {}, 34901, false, 0},
        {"a new name with none current", -1, L"New", {}, 0, true, -1},
        {"another preset's name while one is current", 1, L"Beta", {}, 10052, false, 1},
        {"the current preset's own name", 1, L"Alpha", {}, 0, true, 1},
        {"a new name while one is current", 1, L"New", {}, 0, true, 1},
        {"a stored name, to be overwritten", -1, L"Beta", {IDYES}, 10032, true, 2},
        {"a stored name, kept", -1, L"Beta", {IDNO}, 10032, false, -1},
        {"a protected preset's name", -1, L"Locked", {}, 10024, false, -1},
        {"no name", -1, L"", {}, 10031, false, -1},
    };
    for (const SaveCase& each : cases) {
        CAPTURE(each.label);
        // Set anew for each case, since an earlier one may have changed it: the overwritten "Beta"
        // leaves slot 2 current.
        SetCurrentPreset(context, each.current);
        HWND dialog = harness.OpenPage(Dialog::KLX_IDD_DIALOG_SAVE_PRESET);
        REQUIRE(dialog != nullptr);
        SetDlgItemTextW(dialog, kNameField, each.name.c_str());
        MessageBoxScript boxes(each.answers);
        harness.Command(IDOK);
        // Stays empty for message 0, so the comparison then also proves that no box was shown.
        std::vector<std::wstring> expected;
        if (each.message != 0)
            expected.push_back(MessageText(context, each.message));
        CHECK(MessageBoxScript::Texts() == expected);
        ui::PageState* page = ui::FindPageState(context, Dialog::KLX_IDD_DIALOG_SAVE_PRESET);
        REQUIRE(page != nullptr);
        // The page state outlives its window, so a null window means closed. Comparing with
        // `closes` catches both a dialog that wrongly stays and one that wrongly goes.
        CHECK((page->window == nullptr) == each.closes);
        CHECK(CurrentPreset(context) == each.presetAfter);
        harness.Close();
    }
}

TEST_CASE("a full list takes no new preset") {
    PageHarness harness(L"full presets", {.showsMessages = true});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    std::vector<PresetSpec> sixteen;
    // The bound is the slot count itself, so the list is full whatever its size; P0 gets scale
    // 100, P1 gets 101.
    for (int index = 0; index < kPresetSlots; ++index)
        sixteen.push_back({L"P" + std::to_wstring(index), static_cast<std::uint32_t>(100 + index)});
    WritePresets(harness, sixteen);

    // With no preset current a new name is normally taken, as the cases above show, so only the
    // full list can cause the refusal.
    SetCurrentPreset(context, -1);
    HWND dialog = harness.OpenPage(Dialog::KLX_IDD_DIALOG_SAVE_PRESET);
    REQUIRE(dialog != nullptr);
    SetDlgItemTextW(dialog, kNameField, L"Seventeenth");
    MessageBoxScript boxes;
    harness.Command(IDOK);
    CHECK(MessageBoxScript::Texts() == std::vector<std::wstring>{MessageText(context, 10049)});
    CHECK(IsWindowVisible(dialog));
}

TEST_CASE("the dialog proposes a copy's name when the current name is a stored preset's") {
    PageHarness harness(L"preset proposal");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    WritePresets(harness, {{L"Driver", 100}, {L"Alpha", 110}});
    // "Alpha" is stored, so the text of message 564 goes in front of it; "Unsaved" is not in the
    // list and is proposed unchanged.
    for (const auto& [current, proposed] :
         {std::pair<std::wstring, std::wstring>{L"Alpha", MessageText(context, 564) + L"Alpha"},
          std::pair<std::wstring, std::wstring>{L"Unsaved", L"Unsaved"}}) {
        CAPTURE(current);
        // Set before the page opens, because the proposal is read from the name field right after
        // opening.
        SetControlString(context, 2389, current);
        HWND dialog = harness.OpenPage(Dialog::KLX_IDD_DIALOG_SAVE_PRESET);
        REQUIRE(dialog != nullptr);
        std::array<wchar_t, 128> shown{};
        GetDlgItemTextW(dialog, kNameField, shown.data(), static_cast<int>(shown.size()));
        CHECK(std::wstring(shown.data()) == proposed);
        harness.Close();
    }
}

}  // namespace kelm::test
