// The preset value cache: what it keeps, how it puts it back, and who empties it.
#include <doctest/doctest.h>

#include <string>

#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kStoredScale = 150;
constexpr std::uint32_t kStoredAngle = 45;
constexpr std::uint16_t kKindWithoutSettings = 4;

void SetPresetValues(PrinterContext& context, std::uint32_t scale, std::uint32_t waterMark,
                     std::uint32_t angle) {
    SetItemValue(context, Item::kdmScaleH, scale);
    SetItemValue(context, Item::kdmFuncSelectWaterMark, waterMark);
    SetItemValue(context, Item::wdmWmAngle, angle);
}

bool HasCachedPreset(PrinterContext& context, const wchar_t* key) {
    return UsePresetValueCache(context, key, PresetCacheOperation::Restore);
}

}  // namespace

TEST_CASE("the preset cache puts back preset and stamp values, and of a shared bit field only its own bits") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    SetPresetValues(context, kStoredScale, 1, kStoredAngle);
    SetItemValue(context, Item::kdmFuncSelectPoster, 0);
    CHECK_FALSE(UsePresetValueCache(context, L"PresetList3", PresetCacheOperation::Store));

    // Poster shares the word of the watermark switch but is no preset item; brightness is neither.
    SetPresetValues(context, 90, 0, 10);
    SetItemValue(context, Item::kdmFuncSelectPoster, 1);
    SetItemValue(context, Item::kdmBrightness, 5);
    CHECK(HasCachedPreset(context, L"PresetList3"));
    CHECK(GetItemValue(context, Item::kdmScaleH) == kStoredScale);
    CHECK(GetItemValue(context, Item::kdmFuncSelectWaterMark) == 1);
    CHECK(GetItemValue(context, Item::wdmWmAngle) == kStoredAngle);
    CHECK(GetItemValue(context, Item::kdmFuncSelectPoster) == 1);
    CHECK(GetItemValue(context, Item::kdmBrightness) == 5);

    // Only the sixteen keys name slots, exactly as formatted.
    for (const wchar_t* key : {L"PresetList2", L"PresetList16", L"presetlist3", L"PresetList03", L""})
        CHECK_FALSE(HasCachedPreset(context, key));
    CHECK_FALSE(UsePresetValueCache(context, L"PresetList16", PresetCacheOperation::Store));
    CHECK_FALSE(HasCachedPreset(context, L"PresetList16"));

    SUBCASE("storing again refreshes the slot") {
        SetPresetValues(context, 60, 0, 0);
        UsePresetValueCache(context, L"PresetList3", PresetCacheOperation::Store);
        SetPresetValues(context, 90, 1, 1);
        CHECK(HasCachedPreset(context, L"PresetList3"));
        CHECK(GetItemValue(context, Item::kdmScaleH) == 60);
        CHECK(GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0);
    }
    SUBCASE("forget and free empty every slot") {
        for (PresetCacheOperation operation : {PresetCacheOperation::Forget, PresetCacheOperation::Free}) {
            UsePresetValueCache(context, L"PresetList3", PresetCacheOperation::Store);
            CHECK_FALSE(UsePresetValueCache(context, {}, operation));
            CHECK_FALSE(HasCachedPreset(context, L"PresetList3"));
        }
    }
    SUBCASE("loading or unloading the page extensions empties the cache") {
        LoadPageExtensions(context);
        CHECK_FALSE(HasCachedPreset(context, L"PresetList3"));
        UsePresetValueCache(context, L"PresetList3", PresetCacheOperation::Store);
        UnloadPageExtensions(context);
        CHECK_FALSE(HasCachedPreset(context, L"PresetList3"));
    }
    SUBCASE("a change of the preset list empties the cache") {
        AppendPresetEntry(context, printer.File(L"new.kst"), L"New", L"");
        CHECK_FALSE(HasCachedPreset(context, L"PresetList3"));
        UsePresetValueCache(context, L"PresetList3", PresetCacheOperation::Store);
        ClearPresetList(context);
        CHECK_FALSE(HasCachedPreset(context, L"PresetList3"));
    }
}

TEST_CASE("a context without settings caches nothing") {
    ListPrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext context;
    PrepareContextTables(context, static_cast<std::uint16_t>(OpenFlag::NoLock | kKindWithoutSettings),
                         OpenMode::PropertySheets);
    REQUIRE(context.settings == nullptr);
    CHECK_FALSE(UsePresetValueCache(context, L"PresetList0", PresetCacheOperation::Store));
    CHECK(context.work.presetCache[0].empty());
    CHECK_FALSE(UsePresetValueCache(context, L"PresetList0", PresetCacheOperation::Restore));
}

}  // namespace kelm::test
