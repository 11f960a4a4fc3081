// The interface's fixed tables, and its item, value and list services against the shipped
// description.
#include <doctest/doctest.h>

#include <array>
#include <memory>
#include <vector>

#include "api/item_services.h"
#include "api/lookup_tables.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "shipped_context.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kText = 0;
constexpr std::uint32_t kGraphics = 1;
constexpr std::uint32_t kImage = 2;

TEST_CASE_FIXTURE(ShippedContext, "an adjustment's variant per object is its first row's; other items stay") {
    struct Case {
        ItemId item;
        std::uint32_t object;
        ItemId variant;
    };
    constexpr Case kCases[] = {
        {Item::kdmBrightness, kImage, Item::wdmBrightnessImage},  // the second row of 138 is never read
        {Item::kdmDitherType, kText, Item::wdmDitherTypeText},
        {Item::kdmColorBalanceB, kGraphics, Item::wdmColorBalanceBLine},
        {Item::kdmQualityFuncColorRevision, kImage, Item::wdmQualityFuncImageColorRevision},
        {Item::kdmBrightness, 3, Item::kdmBrightness},  // no such object
        {Item::kdmFuncSelectScale, kText, Item::kdmFuncSelectScale},
        {0, kText, 0},  // the end row's item matches nothing
    };
    for (const Case& c : kCases) {
        CAPTURE(c.item);
        CAPTURE(c.object);
        CHECK(FindObjectVariantItem(context(), c.item, c.object) == c.variant);
    }

    CHECK(ResolveAdjustItem(context(), Item::kdmContrast) == Item::kdmContrast);
    SetItemValue(context(), Item::kdmAdjustMode, 1);
    SetItemValue(context(), Item::kdmAdjustObject, kImage);
    CHECK(ResolveAdjustItem(context(), Item::kdmContrast) == Item::wdmContrastImage);
}

TEST_CASE("switch items, control links and watermark colours and kinds") {
    const StatusSwitch* row = nullptr;
    CHECK(FindStatusSwitchItem(12, &row) == Item::kdmFuncSelectCover);
    REQUIRE(row != nullptr);
    CHECK(row->flags == (SwitchFlag::SkipWhileSwitchRuledOut | SwitchFlag::SkipKindWhileOff));
    CHECK(FindStatusSwitchItem(13, &row) == Item::kdmFuncSelectMark);
    CHECK(row->flags == SwitchFlag::SkipKindWhileOff);
    CHECK(FindStatusSwitchItem(264) == Item::kdmFuncSelectTonerSave);
    CHECK(FindStatusSwitchItem(16, &row) == 0);
    CHECK(row == nullptr);

    const ControlLink* link = FindControlLink(Item::kdmOutPaperSize);
    REQUIRE(link != nullptr);
    CHECK(link->dialog == Dialog::KLX_IDD_BASIC);
    CHECK(link->control == 2053);
    CHECK(FindControlLink(Item::dmOrientation) == nullptr);

    const WatermarkColor* cyan = FindWatermarkColor(0x104);  // compared as a byte
    REQUIRE(cyan != nullptr);
    CHECK((cyan->red == 0 && cyan->green == 255 && cyan->blue == 255));
    CHECK(FindWatermarkColor(7) == nullptr);
    const std::vector<std::uint32_t> kinds(WatermarkKindList().begin(), WatermarkKindList().end());
    CHECK(kinds == std::vector<std::uint32_t>{1, 2, 3, 128});
}

TEST_CASE_FIXTURE(ShippedContext, "the interface's value test answers by row, option and offered value") {
    using api::ItemValueCheck;
    struct Case {
        ItemId item;
        std::uint32_t value;
        ItemValueCheck answer;
    };
    constexpr Case kCases[] = {
        {Item::kdmSrcXOffset, 0, ItemValueCheck::NoOption},       // a symbol, but no option
        {Item::kdmColorMode, 0, ItemValueCheck::NoSymbol},        // the row keeps no symbol
        {Item::kdmActionStoredPrn, 1, ItemValueCheck::NoSymbol},  // an option, through an alias
        {Item::kdmHFFuncSelectOrder, 1, ItemValueCheck::Accepted},
        {Item::kdmFuncSelectMargin, 1, ItemValueCheck::Accepted},
        {Item::kdmFuncSelectMargin, 2, ItemValueCheck::NotOffered},
        {Item::kdmMediaType, 260, ItemValueCheck::Accepted},  // stored values, not value ids
        {Item::kdmMediaType, 3, ItemValueCheck::NotOffered},
        {Item::kdmImagePrint, 0, ItemValueCheck::Accepted},
    };
    for (const Case& c : kCases) {
        CAPTURE(c.item);
        CAPTURE(c.value);
        CHECK(api::CheckItemValue(api, c.item, c.value) == c.answer);
    }
}

