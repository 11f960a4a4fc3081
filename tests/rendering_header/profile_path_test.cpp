// A colour-profile file of the user's own list, from the per-printer settings ini to the job
// header: the header asks the colour-profile page extension to load the profile that the
// colour-matching item names, and writes the file path that the extension left in the
// add-profile dialog's item.
#include <doctest/doctest.h>

#include <string>

#include "header_fixture.h"
#include "kelm/library_traits.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_table.h"
#include "settings/resources/display_language.h"
#include "test_folder.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kColourFileByMode = 102;
constexpr std::uint8_t kPerObjectModel = 143;

const LibraryTraits& RenderingTraits() {
    static const LibraryTraits traits{.pageExtensions = GetWindowlessPageExtensionTable(),
                                      .checksColorProfileFiles = false,
                                      .resetsChapterDefaultTrays = false,
                                      .jobTypeAnswersBidiEvents = false};
    return traits;
}

// The settings ini with three stored profiles, user0.kcm to user2.kcm.
struct StoredProfiles {
    TestFolder folder{L"header profiles"};
    std::wstring iniPath = folder.File(L"TK2ET170.ini");

    void Store(PrinterContext& context) {
        const std::wstring language(GetLanguageSectionName(context));
        WriteIniString(language, L"CmmCount", L"3", iniPath);
        for (int index = 0; index < 3; ++index) {
            const std::wstring section = FormatProfileSection(context, index);
            const std::wstring path = L"C:\\Profiles\\user" + std::to_wstring(index) + L".kcm";
            WriteIniString(section, L"kdmColorMatchingMode", L"mine", iniPath);
            WriteIniString(section, L"wdmColorProfilePath", path.c_str(), iniPath);
        }
    }
};

TEST_CASE("a stored profile's file path reaches the header for the item that names the profile") {
    const ScopedLibraryTraits scope(RenderingTraits());
    StoredProfiles profiles;
    struct Case {
        std::uint32_t adjust;  // kdmAdjustMode
        ItemId item;           // the colour-matching item set to `value`
        std::uint32_t value;
        std::int16_t variant;
        const char* text;
    };
    const Case cases[] = {
        {0, Item::kdmColorMatchingMode, 202, 0, "FILE=C:\\Profiles\\user2.kcm;"},
        {1, Item::wdmColorMatchingText, 201, 0, "FILE=C:\\Profiles\\user1.kcm;"},
        {1, Item::wdmColorMatchingLine, 200, 2, "FILE=C:\\Profiles\\user0.kcm;"},
        {1, Item::wdmColorMatchingImage, 202, 3, "FILE=C:\\Profiles\\user2.kcm;"},
        {0, Item::kdmColorMatchingMode, 203, 0, ""},  // beyond the list
    };
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CAPTURE(c.value);
        HeaderFixture fixture;
        PrinterContext& context = fixture.context;
        context.model.settingsIniName = profiles.iniPath.c_str();
        context.model.modelCode = kPerObjectModel;
        LoadPageExtensions(context);
        // The file edit of the add-profile dialog edits the item that its symbol names.
        REQUIRE(FindProfilePathRow(context) == FindItemRowBySymbol(context, Symbol::KLX_IDC_CMM_EDIT_FILE));
        profiles.Store(context);
        fixture.SetSpecialKind(Item::wdmColorProfilePath, kColourFileByMode);
        fixture.AddOption({.symbol = Symbol::KLX_wdmColorProfilePath,
                           .variant = static_cast<std::uint16_t>(c.variant),
                           .item = Item::wdmColorProfilePath,
                           .type = UiType::PickOne},
                          std::nullopt, "FILE=", ";");
        SetItemValue(context, Item::kdmMachineTypeColor, 1);
        SetItemValue(context, Item::kdmAdjustMode, c.adjust);
        SetItemValue(context, c.item, c.value);
        CHECK(fixture.Text({OptionItem(Symbol::KLX_wdmColorProfilePath, c.variant)}) == c.text);
    }
}

}  // namespace
}  // namespace kelm::test
