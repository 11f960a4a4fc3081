// A printer set up from the shipped driver set: its lists hold the factory presets, quality sets,
// stamps and custom sizes, and the colour-profile and designated-page lists take entries.
#include <windows.h>

#include <doctest/doctest.h>

#include <array>
#include <memory>
#include <string>

#include "driver_set_ini.h"
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_table.h"
#include "settings/setup/printer_setup.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kEnglishLanguage = 1;  // kdmLanguageID of the "us" sections
// This serves both as the size of the buffer in ItemText and as the length limit given to
// ReadIniString, so the two ways of reading a text share one bound.
constexpr std::size_t kTextChars = 600;

// The row of the item is looked up first and its text is then written into a zeroed buffer. The
// result is built from a pointer, so it ends at the first terminator and not at the buffer's 600
// characters.
std::wstring ItemText(const PrinterContext& context, ItemId id) {
    std::array<wchar_t, kTextChars> text{};
    GetRowString(context, FindItemRow(context, id), text);
    return text.data();
}

// The attributes query succeeds for a folder as well as for a file. An empty path, as an ini read
// returns for a missing key, counts as not existing.
bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The numbered entries of the default package, read as the set-up reads them.
std::vector<std::wstring> PackageEntryNames(const wchar_t* countKey, const wchar_t* entryKey,
                                            const wchar_t* nameKey) {
    // Two lookups: the install list names the default package under DefaultKst, and that name is
    // opened as another ini of the package folder.
    const DriverSetIni package(DriverSetIni(kInstallListName).Text(kLanguage, L"DefaultKst"));
    std::vector<std::wstring> names;
    // The ini numbers its entries from 1 while the settings lists count from 0, so Deficonfiles1
    // becomes names[0]. A missing count key reads as kMissing, -12345, and the loop then leaves
    // the list empty.
    for (int n = 1; n <= package.Int(kLanguage, countKey); ++n)
        names.push_back(DriverSetIni(package.Text(kLanguage, (entryKey + std::to_wstring(n)).c_str()))
                            .Text(kLanguage, nameKey));
    return names;
}

}  // namespace

TEST_CASE("a printer set up from the shipped files lists the factory settings and takes profiles and pages") {
    // The windowless page extensions of every library, which copy their lists' limits at set-up.
    static const LibraryTraits traits{.pageExtensions = GetWindowlessPageExtensionTable()};
    // In place before the set-up, which is when the extensions copy the limits. Being declared
    // before the context, it is also destroyed after it.
    const ScopedLibraryTraits scopedTraits(traits);
    TestPrinter printer{L"shipped"};
    TestFolder work{L"shippedwork"};
    FakeRegistry registry;
    // The work folder must be in the registry before the set-up runs, since the settings ini is
    // expected below that folder.
    registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
    REQUIRE(printer.ready());
    REQUIRE(SetUpPrinter(printer.handle(), nullptr, SetupType::Initialize));

    ExpireParkedContexts(true);
    // NoLock opens the context without the machine-wide driver mutex, which other test programs
    // check.
    std::unique_ptr<PrinterContext> opened =
        OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock, OpenMode::PropertySheets);
    REQUIRE(opened);
    PrinterContext& context = *opened;
    // The expected texts come from the "us" sections, so the context's language has to match
    // before any list is read.
    SetItemValue(context, Item::kdmLanguageID, kEnglishLanguage);
    // A REQUIRE, so that the test stops here if the settings ini lies outside its own work folder.
    REQUIRE(GetSettingsIniPath(context).starts_with(work.path()));
    const std::wstring section = GetPrinterSectionName(context);
    const std::wstring settingsIni = GetSettingsIniPath(context);

    const std::vector<std::wstring> presets =
        PackageEntryNames(L"NumDeficonfiles", L"Deficonfiles", L"setname");
    // The loop below uses the printer's count to index the expected names, so a mismatch has to
    // end the test before an index can run past the vector.
    REQUIRE(GetPresetCount(context) == static_cast<int>(presets.size()));
    for (int i = 0; i < GetPresetCount(context); ++i) {
        CAPTURE(i);
        CHECK(ReadIniString(section, FormatPresetKey(i, PresetKeyPart::Name).c_str(), L"", kTextChars,
                            settingsIni) == presets[static_cast<std::size_t>(i)]);
        // The key without a name part holds the path of the preset's own file.
        CHECK(FileExists(ReadIniString(section, FormatPresetKey(i).c_str(), L"", kTextChars, settingsIni)));
    }
    // The duplex preset applies.
    ApplyPresetByIndex(context, 1);
    // Index 1 is the second preset, the one that the package lists as Deficonfiles2.
    CHECK(GetItemValue(context, Item::kdmFuncSelectDuplex) == 1);

    const std::vector<std::wstring> qualitySets =
        PackageEntryNames(L"NumDefqualityfiles", L"Defqualityfiles", L"qualityname");
    REQUIRE(GetQualitySetCount(context) == static_cast<int>(qualitySets.size()));
    for (int i = 0; i < GetQualitySetCount(context); ++i) {
        CAPTURE(i);
        const std::wstring key = FormatQualitySetKey(i);
        // The name's key is the set's own key with "Name" appended, and the bare key holds the
        // file's path.
        CHECK(ReadIniString(section, (key + L"Name").c_str(), L"", kTextChars, settingsIni) ==
              qualitySets[static_cast<std::size_t>(i)]);
        CHECK(FileExists(ReadIniString(section, key.c_str(), L"", kTextChars, settingsIni)));
    }

    const DriverSetIni list(kInstallListName);
    // If StampCount were missing, the list would give -12345, which matches no real count, so the
    // test would stop here.
    REQUIRE(GetStampCount(context) == list.Int(kLanguage, L"StampCount"));
    for (int i = 0; i < GetStampCount(context); ++i) {
        CAPTURE(i);
        // Loading puts the stamp's values into the context's items, so it has to come before
        // ItemText. Stamp 0 is compared with section "Stamp0us".
        CHECK(LoadStamp(context, i));
        CHECK(ItemText(context, Item::wdmWmChar) == list.Text(IndexedSection(L"Stamp", i), L"wdmWmChar"));
    }
    for (int i = 0; i < GetFreeSizeCount(); ++i) {
        CAPTURE(i);
        LoadFreeSize(context, i);
        CHECK(ItemText(context, Item::wdmFreeSizeName) ==
              list.Text(IndexedSection(L"FreeSize", i), L"wdmFreeSizeName"));
        // The item is unsigned and the ini value signed. A missing width would turn from -12345
        // into 4294954951 and so fail the comparison instead of passing as 0.
        CHECK(GetItemValue(context, Item::wdmFreeSizeWidth) ==
              static_cast<std::uint32_t>(list.Int(IndexedSection(L"FreeSize", i), L"wdmFreeSizeWidth")));
    }

    // A profile can be added, and the designated pages hold entries.
    CHECK(GetCmmMax(context) > GetCmmCount(context));
    // The two chapter items are filled by this call, so it comes before they are read.
    LoadChapterLimits(context);
    CHECK(GetItemValue(context, Item::wdmChapterMax) > 0);
    CHECK(GetItemValue(context, Item::wdmChapterTrayMax) > 0);
}

}  // namespace kelm::test
