// Symbols and value names: unique numbers and names, and items and options that agree.
#include <doctest/doctest.h>

#include <map>
#include <set>
#include <string>

#include "kelm/model.h"
#include "kelm/model_ids.h"

namespace kelm {
namespace {

const ModelDescriptor& Model() {
    return GetModelDescriptor();
}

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

}  // namespace
}  // namespace kelm
