// A new user keeps a quality set of their own and a colour profile for it, through the windows
// alone: the print-quality page's list and button, the quality set's sheet, the colour-matching
// dialog, the new profile's dialog and the save dialog. What stays is in the settings ini: the set's
// name in the list of quality sets, its file with the set's dithering, and the profile's entry.
#include <doctest/doctest.h>

#include <windows.h>

#include <prsht.h>

#include <algorithm>
#include <string>

#include "kelm/model_ids.h"
#include "modal_steps.h"
#include "model/items/item_access.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "platform/ini.h"
#include "profile_file.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kSetList = 2134;
constexpr std::uint16_t kEditSetButton = 2136;
constexpr int kSetName = 2281;
constexpr int kDithering = 2258;
constexpr int kProfilesButton = 2282;
constexpr int kSaveAsButton = 2283;
constexpr int kAddProfileButton = 2827;
constexpr int kMatchingCombo = 2256;
constexpr int kProfileName = 2823;
constexpr int kProfileFile = 2825;
constexpr int kProfileFileButton = 2826;
constexpr int kSaveName = 2455;
constexpr int kSlotList = 2457;
constexpr std::size_t kTextChars = 260;

std::wstring ComboText(HWND active, int controlId) {
    HWND combo = GetDlgItem(ControlHolder(active), controlId);
    const auto entry = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (entry < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, entry, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
    return text;
}

std::wstring IniText(PrinterContext& context, std::wstring_view section, const wchar_t* key) {
    return ReadIniString(section, key, L"", kTextChars, GetSettingsIniPath(context));
}

}  // namespace

TEST_CASE("a new user keeps a quality set with a colour profile of its own") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"colour road");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const int setsBefore = GetQualitySetCount(context);
    // The machine's settings ini, where the profiles are kept, is this program's own.
    const int profilesBefore = GetCmmCount(context);
    const std::wstring profile = harness.printer().folder().File(L"office.kcm");
    REQUIRE(WriteProfileFile(profile));

    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_PRINTQUALITY) != nullptr);
    harness.Send(kSetList, LB_SETCURSEL, 1);
    harness.Command(kSetList, LBN_SELCHANGE);

    std::wstring shownProfile;
    ModalSteps steps({
        // The quality set's sheet: a name, a dithering of its own, and on to its profiles.
        {[](HWND active) { return HasControl(active, kSetName); },
         [](HWND active) {
             TypeText(active, kSetName, L"Charts on office paper");
             ChooseEntry(active, kDithering, 2);
             ClickControl(active, kProfilesButton);
         }},
        {[](HWND active) { return HasControl(active, kAddProfileButton); },
         [](HWND active) { ClickControl(active, kAddProfileButton); }},
        {[](HWND active) { return HasControl(active, kProfileFileButton); },
         [&profile](HWND active) {
             TypeText(active, kProfileName, L"Office paper");
             TypeText(active, kProfileFile, profile.c_str());
             ClickControl(active, IDOK);
         }},
        // Back in the colour-matching dialog, which now chooses the new profile.
        {[](HWND active) { return HasControl(active, kAddProfileButton); },
         [&shownProfile](HWND active) {
             shownProfile = ComboText(active, kMatchingCombo);
             ClickControl(active, IDOK);
         }},
        {[](HWND active) { return HasControl(active, kSaveAsButton); },
         [](HWND active) { ClickControl(active, kSaveAsButton); }},
        {[](HWND active) { return HasControl(active, kSaveName); },
         [](HWND active) {
             ChooseEntry(active, kSlotList, 2);
             ClickControl(active, IDOK);
         }},
        {[](HWND active) { return HasControl(active, kSaveAsButton); },
         [](HWND active) { SendMessageW(active, PSM_PRESSBUTTON, PSBTN_OK, 0); }},
    });
    harness.Click(kEditSetButton);
    REQUIRE(steps.finished());
    CHECK(shownProfile == L"Office paper");

    // The set is kept in the third slot under its new name, with its dithering.
    const std::wstring& section = GetPrinterSectionName(context);
    CHECK(GetQualitySetCount(context) == std::max(setsBefore, 3));
    CHECK(IniText(context, section, L"QualityList2Name") == L"Charts on office paper");
    const std::uint32_t dithering = GetItemValue(context, Item::kdmDitherType);
    SetItemValue(context, Item::kdmDitherType, dithering + 1);
    ApplyQualitySetByIndex(context, 2);
    CHECK(GetItemValue(context, Item::kdmDitherType) == dithering);

    // The profile is the last of the user's list.
    REQUIRE(GetCmmCount(context) == profilesBefore + 1);
    const std::wstring entry = FormatProfileSection(context, profilesBefore);
    CHECK(IniText(context, entry, L"kdmColorMatchingMode") == L"Office paper");
    CHECK(IniText(context, entry, L"wdmColorProfilePath") == profile);
}

}  // namespace kelm::test
