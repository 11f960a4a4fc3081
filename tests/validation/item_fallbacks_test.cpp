// The fallback table of the items that no description symbol names, and the walk that gives them
// their values and checks the described items.
#include <doctest/doctest.h>

#include <cstring>

#include "settings/validation/item_fallbacks.h"
#include "validation_fixture.h"

namespace kelm::test {
namespace {

// Compares the fallback table with the item rows, then runs single fallbacks and the whole walk on
// a context and reads the results back. The first three cases pass a null database and see
// fallbacks alone, while the last one adds a described list so that one walk both repairs that
// item and writes the fallbacks. Values are set in the context before each run, and what one run
// writes stays there for the next step of the same case.
TEST_CASE("every item without a description symbol has a fallback, and only those") {
    PrinterContext context = MakeContextWith(nullptr);
    const auto table = GetItemFallbackTable();
    REQUIRE(table.size() == kFallbackRowCount);
    for (std::size_t index = 0; index < table.size(); ++index) {
        const ItemFallbackRow& fallback = table[index];
        CAPTURE(fallback.item);
        // Rows follow the item ids without gaps, so an item's row sits at index item -
        // kFirstFallbackItem. An item inserted or dropped in the middle shifts every later row and
        // fails here.
        CHECK(fallback.item == kFirstFallbackItem + index);
        CHECK(FindItemFallback(fallback.item) == &fallback);
        const ItemRow* row = FindItemRow(context, fallback.item);
        REQUIRE(row != nullptr);
        // The check works both ways: a row whose symbol is 0 needs a family, and a row with a
        // symbol must carry FallbackFamily::None. The None rows keep the id range dense.
        CHECK((row->symbol == 0) == (fallback.family != FallbackFamily::None));
    }
    // Ids just outside the range give null, so a caller with an arbitrary item has to test the
    // result before using it.
    CHECK(FindItemFallback(kFirstFallbackItem - 1) == nullptr);
    CHECK(FindItemFallback(kLastFallbackItem + 1) == nullptr);
}

// Stores the value first, because the fallback works on the row as well as on the value passed to
// it, and returns what the row holds afterwards. The fallback lookup is dereferenced unchecked, so
// the item must lie inside the table's range.
std::uint32_t Run(PrinterContext& context, ItemId item, std::uint32_t value, FallbackMode mode) {
    const ItemRow* row = FindItemRow(context, item);
    SetRowValue(context, row, value);
    RunItemFallback(context, row, *FindItemFallback(item), value, mode);
    return GetRowValue(context, row);
}

TEST_CASE("each family keeps or writes its value by the mode") {
    PrinterContext context = MakeContextWith(nullptr);
    const std::uint32_t modelCode = context.model.modelCode;
    struct Case {
        ItemId item;
        std::uint32_t value;
        std::uint32_t takeIn;          // after a take-in
        std::uint32_t defaultDevmode;  // while a default DEVMODE is built
    };
    // Gamma 7 survives a take-in but becomes 5 in a default DEVMODE, while 12 and 0 become 5 in
    // both modes. Negative settings travel as 32-bit patterns, hence the casts of -50.
    const Case cases[] = {
        {Item::kdmGammaC, 7, 7, 5},
        {Item::kdmGammaK, 12, 5, 5},
        {Item::kdmGammaY, 0, 5, 5},
        {Item::kdmSaturation, static_cast<std::uint32_t>(-50), static_cast<std::uint32_t>(-50), 0},
        {Item::kdmColorBalanceB, 51, 0, 0},
        {Item::kdmColorMode, 16, 16, 0},
        {Item::kdmColorMode, 5, 0, 0},
        {Item::kdmColorMatchingMode, 215, 215, 1},
        {Item::kdmTelLine, 4, 4, 1},
        {Item::kdmTelLine, 5, 1, 1},
        {Item::kdmColorMatching, 1, 0, 0},  // no built-in list: always the parameter
        {Item::kdmSkipCount, 9, 2, 2},
        {Item::kdmPrintSpeed, 0, 3, 3},
        {Item::kdmCopyProtectFontPoint, 12, 100, 100},
        {Item::kdmCopyProtectDensity, 1, 3, 3},
        {Item::kdmFuncSelectPoster, 1, 0, 0},
        {Item::kdmPlaneUseCMYKMagenta, 0, 1, 1},
        {Item::kdmActionStoredPrn, 0, 1, 1},
        {Item::kdmMachineID, modelCode, modelCode, modelCode},
        {Item::kdmMachineID, modelCode + 1, modelCode, modelCode},
        {Item::kdmKELMVer, 0, context.model.defaultKelmVersion, context.model.defaultKelmVersion},
    };
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CAPTURE(c.value);
        CHECK(Run(context, c.item, c.value, FallbackMode::TakeIn) == c.takeIn);
        // Run stores c.value again, so this check does not start from what the take-in left.
        CHECK(Run(context, c.item, c.value, FallbackMode::DefaultDevmode) == c.defaultDevmode);
    }
}

TEST_CASE("the telephone number is kept and only its family's bit of a shared field is written") {
    PrinterContext context = MakeContextWith(nullptr);
    const ItemRow* telephone = FindItemRow(context, Item::kdmTelNo);
    const char number[] = "0123";
    // The array has 5 bytes, four digits and the terminator, so the comparison below covers the
    // terminator too.
    SetRowValue(context, telephone, std::span(reinterpret_cast<const std::uint8_t*>(number), sizeof number));
    CHECK(RunItemFallback(context, telephone, *FindItemFallback(Item::kdmTelNo), 0,
                          FallbackMode::DefaultDevmode));
    CHECK(std::memcmp(GetRowValueAddress(context, telephone).data(), number, sizeof number) == 0);

    // This bit is set before the walk as the one that must survive. The walk writes 1 for cyan and
    // black in the same field, and a write of the whole field would lose it.
    SetItemValue(context, Item::kdmPlaneUseCMYK4, 1);
    ApplyItemFallbacks(context, FallbackMode::TakeIn);
    CHECK(GetItemValue(context, Item::kdmPlaneUseCMYKCyan) == 1);
    CHECK(GetItemValue(context, Item::kdmPlaneUseCMYKBlack) == 1);
    CHECK(GetItemValue(context, Item::kdmPlaneUseCMYK4) == 1);
}

TEST_CASE("the walk repairs described items and rewrites the fallbacks at every take-in") {
    ValidationDatabase db;
    // Default index 1 selects the second entry, 2, which is what the foreign value 9 must turn
    // into.
    db.AddStoredList(Item::kdmDuplexType, {1, 2}, 1);
    PrinterContext context = MakeContextWith(&db.builder.database());
    SetItemValue(context, Item::kdmDuplexType, 9);
    SetItemValue(context, Item::kdmSkipCount, 7);
    SetItemValue(context, Item::kdmCopyProtectFontPoint, 7);
    SetItemValue(context, Item::kdmGammaC, 7);
    SetItemValue(context, Item::kdmStapleType, 99);  // described, but the database has no option

    ApplyItemFallbacks(context, FallbackMode::TakeIn);
    CHECK(GetItemValue(context, Item::kdmDuplexType) == 2);
    CHECK(GetItemValue(context, Item::kdmSkipCount) == 2);
    CHECK(GetItemValue(context, Item::kdmCopyProtectFontPoint) == 100);
    CHECK(GetItemValue(context, Item::kdmGammaC) == 7);
    CHECK(GetItemValue(context, Item::kdmStapleType) == 99);
    CHECK(GetItemValue(context, Item::kdmMachineID) == context.model.modelCode);

    // The context still holds the 7 that the take-in kept, so the change to 5 comes from the mode
    // alone.
    ApplyItemFallbacks(context, FallbackMode::DefaultDevmode);
    CHECK(GetItemValue(context, Item::kdmGammaC) == 5);
}

}  // namespace
}  // namespace kelm::test
