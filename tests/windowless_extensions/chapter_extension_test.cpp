// The designated-page row without its dialog: the list in a settings file's section, the items of
// its device settings, and the media types of the cover and inserted sheets.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "extensions_fixture.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/settings_files/settings_files.h"

namespace kelm::test {
namespace {

// Exercises the designated pages through the events and commands that a page would send, without
// opening one. The fixture stores two entries, Transfer broadcasts a settings-file notice, and
// Stored reads keys straight from the file, so saving can be checked apart from loading. The round
// trips save, clear the list in the context and load again, which leaves the file as the only
// source of the values found. Store queries and media type commands act on the same context.
constexpr wchar_t kSection[] = L"Office Printer";

// Fills the list through the view that GetDesignatedPages returns, so the entries land in the
// context itself. wdmChapterNum is set to 2 to match the two entries. doctest builds a new fixture
// for each case, so cleared or changed entries do not reach the next one.
struct ChapterFixture : WindowlessContext {
    ChapterFixture() {
        SetItemValue(context, Item::wdmChapterMax, 10);
        SetItemValue(context, Item::wdmChapterNum, 2);
        auto entries = GetDesignatedPages(context);
        entries[0] = {.page = 5, .tray = 3, .kind = 0, .print = 1};
        entries[1] = {.page = 9, .tray = 0, .kind = 1, .print = 0};
    }
    std::wstring file = folder.File(L"settings.ini");

    // Broadcasts the notice directly instead of going through the settings-file code, so the flags
    // alone decide whether the list is saved, loaded or left out.
    void Transfer(std::uint32_t flags) {
        SettingsFileNotice notice{flags, file, kSection};
        BroadcastPageEvent(context, SettingsFileEvent::Transferred, &notice);
    }
    // The default -1 keeps a missing key apart from a stored 0.
    int Stored(const wchar_t* key) const { return static_cast<int>(ReadIniInt(kSection, key, -1, file)); }
};

TEST_CASE_FIXTURE(ChapterFixture, "a whole-settings save and load keep the list in the notice's section") {
    Transfer(SettingsFileFlag::Save);
    // Keys count from 1 and entries from 0, so wdmChapterPage1 holds entries[0] and
    // wdmChapterPage2 holds entries[1].
    CHECK(Stored(L"wdmChapterPage1") == 5);
    CHECK(Stored(L"wdmChapterTray1") == 3);
    CHECK(Stored(L"wdmChapterPrint1") == 1);
    CHECK(Stored(L"wdmChapterPage2") == 9);
    CHECK(Stored(L"wdmChapterKind2") == 1);

    // Without this the checks after the load would pass on the values still in memory. Only the
    // entries are wiped; the count item is not touched.
    for (DesignatedPageEntry& entry : GetDesignatedPages(context))
        entry = {};
    Transfer(SettingsFileFlag::Load);
    const DesignatedPageEntry* first = GetChapterEntry(context, 0);
    const DesignatedPageEntry* second = GetChapterEntry(context, 1);
    REQUIRE(first != nullptr);
    REQUIRE(second != nullptr);
    CHECK(first->page == 5);
    CHECK(first->tray == 3);
    CHECK(second->page == 9);
    CHECK(second->kind == 1);
}

TEST_CASE_FIXTURE(ChapterFixture,
                  "a settings file keeps the list in the section that stands for the printer") {
    // Takes the full settings-file route instead of the bare notice, and so shows that the list's
    // handler is reached from there with the right section.
    REQUIRE(TransferSettingsSection(context, file, {.flags = SettingsFileFlag::Save, .section = kSection}));
    CHECK(Stored(L"wdmChapterPage2") == 9);
    for (DesignatedPageEntry& entry : GetDesignatedPages(context))
        entry = {};
    TransferSettingsSection(context, file, {.flags = SettingsFileFlag::Load, .section = kSection});
    const DesignatedPageEntry* second = GetChapterEntry(context, 1);
    REQUIRE(second != nullptr);
    CHECK(second->page == 9);
}

TEST_CASE_FIXTURE(ChapterFixture,
                  "other transfers leave the list out, a preset one while it is no preset item") {
    const ItemRow* count = FindItemRow(context, Item::wdmChapterNum);
    REQUIRE(count != nullptr);
    // The expectation is read from the item table, so the preset case follows the item's class
    // flags if they change.
    const bool presetItem = (count->classFlags & ItemClass::Preset) != 0;
    struct Case {
        std::uint32_t flags;
        bool stored;
    };
    // Save alone stores the list, as the first case shows. Here an added quality, stamp or quiet
    // flag keeps it out, and the preset flag lets it in only for a preset item.
    const Case cases[] = {
        {SettingsFileFlag::Save | SettingsFileFlag::QualityClass, false},
        {SettingsFileFlag::Save | SettingsFileFlag::StampClass, false},
        {SettingsFileFlag::Save | SettingsFileFlag::Quiet, false},
        {SettingsFileFlag::Save | SettingsFileFlag::PresetClass, presetItem},
    };
    for (const Case& c : cases) {
        CAPTURE(c.flags);
        // A page 5 left by an earlier pass would look like a save of this one, so the file is
        // removed first. On the first pass there may be nothing to delete, and the result is
        // ignored.
        DeleteFileW(file.c_str());
        Transfer(c.flags);
        CHECK((Stored(L"wdmChapterPage1") == 5) == c.stored);
    }
}

TEST_CASE_FIXTURE(ChapterFixture, "the module's device settings are its own items only") {
    // The query starts with skip at 0. The module sets it to 1 for dmCopies, which is not its
    // item, and leaves it at 0 for wdmChapterNum, in the same way for saving and loading.
    for (const std::uint32_t event : {StoreEvent::SavingItem, StoreEvent::LoadingItem}) {
        ItemStoreQuery other{StoreMode::ExtensionItems, FindItemRow(context, Item::dmCopies), 0};
        BroadcastPageEvent(context, event, &other);
        CHECK(other.skip == 1);
        ItemStoreQuery own{StoreMode::ExtensionItems, FindItemRow(context, Item::wdmChapterNum), 0};
        BroadcastPageEvent(context, event, &own);
        CHECK(own.skip == 0);
    }
}

TEST_CASE_FIXTURE(ChapterFixture, "commands 303-307 copy one media type to the other four") {
    // The order is part of the test: command 303 + n copies from items[n], so moving an entry
    // breaks the pairing.
    const ItemId items[] = {Item::kdmCoverMediaType, Item::kdmBackCoverMediaType, Item::kdmMPInputMediaType,
                            Item::kdmChapterMediaType, Item::kdmReverseCoverMediaType};
    for (std::uint16_t source = 0; source < 5; ++source) {
        CAPTURE(source);
        for (const ItemId item : items)
            SetItemValue(context, item, 1);
        // The source gets a value of its own on each pass, different from the 1 in the other
        // items. For source 2, kdmMPInputMediaType is set to 9 and command 305 must bring all five
        // items to 9.
        SetItemValue(context, items[source], 7 + source);
        DispatchPageCommand(context, static_cast<std::uint16_t>(303 + source));
        for (const ItemId item : items)
            CHECK(GetItemValue(context, item) == 7u + source);
    }
}

}  // namespace
}  // namespace kelm::test
