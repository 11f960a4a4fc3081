// Lengths convert between 1/1200 inch and the display units with the driver's rounding, and
// every conversion ends with a bounded result for any input.
#include <doctest/doctest.h>

#include <limits>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/display_units.h"

namespace kelm::test {
namespace {

// The unit codes a caller passes as the first argument. The tables below also pass 0 and 3, which
// are neither of these two, and expect 0 for them.
constexpr std::uint32_t kMm = DisplayUnit::TenthsMillimetre;
constexpr std::uint32_t kInch = DisplayUnit::HundredthsInch;
// The value at which results are held when the exact one does not fit 32 bits.
constexpr std::uint32_t kTop = std::numeric_limits<std::uint32_t>::max();

// One row serves both directions: value is a display value in the first test and a length in the
// second, and expected is the opposite. Resolution counts length units per inch.
struct Conversion {
    std::uint32_t unit;
    std::uint32_t value;
    std::uint32_t resolution;
    std::uint32_t expected;
};

// The exact length is truncated and then lowered to an even number: 2970 * 1200 / 254 is 14031.5,
// so 14031 and then 14030. An overflowing length is held at the top first, which is odd, and so
// becomes kTop - 1. At a resolution of kTop the result is kTop itself, so evenness is no promise
// for every resolution.
TEST_CASE("display values become even lengths that show as no more than they") {
    for (const Conversion& c : {
             Conversion{kMm, 2100, 1200, 9920},  // 210 mm is 9921.26; 9921 is odd
             Conversion{kMm, 2970, 1200, 14030},
             Conversion{kInch, 827, 1200, 9924},
             Conversion{kInch, 850, 1200, 10200},
             Conversion{kMm, 2100, 600, 4960},
             Conversion{kMm, 1, 1200, 4},
             Conversion{kMm, 0, 1200, 0},
             Conversion{0, 2100, 1200, 0},
             Conversion{3, 2100, 1200, 0},
             Conversion{kMm, 2100, 0, 0},
             Conversion{kMm, kTop, 1200, kTop - 1},
             Conversion{kInch, kTop, 1200, kTop - 1},
             Conversion{kInch, kTop, kTop, kTop},
         }) {
        // The captured inputs are printed with a failed check; without them a failure in the loop
        // would not tell its row.
        CAPTURE(c.unit);
        CAPTURE(c.value);
        CAPTURE(c.resolution);
        CHECK(DisplayToDeviceUnits(c.unit, c.value, c.resolution) == c.expected);
    }
}

// Rounding up undoes the loss of the other direction: 9920 * 254 / 1200 is 2099.73 and shows as
// 2100 again. The length is first brought to 1200 per inch with truncation, which is why 1 at a
// resolution of kTop gives 0 and not 1.
TEST_CASE("lengths become display values rounded up") {
    for (const Conversion& c : {
             Conversion{kInch, 9921, 1200, 827},  // 826 is 9912, below 9921
             Conversion{kMm, 9920, 1200, 2100},
             Conversion{kMm, 9921, 1200, 2100},
             Conversion{kMm, 4960, 600, 2100},
             Conversion{kInch, 0, 1200, 0},
             Conversion{0, 9921, 1200, 0},
             Conversion{kMm, 9921, 0, 0},
             Conversion{kMm, kTop, 1200, 909101411},
             Conversion{kInch, kTop, 1200, 357913942},
             Conversion{kInch, kTop, 1, 357913942},  // 1200 times more is held at the top
             Conversion{kMm, 1, kTop, 0},
         }) {
        CAPTURE(c.unit);
        CAPTURE(c.value);
        CAPTURE(c.resolution);
        CHECK(DeviceToDisplayUnits(c.unit, c.value, c.resolution) == c.expected);
    }
}

TEST_CASE("the single conversions truncate, hold their results at the top and give 0 for a unit of 0") {
    // Here nothing is rounded up or made even: 9921 is 2099.945 tenths of a millimetre and gives
    // 2099, and 2100 goes back to the odd 9921.
    CHECK(ToTenthsMillimetre(9921, 1200) == 2099);
    CHECK(ToHundredthsInch(9921, 1200) == 826);
    // The exact quotient would be 10021. The expected 0 fits a resolution divided by 100 first,
    // where 99 / 100 truncates to 0.
    CHECK(ToHundredthsInch(9921, 99) == 0);
    CHECK(FromTenthsMillimetre(2100, 1200) == 9921);
    CHECK(FromHundredthsInch(826, 1200) == 9912);
    CHECK(FromHundredthsInch(kTop, 1200) == kTop);
    CHECK(RescaleValue(9921, 1200, 600) == 4960);
    CHECK(RescaleValue(kTop, 1, 1200) == kTop);
    // The product of these arguments needs 64 bits, so a 32-bit intermediate would fail here
    // although the result fits.
    CHECK(RescaleValue(kTop - 1, kTop, kTop) == kTop - 1);
    CHECK(RescaleValue(9921, 0, 600) == 0);
    CHECK(RescaleValue(9921, 1200, 0) == 0);
}

TEST_CASE("items convert in the context's display unit") {
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::kdmDspUnit, 0);
    CHECK(IsMetricUnit(context));
    // The call returns the length it stored, the even 9920, and the next check finds the same
    // number in the item.
    CHECK(DisplayUnitsToItem(context, Item::wdmFreeSizeWidth, 2100) == 9920);
    CHECK(GetItemValue(context, Item::wdmFreeSizeWidth) == 9920);
    // With an item given, its stored length is converted and the 0 passed as value does not count;
    // with item 0, as in the next check, the passed value is converted.
    CHECK(ItemToDisplayUnits(context, Item::wdmFreeSizeWidth, 0) == 2100);
    CHECK(ItemToDisplayUnits(context, 0, 9921) == 2100);

