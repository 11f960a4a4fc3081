// The external codes of an item's values on offer: the output trays with each finisher, a
// short buffer, and the options that give no answer.
#include <doctest/doctest.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "common_settings_fixture.h"
#include "settings/common_settings/common_settings.h"

namespace kelm::test {
namespace {

// Checks how an item's offered values are listed as external codes. ListOutputTrays and
// ListItemExternalValues fill a caller's buffer and return the full count, or -1 when the item's
// option cannot be listed. A caller can therefore ask with an empty buffer first, size its storage
// and ask again, which is what Trays does.
constexpr std::int32_t kNoAnswer = -1;

// The count is required to be positive before the cast, since -1 turned into a size would ask for
// an enormous vector.
std::vector<std::uint16_t> Trays(PrinterContext& context) {
    const std::int32_t count = ListOutputTrays(context, {});
    REQUIRE(count > 0);
    std::vector<std::uint16_t> trays(static_cast<std::size_t>(count));
    REQUIRE(ListOutputTrays(context, trays) == count);
    return trays;
}

TEST_CASE("the output trays on offer follow the installed finisher") {
    struct Case {
        const char* name;
        std::initializer_list<Setting> installed;
        std::vector<std::uint16_t> trays;
    };
    // Tray 0 is on offer in every case; a finisher adds its own codes after it.
    const Case cases[] = {
        {"no finisher", {}, {0}},
        {"finisher with proof and booklet trays", {{Item::kdmOutputOption2TypeFIN1NA, kOn}}, {0, 39, 40, 41}},
        {"finisher 100", {{Item::kdmOutputOption2TypeFIN3NA, kOn}}, {0, 44, 45}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        PrinterContext context = ShippedContext(c.installed);
        CHECK(Trays(context) == c.trays);
    }
}

TEST_CASE("a buffer shorter than the answer is filled to its end and the whole count given") {
    PrinterContext context = ShippedContext({{Item::kdmOutputOption2TypeFIN1NA, kOn}});
    // The third element lies outside the span passed in, so it must keep the guard value, while
    // the return value still counts all four trays.
    constexpr std::uint16_t kGuard = 0xabcd;
    std::array<std::uint16_t, 3> buffer{kGuard, kGuard, kGuard};
    CHECK(ListOutputTrays(context, std::span(buffer).first(2)) == 4);
    CHECK(buffer == std::array<std::uint16_t, 3>{0, 39, kGuard});
}

TEST_CASE("items without a PickOne option with named values give no answer") {
    OptionDbBuilder builder;
    // kdmOutputTrayID 45 has a value name, 9999 has none.
    builder.AddList(SymbolOf(Item::kdmOutputTrayID), Item::kdmOutputTrayID,
                    {Value::IDS_OUTPUT_FINISHER_SHIFT, 9999});
    builder.AddList(SymbolOf(Item::kdmExtPrintArea), Item::kdmExtPrintArea, {});
    // Has a named value, so the PickMany type alone must rule it out.
    builder.AddList(SymbolOf(Item::kdmPunchType), Item::kdmPunchType, {Value::IDS_SORT_COLLATE}, 0,
                    UiType::PickMany);
    PrinterContext context = MakeContextWith(&builder.database());
    std::array<std::uint16_t, 4> buffer{};
    // A refused answer can still have touched the buffer, so its contents mean nothing unless the
    // return value is a count.
    CHECK(ListOutputTrays(context, buffer) == kNoAnswer);
    CHECK(buffer[0] == 45);  // written before the value without a name ended the answer
    CHECK(ListItemExternalValues(context, buffer, Item::kdmExtPrintArea) == kNoAnswer);
    CHECK(ListItemExternalValues(context, buffer, Item::kdmPunchType) == kNoAnswer);
    CHECK(ListItemExternalValues(context, buffer, Item::kdmSortType) == kNoAnswer);  // no option
    PrinterContext shipped = ShippedContext();
    CHECK(ListItemExternalValues(shipped, buffer, Item::kdmScaleH) == kNoAnswer);  // numeric
}

}  // namespace
}  // namespace kelm::test
