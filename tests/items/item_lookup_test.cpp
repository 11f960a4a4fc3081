// Rows by id, pages, controls and messages are found, and ids or names the tables lack find
// nothing.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"

namespace kelm::test {
namespace {

// Comparing addresses, not just ids, proves that the lookup returns the table's own row.
TEST_CASE("every item id of the table finds its own row, both below and above the break in the ids") {
    const PrinterContext context = MakeContext();
    for (const ItemRow& row : context.tables->items) {
        CAPTURE(row.id);
        CHECK(FindItemRow(context, row.id) == &row);
    }
    // The last row lies above the break, where an id is no longer a position in the table.
    CHECK(FindItemRow(context, Item::kdmPrnFunc31) == &context.tables->items.back());
    CHECK(FindItemRow(context, Item::kdmServerLogCode)->id == Item::kdmServerLogCode);
}

TEST_CASE("ids the table lacks find no row, even where their number indexes a row of another item") {
    const PrinterContext context = MakeContext();
    std::span<const ItemRow> rows = context.tables->items;
    // The search returns the first row of the pair that breaks the sequence, so gap is the last
    // row of the dense run.
    const auto gap =
        std::ranges::adjacent_find(rows, [](const ItemRow& a, const ItemRow& b) { return b.id != a.id + 1; });
    // Without a break the iterator would be the end and could not be dereferenced.
    REQUIRE(gap != rows.end());
    const auto afterDense = static_cast<ItemId>(gap->id + 1);
    // The id behind the dense run is still within the number of rows. A lookup that used the id as
    // an index without comparing the row's own id would return another item's row for it.
    REQUIRE(afterDense <= rows.size());
    for (ItemId id : {ItemId{0}, afterDense, static_cast<ItemId>(rows.size()), ItemId{10000},
                      static_cast<ItemId>(rows.back().id + 1), ItemId{0xffff}}) {
        CAPTURE(id);
        CHECK(FindItemRow(context, id) == nullptr);
    }
}

TEST_CASE("symbol 0 names no item") {
    const PrinterContext context = MakeContext();
    // A symbol of 0 must give null, and so must an unknown name, instead of some first row.
    CHECK(FindItemRowBySymbol(context, 0) == nullptr);
    CHECK(FindSymbolByName("no such symbol") == nullptr);
}

TEST_CASE("pages are found by dialog id in the context's tables") {
    const PrinterContext context = MakeContext();
    const PageRecord* basic = FindPage(context, 1002);
    REQUIRE(basic != nullptr);
    CHECK(std::string_view(basic->name) == "KLX_IDD_BASIC");
    CHECK(FindPage(context, 999) == nullptr);
}

TEST_CASE("controls are found on a page by index, id and symbol, and never past the controls it has") {
    const PrinterContext context = MakeContext();
    // Builds a record with just the two keys the lookups compare; the rest is zero.
    auto control = [](SymbolId symbol, std::uint16_t id) {
        ControlRecord record{};
        record.symbol = symbol;
        record.controlId = id;
        return record;
    };
    const std::array controls = {control(700, 2001), control(701, 2002)};
    // The page declares more controls than it holds.
    PageRecord page{};
    page.controls = controls;
    // Index 2 is below the declared 5 but past the two records held, so the lookups must go by the
    // held ones. The search for 2003 matches nothing and would run into foreign memory if it
    // trusted the count.
    page.controlCount = 5;
    CHECK(GetPageControl(&page, 1) == &controls[1]);
    CHECK(GetPageControl(&page, 2) == nullptr);
    CHECK(GetPageControl(nullptr, 0) == nullptr);
    CHECK(FindControl(context, &page, 2002) == &controls[1]);
    CHECK(FindControlBySymbol(context, &page, 700) == &controls[0]);
    CHECK(FindControl(context, &page, 2003) == nullptr);
}

TEST_CASE("messages are found by symbol and name") {
    const PrinterContext context = MakeContext();
    // Messages can be looked up without a context. The result is checked before the next line
    // dereferences it.
    REQUIRE(FindMessage(nullptr, 313) != nullptr);
    CHECK(FindMessage(nullptr, 313)->stringId == 235);
    CHECK(FindMessageByName(&context, "KLX_FoldNotSupportMediaTypeMessage")->symbol == 354);
    // The number just below an existing symbol finds nothing, so the search is exact and does not
    // settle for a neighbour.
    CHECK(FindMessage(&context, 312) == nullptr);
}

}  // namespace
}  // namespace kelm::test
