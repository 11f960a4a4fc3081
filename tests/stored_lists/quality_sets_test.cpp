// User quality sets: saved and applied with their names as each library does, their copies in
// the work folder, and the refresh.
#include <doctest/doctest.h>

#include <string>

#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/files.h"
#include "platform/path_names.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/quality_sets.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kBrightness = 3;
constexpr std::uint32_t kOtherBrightness = 0;

std::wstring SetName(PrinterContext& context) {
    wchar_t text[64] = {};
    GetRowString(context, FindItemRow(context, Item::wdmUserSetName), text);
    return text;
}

void SetSetName(PrinterContext& context, const wchar_t* name) {
    SetRowString(context, FindItemRow(context, Item::wdmUserSetName), name);
}

std::uint32_t Brightness(const PrinterContext& context) { return GetItemValue(context, Item::kdmBrightness); }

}  // namespace

TEST_CASE("a quality set is saved and applied with its name as the library does") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    const std::wstring file = printer.File(L"photo.ksq");
    printer.SetKey(FormatQualitySetKey(2), file);

    struct Case {
        const char* library;
        bool savesName;
        bool appliesName;
    };
    for (const Case& c : {Case{"user interface", true, true}, Case{"interface", false, true},
                          Case{"rendering", false, false}}) {
        CAPTURE(c.library);
        LibraryTraits traits;
        traits.qualitySetSaveWritesName = c.savesName;
        traits.qualitySetApplyTakesName = c.appliesName;
        ScopedLibraryTraits scope(traits);
        printer.SetKey(L"QualityList2Name", L"Listed");

        SetItemValue(context, Item::kdmBrightness, kBrightness);
        SetSetName(context, L"Photo");
        SaveQualitySetByIndex(context, 2);
        CHECK(FileExists(file.c_str()));
        CHECK(printer.Key(L"QualityList2Name") == (c.savesName ? L"Photo" : L"Listed"));

        SetItemValue(context, Item::kdmBrightness, kOtherBrightness);
        SetSetName(context, L"Current");
        ApplyQualitySetByIndex(context, 2);
        CHECK(Brightness(context) == kBrightness);
        CHECK(SetName(context) == (!c.appliesName ? L"Current" : c.savesName ? L"Photo" : L"Listed"));
    }

    SUBCASE("an entry without a file loads nothing") {
        SetItemValue(context, Item::kdmBrightness, kOtherBrightness);
        printer.SetKey(L"QualityList3Name", L"Empty");
        ApplyQualitySetByIndex(context, 3);
        CHECK(Brightness(context) == kOtherBrightness);
        CHECK(SetName(context) == L"Empty");
    }
}

// The copy of a quality set in the work folder: the set's file name with the extension "ksq",
// the quality-class items in the language-code section.
TEST_CASE("a quality copy is read from the work folder, and a refresh leaves the settings as they were") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    constexpr std::uint32_t kCopyBrightness = 7;
    const std::wstring name = UniqueTestName(L"quality");
    const std::wstring file = printer.File(name + L".kst");
    printer.SetKey(FormatQualitySetKey(0), file);
    printer.SetKey(L"QualityList0Name", L"Copied");
    printer.SetKey(L"QualityCount", L"1");
    const std::wstring copy = ReplaceFileExtension(MakeStoredSettingsFilePath(file, context), L"ksq");
    REQUIRE_FALSE(copy.empty());
    CreateFolder(std::wstring(GetFolderPart(copy)).c_str());
    SetItemValue(context, Item::kdmBrightness, kCopyBrightness);
    const std::wstring language(GetLanguageSectionName(context));
    SaveSettingsFile(context, copy, {.flags = SettingsFileFlag::QualityClass, .section = language});
    REQUIRE(FileExists(copy.c_str()));

    SetItemValue(context, Item::kdmBrightness, kOtherBrightness);
    ApplyQualityCopyByIndex(context, 0);
    CHECK(Brightness(context) == kCopyBrightness);
    CHECK(SetName(context) == L"Copied");

    SUBCASE("the refresh writes the set's file and restores the settings") {
        SetItemValue(context, Item::kdmBrightness, kBrightness);
        SetSetName(context, L"Current");
        RefreshQualitySets(context);
        CHECK(Brightness(context) == kBrightness);
        CHECK(SetName(context) == L"Current");
        CHECK(FileExists(file.c_str()));
        ApplyQualitySetByIndex(context, 0);
        CHECK(Brightness(context) == kCopyBrightness);
    }
    DeleteFileW(copy.c_str());
}

}  // namespace kelm::test
