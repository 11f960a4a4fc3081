// Stored values and value ids translate through a row's map, the orientation picks the list of
// the orientation-dependent items, and refused or unknown values keep their numbers.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::test {
namespace {

// The stored values of dmOrientation, the same as the DMORIENT constants of Windows.
constexpr std::uint32_t kPortrait = 1;
constexpr std::uint32_t kLandscape = 2;

// The N-up and staple maps as the model has them for two stored values, a refused value, and
// pairs behind the landscape terminator that must never be read.
constexpr std::array<ValuePair, 2> kNupPortrait = {{{33, 6249}, {34, kUnsupportedValueId}}};
// The pair of zeros ends the list before the span does. The portrait list above has no such pair
// and ends with its span, so both endings are covered.
constexpr std::array<ValuePair, 3> kNupLandscape = {{{33, 6292}, {0, 0}, {40, 7000}}};
// The first list is for portrait and the second for landscape. Stored value 33 is in both with
// different ids, so the id tells which list was read.
constexpr ValueMap kNupMap{kNupPortrait, kNupLandscape};
// Both lists hold the same stored value 34, so here too the id alone reveals the choice.
constexpr std::array<ValuePair, 2> kStaplePortrait = {{{34, 6357}, {0, 0}}};
constexpr std::array<ValuePair, 2> kStapleLandscape = {{{34, 6377}, {0, 0}}};
constexpr ValueMap kStapleMap{kStaplePortrait, kStapleLandscape};

// The item's own row with the given map.
ItemRow RowWithMap(const PrinterContext& context, ItemId item, const ValueMap* map) {
    // The row is copied because the model's table must stay unchanged. The copy keeps the item's
    // id and place, so reads and writes through it still reach the item's field. The map is held
    // by pointer and must outlive the row.
    ItemRow row = *FindItemRow(context, item);
    row.map = map;
    return row;
}

// The orientation is read from the context at each call, so the same row gives 6249 and then 6292
// for 33 once the document is turned.
TEST_CASE("the N-up type maps through the list of the document's orientation") {
    PrinterContext context = MakeContext();
    const ItemRow row = RowWithMap(context, Item::kdmNUPType, &kNupMap);
    SetItemValue(context, Item::dmOrientation, kPortrait);
    CHECK(MapValueToValueId(context, &row, 33) == 6249);
    CHECK(MapValueIdToValue(context, &row, 6249) == 33);
    SetItemValue(context, Item::dmOrientation, kLandscape);
    CHECK(MapValueToValueId(context, &row, 33) == 6292);
    CHECK(MapValueIdToValue(context, &row, 6292) == 33);
    CHECK(MapValueToValueId(context, &row, 40) == 40);  // behind the terminator

    // The id is translated before it is stored: 6292 becomes 33 in the settings, and reading the
    // id back gives 6292 while the document stays landscape.
    SetRowValueId(context, &row, 6292);
    CHECK(GetItemValue(context, Item::kdmNUPType) == 33);
    CHECK(GetRowValueId(context, &row) == 6292);
}

TEST_CASE("a refused or unknown stored value is its own id, and an unknown id its own value") {
    PrinterContext context = MakeContext();
    const ItemRow row = RowWithMap(context, Item::kdmNUPType, &kNupMap);
    // 34 is listed with the unsupported id, but that marker is not handed out: the caller gets 34
    // back. Since the result alone cannot tell a mapped value from an unmapped one, IsValueMapped
    // answers that. The orientation is still 0 here, and the portrait list is used.
    CHECK(MapValueToValueId(context, &row, 34) == 34);
    CHECK_FALSE(IsValueMapped(context, &row, 34));
    CHECK(IsValueMapped(context, &row, 33));
    CHECK(MapValueToValueId(context, &row, 99) == 99);
    CHECK_FALSE(IsValueMapped(context, &row, 99));
    CHECK(MapValueIdToValue(context, &row, 5) == 5);
    // Value ids compare in 16 bits.
    CHECK(MapValueIdToValue(context, &row, 0x10000 + 6249) == 33);

    // Without a map, or without a row, numbers pass through unchanged in both directions.
    const ItemRow plain = RowWithMap(context, Item::kdmNUPType, nullptr);
    CHECK(MapValueToValueId(context, &plain, 33) == 33);
    CHECK_FALSE(IsValueMapped(context, &plain, 33));
    CHECK(MapValueToValueId(context, nullptr, 33) == 33);
    CHECK(MapValueIdToValue(context, nullptr, 6249) == 6249);
}

TEST_CASE("the staple type keeps its portrait list in a landscape document printed on an unturned sheet") {
    PrinterContext context = MakeContext();
    const ItemRow row = RowWithMap(context, Item::kdmStapleType, &kStapleMap);
    SetItemValue(context, Item::dmOrientation, kLandscape);
    // N-up is switched on with type 1, which leaves the sheet unturned although the document is
    // landscape. Choosing by orientation alone would give 6377.
    SetItemValue(context, Item::kdmFuncSelectNup, 1);
    SetItemValue(context, Item::kdmNUPType, 1);
    // Its list follows the sheet through the finisher, not the document's orientation.
    CHECK(MapValueToValueId(context, &row, 34) == 6357);
}

TEST_CASE("the model's maps: a refused paper keeps its number, A4 is 41, and N-up follows the orientation") {
    PrinterContext context = MakeContext();
    const ItemRow* paper = FindItemRow(context, Item::dmPaperSize);
    // The model's own paper map refuses this size, so its stored number comes back as its id.
    SetRowValue(context, paper, DMPAPER_LETTERSMALL);
    CHECK(GetRowValueId(context, paper) == DMPAPER_LETTERSMALL);
    CHECK_FALSE(IsValueMapped(context, paper, DMPAPER_LETTERSMALL));
    // Writing id 41 stores DMPAPER_A4, which is 9, so the id and the stored number must not be
    // mixed up.
    SetItemValueId(context, Item::dmPaperSize, 41);
    CHECK(GetItemValue(context, Item::dmPaperSize) == DMPAPER_A4);
    CHECK(IsValueMapped(context, paper, DMPAPER_A4));

    // These two values stay the same while the orientation changes below; what changes is the
    // list, from 6249 to 6292 for N-up and from 6266 to 6309 for duplex.
    SetItemValue(context, Item::kdmNUPType, 33);
    SetItemValue(context, Item::kdmDuplexType, 1);
    SetItemValue(context, Item::dmOrientation, kPortrait);
    CHECK(GetItemValueId(context, Item::kdmNUPType) == 6249);
    CHECK(GetItemValueId(context, Item::kdmDuplexType) == 6266);
    SetItemValue(context, Item::dmOrientation, kLandscape);
    CHECK(GetItemValueId(context, Item::kdmNUPType) == 6292);
    CHECK(GetItemValueId(context, Item::kdmDuplexType) == 6309);

    // A landscape document without N-up or duplex turns the sheet: the staple type reads its
    // landscape list.
    SetItemValue(context, Item::kdmStapleType, 34);
    // The N-up type is 33, but kdmFuncSelectNup was never set, so N-up is off and the type alone
    // does not keep the portrait list.
    CHECK(GetItemValueId(context, Item::kdmStapleType) == 6377);
}

TEST_CASE("items are found by their symbols, and values by their names") {
    PrinterContext context = MakeContext();
    // A name leads to a symbol row, its number leads to the item's row, and that row gives the
    // current value. The checks follow this path and compare addresses, so each step must reach
    // the same table entries.
    const SymbolNameRow* paperSymbol = FindSymbolByName("KLX_IDC_PRESET_CHOICE_PAPERSIZE");
    REQUIRE(paperSymbol != nullptr);
    CHECK(paperSymbol->item == Item::dmPaperSize);
    CHECK(FindSymbolByNumber(paperSymbol->number) == paperSymbol);
    CHECK(FindItemRowBySymbol(context, paperSymbol->number) == FindItemRow(context, Item::dmPaperSize));
    const SymbolNameRow* callSource = FindSymbolByName("KLX_kdmCallSrc");
    REQUIRE(callSource != nullptr);
    CHECK(FindItemRowBySymbol(context, callSource->number)->id == 607);
    SetItemValue(context, Item::dmPaperSize, DMPAPER_A4);
    const ItemRow* found = nullptr;
    // The stored 9 comes back as value id 41, and the row it was read from is returned through the
    // last argument.
    CHECK(GetSymbolValueId(context, paperSymbol->number, &found) == 41);
    CHECK(found == FindItemRow(context, Item::dmPaperSize));

    const ValueNameRow* a3 = FindValueNameByName("IDS_PAPERSIZE_A3");
    REQUIRE(a3 != nullptr);
    CHECK(a3->valueId == 40);
    CHECK(a3->storedValue == DMPAPER_A3);
    // The search goes by item and value id, so it takes 40 and not the stored DMPAPER_A3, which is
    // 8. The id is compared in 16 bits, and the same id under another item finds nothing.
    CHECK(FindValueNameByValue(Item::dmPaperSize, 40) == a3);
    CHECK(FindValueNameByValue(Item::dmPaperSize, 0x10000 + 40) == a3);
    CHECK(FindValueNameByValue(Item::dmOrientation, 40) == nullptr);
}

}  // namespace
}  // namespace kelm::test
