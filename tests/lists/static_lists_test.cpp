// The compiled-in lists: item groups, built-in values, finisher trays, punch codes and switches.
#include <doctest/doctest.h>

#include "kelm/model_ids.h"
#include "model/lists/feature_switches.h"
#include "model/lists/finisher_trays.h"
#include "model/lists/item_lists.h"
#include "model/lists/reported_options.h"

namespace kelm {
namespace {

// Pins the contents and the edge answers of the compiled-in tables, with no printer context
// involved. The pointer lookups give null for an unknown key, and ListHasValue takes that null and
// answers false, so a lookup can be passed straight on to it. The yes-or-no functions likewise
// answer false for an index, item or number that has no entry.
TEST_CASE("item groups answer by index; there is no group 13") {
    CHECK(GetItemGroup(kItemGroupCount) == nullptr);
    // ListHasValue is overloaded for item groups and built-in value lists, so a bare nullptr would
    // be ambiguous; the cast picks the overload.
    CHECK(ListHasValue(static_cast<const ItemGroup*>(nullptr), Item::dmDeviceName) == false);
    const struct {
        std::size_t group;
        ItemId item;
        bool member;
    } cases[] = {
        {ItemGroupIndex::FontTables, Item::kdmFontTableNum, true},
        {ItemGroupIndex::FontTables, Item::kdmOptionFont, true},
        {ItemGroupIndex::FontTables, Item::kdmInstOptionFontNum, false},
        {ItemGroupIndex::NotInPrinterFile, Item::kdmTray24Media, true},
        {ItemGroupIndex::NotInPrinterFile, Item::kdmTray8Paper, false},
        {ItemGroupIndex::OutputOptions, Item::kdmOutputOption4Type31, true},
        {ItemGroupIndex::OutputOptions, Item::kdm1StepOptionNum, false},
        {ItemGroupIndex::DevmodeHeaderForPackages, Item::dmDriverExtra, true},
        {ItemGroupIndex::DevmodeHeaderForWholeFiles, Item::dmFields, false},
        {ItemGroupIndex::FormName, Item::dmFormName, true},
        {kItemGroupCount, Item::dmFormName, false},
        {kItemGroupCount + 100, Item::dmDeviceName, false},
    };
    for (const auto& test : cases) {
        CAPTURE(test.group);
        CAPTURE(test.item);
        CHECK(IsItemInGroup(test.group, test.item) == test.member);
    }
    // The exact sizes catch an entry added or dropped by accident, which the few sample rows above
    // would miss.
    CHECK(GetItemGroup(ItemGroupIndex::OutputOptions)->items.size() == 128);
    CHECK(GetItemGroup(ItemGroupIndex::NotInPrinterFile)->items.size() == 43);
}

TEST_CASE("built-in values are found through the item's list") {
    CHECK(IsBuiltInValue(Item::dmPrintQuality, 600));
    CHECK_FALSE(IsBuiltInValue(Item::dmPrintQuality, 500));
    CHECK_FALSE(IsBuiltInValue(Item::dmDeviceName, 0));
    CHECK(FindBuiltInValueList(0) == nullptr);
    const BuiltInValueList* sources = FindBuiltInValueList(Item::dmDefaultSource);
    REQUIRE(sources != nullptr);
    CHECK(sources->item == Item::dmDefaultSource);
    CHECK(ListHasValue(sources, 286));
    CHECK_FALSE(ListHasValue(static_cast<const BuiltInValueList*>(nullptr), 286));
}

TEST_CASE("no paper size falls back") {
    CHECK(GetFallbackPaperSizes().empty());
    CHECK_FALSE(IsFallbackPaperSize(9));
    CHECK_FALSE(IsFallbackPaperSize(0));
}

TEST_CASE("finisher output trays by selector") {
    // A tray matches only under the right selector. The booklet maker has proof tray 33 and shift
    // tray 34, so 34 matches with the shift selector but not with 0. Selector 0x120 is cut to 0x20
    // before the comparison.
    const struct {
        std::uint16_t tray;
        std::uint32_t selector;
        bool finisherTray;
    } cases[] = {
        {33, kShiftTraySelector, true},  // shift tray of the FIN4 and domestic finishers
        {33, 0, true},                   // proof tray of the booklet maker
        {34, 0, false},
        {34, kShiftTraySelector, true},
        {34, kProofTraySelector, false},
        {5, 0x120, true},  // only the selector's low byte counts
        {5, kProofTraySelector, false},
        {0xffff, 0, false},  // finishers without a proof tray never match
        {0, kShiftTraySelector, false},
    };
    for (const auto& test : cases) {
        CAPTURE(test.tray);
        CAPTURE(test.selector);
        CHECK(IsFinisherOutputTray(test.tray, test.selector) == test.finisherTray);
    }
}

TEST_CASE("punch-variant codes") {
    // The codes form a set, not a range: 134 and 137 belong to it while 135 between them does not,
    // and 12 does while 13 does not.
    for (const std::uint32_t code : {132u, 133u, 134u, 142u, 137u, 138u, 12u}) {
        CHECK(IsPunchVariantCode(code));
    }
    for (const std::uint32_t code : {0u, 13u, 131u, 135u, 139u}) {
        CHECK_FALSE(IsPunchVariantCode(code));
    }
}

TEST_CASE("feature switches") {
    CHECK(IsFeatureSwitchOn(FeatureSwitch::PresetRefreshAfterInstall));
    // Numbers without a switch that is on, the negative one included, must answer false.
    for (const int number : {0, 2, 8, 9, -1}) {
        CAPTURE(number);
        CHECK_FALSE(IsFeatureSwitchOn(number));
    }
    CHECK(IsJobControlFeatureOn());
}

}  // namespace
}  // namespace kelm