    SetItemValue(context, Item::kdmDspUnit, 1);
    CHECK_FALSE(IsMetricUnit(context));
    CHECK(ItemToDisplayUnits(context, 0, 9921) == 827);
    // A negative value gives 0 in both directions, and the refused write leaves the 9920 stored
    // earlier.
    CHECK(ItemToDisplayUnits(context, Item::wdmFreeSizeWidth, -1) == 0);
    CHECK(DisplayUnitsToItem(context, Item::wdmFreeSizeWidth, -1) == 0);
    CHECK(GetItemValue(context, Item::wdmFreeSizeWidth) == 9920);
}

// A limit must still be inside after conversion to a length. 1397 tenths of a millimetre and 550
// hundredths of an inch both come to 6600, and 4580 and 1803 both come to 21636.
TEST_CASE("custom size limits are display values whose lengths stay inside the model's limits") {
    PrinterContext context = MakeContext();
    struct Limits {
        std::uint32_t unit;
        ItemId item;
        ExtentLimits expected;
    };
    for (const Limits& c : {
             Limits{0, Item::wdmFreeSizeWidth, {1397, 3050}},  // 305.1 mm would be 14414
             Limits{0, Item::wdmFreeSizeLength, {1397, 4580}},
             Limits{1, Item::wdmFreeSizeWidth, {550, 1201}},
             Limits{1, Item::wdmFreeSizeLength, {550, 1803}},
         }) {
        CAPTURE(c.unit);
        CAPTURE(c.item);
        SetItemValue(context, Item::kdmDspUnit, c.unit);
        const std::optional<ExtentLimits> limits = GetCustomSizeLimits(context, c.item);
        // Dereferencing an empty optional is undefined, so the test stops here if no limits come
        // back.
        REQUIRE(limits.has_value());
        CHECK(limits->minimum == c.expected.minimum);
        CHECK(limits->maximum == c.expected.maximum);
    }
    // Items other than the two custom size items have no such limits.
    CHECK_FALSE(GetCustomSizeLimits(context, Item::dmPaperWidth).has_value());
}

}  // namespace
}  // namespace kelm::test
