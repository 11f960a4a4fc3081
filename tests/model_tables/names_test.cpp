// Symbols and value names: unique numbers and names, and items and options that agree.
#include <doctest/doctest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "kelm/model.h"
#include "kelm/model_ids.h"

namespace kelm {
namespace {

const ModelDescriptor& Model() { return GetModelDescriptor(); }

const ItemRow* FindRow(ItemId id) {
    for (const ItemRow& row : Model().items) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

TEST_CASE("symbol numbers and names are unique and no two symbols name one item") {
    std::set<SymbolId> numbers;
    std::set<std::string> names;
    std::set<ItemId> items;
    for (const SymbolNameRow& symbol : Model().symbols) {
        CAPTURE(symbol.number);
        CHECK(symbol.number != 0);
        CHECK(numbers.insert(symbol.number).second);
        CHECK(names.insert(symbol.name).second);
        if (symbol.item != 0) {
            CHECK(items.insert(symbol.item).second);
            const ItemRow* row = FindRow(symbol.item);
            REQUIRE(row != nullptr);
            CHECK(row->symbol == symbol.number);
        }
    }
    for (const ItemRow& row : Model().items) {
        CAPTURE(row.id);
        CHECK((row.symbol == 0 || numbers.count(row.symbol) == 1));
    }
}

TEST_CASE("value names belong to their item's option and keep one value id per keyword") {
    std::map<std::string, std::int32_t> idOfKeyword;
    for (const ValueNameRow& value : Model().valueNames) {
        CAPTURE(value.keyword);
        const auto [known, added] = idOfKeyword.try_emplace(value.keyword, value.valueId);
        CHECK(known->second == value.valueId);
        if (value.flag == ValueNameKind::Option) {
            const ItemRow* row = FindRow(value.item);
            REQUIRE(row != nullptr);
            CHECK(value.option == row->symbol);
        } else {
            CHECK(value.flag == ValueNameKind::Control);
            CHECK(value.item == 0);
        }
    }
}

TEST_CASE("value maps end without a zero id and only four items have a landscape list") {
    const std::set<ItemId> orientationDependent = {Item::kdmNUPType, Item::kdmDuplexType, Item::kdmPunchType,
                                                   Item::kdmStapleType};
    for (const ItemRow& row : Model().items) {
        if (row.map == nullptr) {
            continue;
        }
        CAPTURE(row.id);
        CHECK(!row.map->portrait.empty());
        for (const ValuePair& pair : row.map->portrait) {
            CHECK(pair.valueId != 0);
        }
        for (const ValuePair& pair : row.map->landscape) {
            CHECK(pair.valueId != 0);
        }
        CHECK((row.map->landscape.empty() || orientationDependent.count(row.id) == 1));
    }
}

// The forward translation as the value access reads a map: the first pair of the stored value
// that has a supported id; none gives the stored value itself.
std::uint32_t ValueIdOf(const ItemRow& row, std::uint32_t stored, bool landscape) {
    REQUIRE(row.map != nullptr);
    const auto pairs = landscape && !row.map->landscape.empty() ? row.map->landscape : row.map->portrait;
    for (const ValuePair& pair : pairs) {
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
    const bool refusesLetterSmall = std::any_of(
        paper->map->portrait.begin(), paper->map->portrait.end(),
        [](const ValuePair& pair) { return pair.value == 2 && pair.valueId == kUnsupportedValueId; });
    CHECK(refusesLetterSmall);
}

}  // namespace
}  // namespace kelm