TEST_CASE_FIXTURE(ShippedContext, "the new options are usable: a dialog control carries each one's symbol") {
    constexpr ItemId kNewOptions[] = {
        Item::kdmEmulation,         Item::kdmActionSecurity,  Item::kdmActionProof,
        Item::kdmActionStored,      Item::kdmActionStoredPrn, Item::kdmActionMarge,
        Item::kdmActionRemote,      Item::kdmActionOverlay,   Item::kdmHFFuncSelectOrder,
        Item::kdmExtOutputEMFSpool, Item::kdmImagePrint,      Item::wdmWMFuncSelectOrder,
    };
    for (const ItemId item : kNewOptions) {
        CAPTURE(item);
        CHECK(IsItemUsable(api, item));
        // As these items were before they had options, so that printing stays as it was: off, but
        // for the stored job that is printed, which the driver has always set.
        CHECK(GetOptionDefault(context(), item) == (item == Item::kdmActionStoredPrn ? 1u : 0u));
    }
    constexpr ItemId kShownOptions[] = {Item::kdmOutPaperSize, Item::kdmMediaType,
                                        Item::dmPaperSize,     Item::kdmPrnMethod,
                                        Item::dmDefaultSource, Item::kdmFuncSelectCover};
    for (const ItemId item : kShownOptions) {
        CAPTURE(item);
        CHECK(IsItemUsable(api, item));
    }
    CHECK_FALSE(IsItemUsable(api, Item::kdmColorMatching));   // an item without an option
    CHECK_FALSE(IsItemUsable(api, Item::kdm1StepOptionNum));  // an option that no control shows

    CHECK(IsItemOnDialog(api, Item::kdmEmulation, Dialog::KLX_IDD_OTHERS));
    CHECK_FALSE(IsItemOnDialog(api, Item::kdmEmulation, Dialog::KLX_IDD_BASIC));
    CHECK(FindLinkedOptionNode(api, Item::kdmOutPaperSize) ==
          GetOptionNode(context(), Item::kdmOutPaperSize));

    CHECK(IsDialogControlUsable(api, Dialog::KLX_IDD_BASIC, 2053, 0));
    CHECK_FALSE(IsDialogControlUsable(api, Dialog::KLX_IDD_BASIC, 2999, 0));
    // An option without a rule record cannot be shown to be visible.
    CHECK_FALSE(IsDialogControlUsable(api, Dialog::KLX_IDD_OTHERS, 2181, UsableTest::NotHidden));
}

TEST_CASE_FIXTURE(ShippedContext, "value lists give stored values in list order, or -1") {
    const std::span<const ListValue> media = ValuesOf(Item::kdmMediaType);
    std::vector<std::uint16_t> stored(media.size() + 1, 0xffff);
    const std::int32_t count = ListEnumValueIds(api, stored.data(), Item::kdmMediaType, 0);
    REQUIRE(count == static_cast<std::int32_t>(media.size()));
    CHECK(ListEnumValueIds(api, nullptr, Item::kdmMediaType, 0) == count);
    for (std::size_t index = 0; index < media.size(); ++index) {
        CAPTURE(index);
        const ValueNameRow* row = FindValueNameByValue(Item::kdmMediaType, media[index].valueId);
        REQUIRE(row != nullptr);
        CHECK(stored[index] == row->storedValue);
        CHECK(FindValueIdByExternal(api, Item::kdmMediaType, row->storedValue) == media[index].valueId);
    }
    CHECK(stored[0] == 1);  // plain paper, value id 3070
    CHECK(stored[media.size()] == 0xffff);
    CHECK(FindValueIdByExternal(api, Item::kdmMediaType, 3) == 0);

    constexpr std::uint32_t kNameChars = 32;
    std::vector<wchar_t> names(kNameChars * media.size(), L'x');
    CHECK(ListEnumValueNames(api, names.data(), kNameChars, Item::kdmMediaType, 0) == count);
    CHECK(names[kNameChars - 1] == L'\0');

    constexpr ItemId kNoList[] = {Item::kdmFuncSelectMargin, Item::kdmSrcXOffset, Item::kdmColorMatching};
    for (const ItemId item : kNoList) {
        CAPTURE(item);
        CHECK(ListEnumValueIds(api, nullptr, item, 0) == -1);
        CHECK(ListEnumValueNames(api, nullptr, 0, item, ListFlag::Offered) == -1);
    }
}

}  // namespace
}  // namespace kelm::test
