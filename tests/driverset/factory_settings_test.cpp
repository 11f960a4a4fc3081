// The factory presets, quality sets, stamps and custom sizes of the driver set, loaded through the
// settings-file engine on a printer of the test's own: every key is an item of the model or a key
// of the file's own, no file is refused, and every value is taken as it stands (a saved copy of
// the loaded items holds the same values).
#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver_set_ini.h"
#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_table.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/stamps.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_library_traits.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

using namespace SettingsFileFlag;

constexpr wchar_t kCheckSection[] = L"check";
// Keys of a stamp that set-up copies with it but that are no stamp-class items.
const std::vector<std::wstring_view> kCopiedStampKeys = {L"wdmWMPrinterStamp2PlanePrint",
                                                         L"wdmWMFuncSelectOrder"};
constexpr std::uint32_t kEnglishLanguage = 1;  // kdmLanguageID of the "us" sections

// A printer of the test's own on the installed driver set, its machine work folder a test folder.
struct FactoryPrinter {
    // The windowless page extensions of every library, which keep the stored lists' limits.
    static inline const LibraryTraits traits{.pageExtensions = GetWindowlessPageExtensionTable()};
    ScopedLibraryTraits scopedTraits{traits};
    TestPrinter printer{L"factory"};
    TestFolder work{L"factorywork"};
    FakeRegistry registry;
    std::unique_ptr<PrinterContext> context;
    std::wstring scratch = work.File(L"check.ini");

    FactoryPrinter() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
        REQUIRE(printer.ready());
        ExpireParkedContexts(true);
        // Without the driver mutex, which is machine-wide and which other test programs check.
        context = OpenPrinterContextEx(printer.handle(), printer.handle(), OpenFlag::NoLock,
                                       OpenMode::PropertySheets);
        REQUIRE(context);
        SetItemValue(*context, Item::kdmLanguageID, kEnglishLanguage);
    }

    // The items as the engine writes them after a load: section kCheckSection of the scratch file.
    std::map<std::wstring, std::wstring> Saved(std::uint32_t flags) {
        DeleteFileW(scratch.c_str());
        REQUIRE(SaveSettingsFile(*context, scratch, {.flags = flags, .section = kCheckSection}));
        std::map<std::wstring, std::wstring> saved;
        for (auto& [key, value] : DriverSetIni::AtPath(scratch).Lines(kCheckSection))
            saved.emplace(std::move(key), std::move(value));
        return saved;
    }
};

const ItemRow* FindRowByKey(const PrinterContext& context, std::wstring_view key) {
    for (const ItemRow& row : context.tables->items) {
        if (row.keyName != nullptr && key == row.keyName)
            return &row;
    }
    return nullptr;
}

using KeyList = std::vector<std::wstring_view>;

constexpr std::wstring_view kHeaderKeys[] = {L"KstVersion", L"KstMachine", L"KstLanguage", L"KstOSKind"};

KeyList WithHeader(KeyList keys) {
    keys.insert(keys.end(), std::begin(kHeaderKeys), std::end(kHeaderKeys));
    return keys;
}

// Every key of `lines` is one of the file's own keys or an item of `itemClass`, whose value the
// saved copy holds unchanged.
void CheckTakenAsWritten(const PrinterContext& context,
                         const std::vector<std::pair<std::wstring, std::wstring>>& lines,
                         const std::map<std::wstring, std::wstring>& saved, std::uint16_t itemClass,
                         const KeyList& ownKeys) {
    CHECK_FALSE(lines.empty());
    for (const auto& [key, value] : lines) {
        CAPTURE(key);
        if (std::find(ownKeys.begin(), ownKeys.end(), key) != ownKeys.end())
            continue;
        const ItemRow* row = FindRowByKey(context, key);
        REQUIRE_MESSAGE(row != nullptr, "not an item key");
        CHECK((row->classFlags & itemClass) != 0);
        const auto found = saved.find(key);
        REQUIRE(found != saved.end());
        CHECK(found->second == value);
    }
}

// The package's numbered entries, e.g. "Deficonfiles1" and on.
std::vector<std::wstring> PackageEntries(const wchar_t* countKey, const wchar_t* entryKey) {
    const DriverSetIni list(kInstallListName);
    const DriverSetIni package(list.Text(kLanguage, L"DefaultKst"));
    std::vector<std::wstring> files;
    for (int n = 1; n <= package.Int(kLanguage, countKey); ++n)
        files.push_back(package.Text(kLanguage, (entryKey + std::to_wstring(n)).c_str()));
    return files;
}

}  // namespace

