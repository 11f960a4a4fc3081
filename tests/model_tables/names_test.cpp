// Symbols and value names: unique numbers and names, items and options that agree, aliases
// that name items in the symbol table only, and value id 0 as a value like any other.
#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"

namespace kelm {
namespace {

const ModelDescriptor& Model() { return GetModelDescriptor(); }

// A plain scan over the table, independent of the lookup functions under test, so an error in
// those cannot hide one in the data. Returns null for an unknown id.
const ItemRow* FindRow(ItemId id) {
    for (const ItemRow& row : Model().items) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

TEST_CASE("symbol numbers and names are unique, and an item's row carries a symbol of that item") {
    std::set<SymbolId> numbers;
    std::set<std::string> names;
    for (const SymbolNameRow& symbol : Model().symbols) {
        CAPTURE(symbol.number);
        // 0 is reserved: in an item's row it means that the item has no symbol.
        CHECK(symbol.number != 0);
        CHECK(numbers.insert(symbol.number).second);
        CHECK(names.insert(symbol.name).second);
        // A symbol need not belong to an item, but one that names an item must name an existing
        // one.
        CHECK((symbol.item == 0 || FindRow(symbol.item) != nullptr));
    }
    for (const ItemRow& row : Model().items) {
        if (row.symbol == 0) {
            continue;
        }
        CAPTURE(row.id);
        // The way back from item to symbol to item. Several symbols may name the same item; this
        // checks just the one its row carries, so aliases pass.
        const SymbolNameRow* primary = FindSymbolByNumber(row.symbol);
        REQUIRE(primary != nullptr);
        CHECK(primary->item == row.id);
    }
}

TEST_CASE("a control's symbol finds the item it edits; items with a fallback keep symbol 0 in their rows") {
    PrinterContext context;
    // The context is filled before the lookups below use it.
    PrepareContextTables(context, 0, OpenMode::PropertySheets);
    const struct {
        SymbolId symbol;
        ItemId item;
        // True where the item's row is expected to hold symbol 0.
        bool fallback;
    } cases[] = {
        {Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE, Item::kdmColorMatchingMode, true},
        {Symbol::KLX_IDC_USER_QUALITY_CHOICE_GLAYMODE, Item::kdmColorMode, true},
        {Symbol::KLX_IDC_ICM_CHOICE_INTENT, Item::kdmICMIntent, true},
        {Symbol::KLX_IDC_ILLEGALCOPY_PROTECT_CHOICE_COLOR, Item::kdmCopyProtectColor, true},
        {Symbol::KLX_IDC_USER_QUALITY_SCROLL_SATURATION, Item::kdmSaturation, true},
        {Symbol::KLX_IDC_USER_QUALITY_SCROLL_COLORBALANCE_R, Item::kdmColorBalanceR, true},
        {Symbol::KLX_IDC_USER_QUALITY_EDIT_COLORBALANCE_B, Item::kdmColorBalanceB, true},
        {Symbol::KLX_IDC_USER_QUALITY_SCROLL_BRIGHTNESS, Item::kdmBrightness, false},
        {Symbol::KLX_IDC_FREESIZE_SPIN_LENGTH_MM, Item::wdmFreeSizeLength, false},
        {Symbol::KLX_IDC_FREE_SPIN_WIDTH3, Item::kdmPaperFreeSizeWidth, false},
        {Symbol::KLX_IDC_FREESIZE_CHOICE_SOURCETRAY, Item::wdmFreeSizeTray, false},
    };
    for (const auto& test : cases) {
        CAPTURE(test.symbol);
        const SymbolNameRow* symbol = FindSymbolByNumber(test.symbol);
        REQUIRE(symbol != nullptr);
        CHECK(symbol->item == test.item);
        const ItemRow* row = FindItemRow(context, test.item);
        REQUIRE(row != nullptr);
        // Compares pointers: both ways must end at the very same table row, not at an equal one.
        CHECK(FindItemRowBySymbol(context, test.symbol) == row);
        // The row does not carry the tested symbol, so a search through the rows' symbols alone
        // would miss it; the symbol table's item has to lead there. For kdmBrightness, for
        // example, the row holds KLX_kdmBrightness while the scroll control has a symbol of its
        // own.
        CHECK(row->symbol != test.symbol);
        CHECK((row->symbol == 0) == test.fallback);
    }
    // The item's primary symbol is the one its row carries, and finds the row directly.
    CHECK(FindItemRow(context, Item::kdmBrightness)->symbol == Symbol::KLX_kdmBrightness);
    CHECK(FindItemRowBySymbol(context, Symbol::KLX_kdmBrightness) ==
          FindItemRow(context, Item::kdmBrightness));
}

TEST_CASE("value names belong to their item's option and keep one value id per keyword") {
    std::map<std::string, std::int32_t> idOfKeyword;
    for (const ValueNameRow& value : Model().valueNames) {
        CAPTURE(value.keyword);
        // The first row of a keyword fixes its value id; try_emplace keeps that entry, and later
        // rows with the same keyword are compared with it. A keyword may therefore repeat, but not
        // with another id.
        const auto [known, added] = idOfKeyword.try_emplace(value.keyword, value.valueId);
        CHECK(known->second == value.valueId);
        if (value.flag == ValueNameKind::Option) {
            const ItemRow* row = FindRow(value.item);
            REQUIRE(row != nullptr);
            // An option row repeats its item's symbol, so the two tables must change together. A
            // control row, in the other branch, belongs to no item and holds 0 there.
            CHECK(value.option == row->symbol);
        } else {
            CHECK(value.flag == ValueNameKind::Control);
            CHECK(value.item == 0);
        }
    }
}

TEST_CASE("only the four orientation-dependent items have a landscape list") {
    const std::set<ItemId> orientationDependent = {Item::kdmNUPType, Item::kdmDuplexType, Item::kdmPunchType,
                                                   Item::kdmStapleType};
    for (const ItemRow& row : Model().items) {
        if (row.map == nullptr) {
            continue;
        }
        CAPTURE(row.id);
        // The portrait list is also the fallback for landscape, so a map without it would
        // translate nothing in either orientation.
        CHECK(!row.map->portrait.empty());
        // Permits a landscape list for the four items but does not demand one.
        CHECK((row.map->landscape.empty() || orientationDependent.count(row.id) == 1));
    }
}

TEST_CASE("the zero values of the environment bytes are named values with value id 0") {
    // Checked at compile time on the generated constants; the loop below checks the same for the
    // rows of the name table.
    static_assert(Value::KDMOSKIND_95 == 0 && Value::KDMCALLSRC_APPL == 0 && Value::KDMDRENKOLL_OFF == 0);
    const struct {
        const char* keyword;
        ItemId item;
    } cases[] = {
        {"KDMDRENKOLL_OFF", Item::KLX_kdmDrenkoll},
        {"KDMCALLSRC_APPL", Item::KLX_kdmCallSrc},
        {"KDMOSKIND_95", Item::KLX_kdmOSKind},
        {"KDMPRESENTUIMODE_TAB", Item::KLX_kdmPresentUIMode},
        {"KDMPROPERTY_DOCUMENT", Item::KLX_kdmPropertyType},
        {"KDMADMIN_OFF", Item::KLX_kdmAdmin},
    };
    for (const auto& test : cases) {
        CAPTURE(test.keyword);
        // The result is a row pointer, so "not found" is null and stays distinct from a found row
        // whose id is 0.
        const ValueNameRow* value = FindValueNameByName(test.keyword);
        REQUIRE(value != nullptr);
        CHECK(value->item == test.item);
        CHECK(value->valueId == 0);
        CHECK(value->storedValue == 0);
        CHECK(value->flag == ValueNameKind::Option);
        // Name and value must lead to the same row, which fails if the lookup by value treats 0 as
        // "no value".
        CHECK(FindValueNameByValue(test.item, 0) == value);
    }
    CHECK(FindValueNameByName("KDMOSKIND_NT40")->valueId == 1);
}

// The forward translation as the value access reads a map: the first pair of the stored value
// that has a supported id; none gives the stored value itself.
std::uint32_t ValueIdOf(const ItemRow& row, std::uint32_t stored, bool landscape) {
    REQUIRE(row.map != nullptr);
    // An item without a landscape list uses its portrait list in both orientations.
    const auto pairs = landscape && !row.map->landscape.empty() ? row.map->landscape : row.map->portrait;
    for (const ValuePair& pair : pairs) {
        // A refused pair is passed over, not returned, and the search goes on, so a later pair
        // with the same stored value could still match. Paper size 2 has no such pair and comes
        // back as 2.
        if (pair.value == stored && pair.valueId != kUnsupportedValueId) {
            return pair.valueId;
        }
    }
    return stored;
}

TEST_CASE("value maps translate stored values into value ids") {
    const struct {
        ItemId item;
        std::uint32_t stored;
        bool landscape;
        std::uint32_t valueId;
    } cases[] = {
        {Item::dmOrientation, 1, false, 2026},
        {Item::dmOrientation, 2, false, 2027},
        {Item::dmColor, 1, false, 39},
        {Item::dmColor, 2, false, 38},
        {Item::dmPaperSize, 9, false, Value::IDS_PAPERSIZE_A4},
        {Item::dmPaperSize, 8, false, Value::IDS_PAPERSIZE_A3},
        {Item::dmPaperSize, 2, false, 2},  // Letter small is refused: the stored value stands
        {Item::dmPaperSize, 384, false, 109},
        {Item::dmPaperSize, 393, false, 118},
        {Item::dmDefaultSource, 7, false, 1},
        {Item::dmDefaultSource, 263, false, 837},
        {Item::kdmDstResolutionW, 200, false, 495},
        {Item::kdmDstResolutionW, 1200, false, 87},
        {Item::kdmDstResolutionW, 150, false, 150},
        {Item::kdmNUPType, 33, false, 6249},
        {Item::kdmNUPType, 33, true, 6292},
        {Item::kdmStapleType, 34, false, 6357},
        {Item::kdmStapleType, 34, true, 6377},
    };
    // The same stored value can have two ids: kdmNUPType 33 is 6249 in portrait and 6292 in
    // landscape. A resolution of 150 has no usable pair and is returned unchanged.
    for (const auto& test : cases) {
        CAPTURE(test.item);
        CAPTURE(test.stored);
        CAPTURE(test.landscape);
        const ItemRow* row = FindRow(test.item);
        REQUIRE(row != nullptr);
        CHECK(ValueIdOf(*row, test.stored, test.landscape) == test.valueId);
    }
    const ItemRow* paper = FindRow(Item::dmPaperSize);
    CHECK(paper->map->portrait.size() == 148);
    // The loop above cannot tell a refused value from one that is absent from the map, since 2
    // comes back as 2 in both cases. This proves that the pair is there and marked as unsupported.
    const bool refusesLetterSmall = std::any_of(
        paper->map->portrait.begin(), paper->map->portrait.end(),
        [](const ValuePair& pair) { return pair.value == 2 && pair.valueId == kUnsupportedValueId; });
    CHECK(refusesLetterSmall);
}

}  // namespace
}  // namespace kelm
