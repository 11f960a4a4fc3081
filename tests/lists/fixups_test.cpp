// Fix-ups over a context: punch variants, one-step units, the balance macro, the OTHER text,
// the installed finisher's trays and the custom function switches.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "model/lists/feature_switches.h"
#include "model/lists/finisher_trays.h"
#include "model/lists/reported_options.h"
#include "model/lists/settings_fixups.h"

namespace kelm {
namespace {

// Runs the settings fix-ups against a context with prepared tables and reads the items back. Set
// puts the starting values in place, the fix-up under test runs, and Check compares the items that
// it should have changed or left alone. doctest builds a new fixture for each test case and each
// pass through a subcase, so no value carries over between them; within one pass the context keeps
// what earlier calls wrote.
struct ContextFixture {
    PrinterContext context;
    ContextFixture() { PrepareContextTables(context, 0, 0); }

    void Set(std::initializer_list<std::pair<ItemId, std::uint32_t>> values) {
        for (const auto& [item, value] : values) {
            SetItemValue(context, item, value);
        }
    }
    void Check(std::initializer_list<std::pair<ItemId, std::uint32_t>> values) const {
        for (const auto& [item, value] : values) {
            CAPTURE(item);
            CHECK(GetItemValue(context, item) == value);
        }
    }
};

TEST_CASE_FIXTURE(ContextFixture, "with both generic finishers reported, the second resolves last") {
    // With both generic options set, one code is applied to two finishers. FinMF leads to the FIN1
    // variants and Fin100 to the FIN3 ones, and the later one excludes its rival: code 133 ends
    // with FIN3EU at 1 and FIN1EU at 0.
    Set({{Item::kdmOutputOption2TypeFinMF, 1},
         {Item::kdmOutputOption2TypeFin100, 1},
         {Item::kdmOutputOption2TypeFIN1NoPunch, 1},
         {Item::kdmOutputOption2TypeFIN3NoPunch, 1}});
    ResolveFinisherPunchVariant(context, 133);
    Check({{Item::kdmOutputOption2TypeFIN1EU, 0},
           {Item::kdmOutputOption2TypeFIN3EU, 1},
           {Item::kdmOutputOption2TypeFIN1NoPunch, 0},
           {Item::kdmOutputOption2TypeFIN3NoPunch, 0},
           {Item::kdmOutputOption2TypeFinMF, 0},
           {Item::kdmOutputOption2TypeFin100, 0}});
}

TEST_CASE_FIXTURE(ContextFixture, "a single generic finisher takes its variant and excludes the rival's") {
    SUBCASE("no punch") {
        // FIN3NoPunch starts at 1 so that its final 0 proves a clear; an item that was never set
        // would read 0 anyway.
        Set({{Item::kdmOutputOption2TypeFinMF, 1}, {Item::kdmOutputOption2TypeFIN3NoPunch, 1}});
        ResolveFinisherPunchVariant(context, 0);
        Check({{Item::kdmOutputOption2TypeFIN1NoPunch, 1},
               {Item::kdmOutputOption2TypeFIN3NoPunch, 0},
               {Item::kdmOutputOption2TypeFinMF, 0}});
    }
    SUBCASE("a punch unit") {
        Set({{Item::kdmOutputOption2TypeFin100, 1},
             {Item::kdmOutputOption2TypeFIN1NE, 1},
             {Item::kdmOutputOption2TypeFIN3NoPunch, 1}});
        ResolveFinisherPunchVariant(context, 134);
        Check({{Item::kdmOutputOption2TypeFIN3NE, 1},
               {Item::kdmOutputOption2TypeFIN1NE, 0},
               {Item::kdmOutputOption2TypeFIN3NoPunch, 0},
               {Item::kdmOutputOption2TypeFin100, 0}});
    }
    SUBCASE("an unknown code only clears the generic option") {
        // IsPunchVariantCode accepts 137, but here it picks no variant: FIN1NoPunch keeps its 1
        // and FIN1NA stays 0. FinMF is cleared all the same, so the generic option does not
        // outlive the call.
        Set({{Item::kdmOutputOption2TypeFinMF, 1}, {Item::kdmOutputOption2TypeFIN1NoPunch, 1}});
        ResolveFinisherPunchVariant(context, 137);
        Check({{Item::kdmOutputOption2TypeFIN1NoPunch, 1},
               {Item::kdmOutputOption2TypeFIN1NA, 0},
               {Item::kdmOutputOption2TypeFinMF, 0}});
    }
    SUBCASE("nothing reported") {
        Set({{Item::kdmOutputOption2TypeFIN3NA, 1}});
        ResolveFinisherPunchVariant(context, 132);
        Check({{Item::kdmOutputOption2TypeFIN3NA, 1}, {Item::kdmOutputOption2TypeFIN1NA, 0}});
    }
}

TEST_CASE_FIXTURE(ContextFixture, "one-step units count up to the largest unit reported") {
    // The caller holds the running count and hands it to every call. The source type matters as
    // well as the code: 106 gives nothing with LCT1 but 2 with 1Step. Codes 30 and 107 leave the
    // count as it is, even after the maximum.
    std::uint32_t state = 0;
    SetOneStepUnitCount(context, Item::kdmSourceOptionTypeLCT1, 106, state);
    CHECK(state == 0);
    Check({{Item::kdm1StepOptionNum, 0}});

    SetOneStepUnitCount(context, Item::kdmSourceOptionType1Step, 105, state);
    CHECK(state == 1);
    Check({{Item::kdm1StepOptionNum, 1}});
    SetOneStepUnitCount(context, Item::kdmSourceOptionType1Step, 30, state);
    SetOneStepUnitCount(context, Item::kdmSourceOptionType1Step, 107, state);
    CHECK(state == 1);

    SetOneStepUnitCount(context, Item::kdmSourceOptionType1Step, 106, state);
    CHECK(state == 2);
    SetOneStepUnitCount(context, Item::kdmSourceOptionType1Step, 30, state);
    CHECK(state == 2);
    Check({{Item::kdm1StepOptionNum, 2}});
}

TEST_CASE_FIXTURE(ContextFixture, "the balance macro follows the resolution unless a user macro is chosen") {
    const struct {
        std::uint32_t resolution;
        std::uint32_t macro;
    } cases[] = {{200, 17}, {300, 17}, {400, 17}, {600, 17}, {150, 18}, {1200, 18}, {2400, 18}, {0, 18}};
    for (const auto& test : cases) {
        CAPTURE(test.resolution);
        SelectBalanceMacroForResolution(context, test.resolution);
        Check({{Item::kdmBalanceMacro, test.macro}});
    }
    // 5 is neither of the macros chosen above, so it can survive the call with 1200, which gave 18
    // before, only if nothing was written.
    Set({{Item::kdmUseUserMacro, 1}, {Item::kdmBalanceMacro, 5}});
    SelectBalanceMacroForResolution(context, 1200);
    Check({{Item::kdmBalanceMacro, 5}});
}

TEST_CASE_FIXTURE(ContextFixture, "the OTHER text defaults by driver type and fills its whole field") {
    const ItemRow* row = FindItemRow(context, Item::kdmOther);
    REQUIRE(row != nullptr);
    const std::span<std::uint8_t> field = GetRowValueAddress(context, row);
    REQUIRE(field.size() == 33);
    const struct {
        std::uint32_t driverType;
        const char* text;
    } cases[] = {{0, "8203150207d014"}, {1, "8202150207d014"}, {7, "8202150207d014"}};
    for (const auto& test : cases) {
        CAPTURE(test.driverType);
        // The span points into the context, so it shows the new bytes directly. Filling it with
        // 'x' exposes a short write: the text takes 14 of the 33 bytes, and the other 19 must
        // become 0.
        std::fill(field.begin(), field.end(), std::uint8_t{'x'});
        Set({{Item::kdmDriverType, test.driverType}});
        SetDefaultOtherInfo(context);
        const std::size_t length = std::strlen(test.text);
        CHECK(std::memcmp(field.data(), test.text, length) == 0);
        CHECK(std::all_of(field.begin() + length, field.end(), [](std::uint8_t byte) { return byte == 0; }));
        CHECK(std::strcmp(GetDefaultOtherText(test.driverType), test.text) == 0);
    }
}

TEST_CASE_FIXTURE(ContextFixture, "the installed finisher's trays come from the first row that has one") {
    CHECK(FindInstalledFinisherTrays(context) == nullptr);

    // The options set in this case pile up, as nothing resets the earlier ones. Each step adds an
    // option whose row comes before those already set, so the answer moves to FIN2NoPunch and then
    // to FinBF by row order.
    Set({{Item::kdmOutputOption2TypeFin2Dom, 1}});
    const FinisherTrays* trays = FindInstalledFinisherTrays(context);
    REQUIRE(trays != nullptr);
    CHECK_FALSE(trays->proofTray.has_value());
    CHECK(trays->shiftTray == 33);

    Set({{Item::kdmOutputOption2TypeFIN2NoPunch, 1}});
    trays = FindInstalledFinisherTrays(context);
    REQUIRE(trays != nullptr);
    CHECK(trays->proofTray == 42);
    CHECK(trays->shiftTray == 43);

    Set({{Item::kdmOutputOptionTypeFinBF, 1}});
    trays = FindInstalledFinisherTrays(context);
    REQUIRE(trays != nullptr);
    CHECK(trays->proofTray == 33);
    CHECK(trays->shiftTray == 34);
}

TEST_CASE_FIXTURE(ContextFixture, "custom function switches are read only from their own items") {
    // kdmServerLogCode holds 1 too, yet must read as 0: the function does not pass on the value of
    // an item that is no custom function switch. wdmCustomFunc1 shows that an unset switch reads
    // 0.
    Set({{Item::wdmCustomFunc0, 1}, {Item::wdmCustomFunc31, 1}, {Item::kdmServerLogCode, 1}});
    CHECK(GetCustomFuncSwitch(context, Item::wdmCustomFunc0) == 1);
    CHECK(GetCustomFuncSwitch(context, Item::wdmCustomFunc31) == 1);
    CHECK(GetCustomFuncSwitch(context, Item::wdmCustomFunc1) == 0);
    CHECK(GetCustomFuncSwitch(context, Item::kdmServerLogCode) == 0);
    CHECK(GetCustomFuncSwitch(context, Item::wdmPrintPostTray9Name) == 0);
}

TEST_CASE_FIXTURE(ContextFixture, "a tray setting is written as its stored value") {
    SetTrayItemValue(context, 4, Item::kdmTrayOrient1, 1);
    SetTrayItemValue(context, 4, Item::kdmTray2Paper, 9);
    // kdmTrayOrient0 was not written, so its 0 shows that setting kdmTrayOrient1 did not spill
    // into its neighbour.
    Check({{Item::kdmTrayOrient1, 1}, {Item::kdmTray2Paper, 9}, {Item::kdmTrayOrient0, 0}});
}

}  // namespace
}  // namespace kelm