TEST_CASE("every factory preset and quality set loads on the printer as it is written") {
    FactoryPrinter fixture;
    PrinterContext& context = *fixture.context;
    const struct {
        const wchar_t* countKey;
        const wchar_t* entryKey;
        std::uint32_t flags;
        std::uint16_t itemClass;
        KeyList ownKeys;  // the name first
    } kinds[] = {
        {L"NumDeficonfiles",
         L"Deficonfiles",
         PresetClass | LanguageSection,
         ItemClass::Preset,
         {L"setname", L"setcomment"}},
        {L"NumDefqualityfiles",
         L"Defqualityfiles",
         QualityClass | LanguageSection,
         ItemClass::Quality,
         {L"qualityname"}},
    };
    for (const auto& kind : kinds) {
        for (const std::wstring& file : PackageEntries(kind.countKey, kind.entryKey)) {
            CAPTURE(file);
            const DriverSetIni settings(file);
            CHECK(settings.Int(kLanguage, L"KstVersion") == kSettingsFileVersion);
            CHECK(settings.Int(kLanguage, L"KstMachine") == context.model.modelCode);
            CHECK(settings.Int(kLanguage, L"KstLanguage") == static_cast<int>(kEnglishLanguage));
            CHECK_FALSE(settings.Text(kLanguage, std::wstring(kind.ownKeys.front()).c_str()).empty());
            SetSettingsFileResult(context, SettingsFileResult::HeaderRefused);
            LoadSettingsFile(context, settings.path(), {.flags = kind.flags});
            CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
            CheckTakenAsWritten(context, settings.Lines(kLanguage), fixture.Saved(kind.flags), kind.itemClass,
                                WithHeader(kind.ownKeys));
        }
    }
}

TEST_CASE("every stamp and custom size of the install list loads on the printer as it is written") {
    FactoryPrinter fixture;
    PrinterContext& context = *fixture.context;
    const DriverSetIni list(kInstallListName);

    for (std::wstring_view key : kCopiedStampKeys)
        CHECK(FindRowByKey(context, key) != nullptr);
    const int stamps = GetInstallStampCount(context);
    CHECK(stamps == list.Int(kLanguage, L"StampCount"));
    for (int i = 0; i < stamps; ++i) {
        CAPTURE(i);
        CHECK(LoadInstallStamp(context, i));
        CheckTakenAsWritten(context, list.Lines(IndexedSection(L"Stamp", i)), fixture.Saved(StampClass),
                            ItemClass::Stamp, WithHeader(kCopiedStampKeys));
    }

    REQUIRE(GetInstallFreeSizeCount(context) == list.Int(kLanguage, L"FreeSizeCount"));
    for (int i = 0; i < GetInstallFreeSizeCount(context); ++i) {
        CAPTURE(i);
        LoadInstallFreeSize(context, i);
        const auto lines = list.Lines(IndexedSection(L"FreeSize", i));
        const auto saved = fixture.Saved(CustomSize);
        CHECK(lines.size() == saved.size());  // the five items and the version
        for (const auto& [key, value] : lines) {
            CAPTURE(key);
            const auto found = saved.find(key);
            REQUIRE(found != saved.end());
            CHECK(found->second == value);
        }
    }
}

TEST_CASE("the install list's limits make the colour-profile and designated-page lists usable") {
    FactoryPrinter fixture;
    PrinterContext& context = *fixture.context;
    const DriverSetIni list(kInstallListName);
    const std::wstring settingsIni = GetSettingsIniPath(context);
    REQUIRE(settingsIni.starts_with(fixture.work.path()));
    const auto shippedLimit = [&](const wchar_t* key) {
        return static_cast<std::uint32_t>(list.Int(kLanguage, key));
    };

    // The designated pages of a printer without limits of its own take the driver set's.
    LoadChapterLimits(context);
    CHECK(GetItemValue(context, Item::wdmChapterMax) == shippedLimit(L"ChapterMax"));
    CHECK(GetItemValue(context, Item::wdmChapterTrayMax) == shippedLimit(L"ChapterTrayMax"));
    REQUIRE(WriteIniString(GetPrinterName(context), L"ChapterMax", L"12", settingsIni));
    LoadChapterLimits(context);
    CHECK(GetItemValue(context, Item::wdmChapterMax) == 12);
    CHECK(GetItemValue(context, Item::wdmChapterTrayMax) == shippedLimit(L"ChapterTrayMax"));

    // The colour-profile limits move into the settings ini when set-up migrates it.
    const std::wstring installList = GetInstallListPath(context);
    SettingsIniMigration migration{.source = installList, .target = settingsIni, .keepCount = 0};
    BroadcastPageEvent(context, ExtensionEvent::SettingsIniMigrated, &migration);
    CHECK(GetCmmMax(context) == list.Int(kLanguage, L"CmmMax"));
    CHECK(GetCmmDefault(context) == list.Int(kLanguage, L"CmmDefault"));
    CHECK(GetCmmCount(context) == list.Int(kLanguage, L"CmmDefault"));
}

}  // namespace kelm::test
