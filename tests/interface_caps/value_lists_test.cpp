// The list builders and limit readers of the capability answers over options built record by
// record.
#include <doctest/doctest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "api/api_context.h"
#include "capabilities/value_lists.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "option_db_builder.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "test_library_traits.h"

namespace kelm {
namespace {

using test::OptionDbBuilder;

constexpr SymbolId kPaperSymbol = 20001;
constexpr SymbolId kScaleHSymbol = 20002;
constexpr SymbolId kScaleVSymbol = 20003;
constexpr SymbolId kCopiesSymbol = 20004;
constexpr SymbolId kMarginSymbol = 20005;
constexpr std::uint16_t kNoValueName = 4000;  // a value id without a value-name row

struct ListsFixture {
    test::ScopedLibraryTraits traits{InterfaceLibraryTraits()};
    OptionDbBuilder builder;

    // The value is hidden while dmCopies is 0, as it is in zero-filled settings.
    void Hide(SymbolId symbol, std::uint16_t valueId) {
        const std::int32_t condition = builder.AddCondition(test::ItemEquals(Item::dmCopies, 0));
        builder.AddRule(
            {.option = symbol, .valueRules = builder.AddValueRules({{valueId, condition, kNone}})});
    }
    void AddRange(SymbolId symbol, ItemId item, std::int32_t minimum, std::int32_t maximum) {
        NumericValue range;
        range.minimum = minimum;
        range.maximum = maximum;
        builder.AddOption({.symbol = symbol, .item = item, .type = UiType::Numeric}, ValueData(range));
    }
    std::unique_ptr<ApiContext> Api() {
        auto api = std::make_unique<ApiContext>();
        api->context = std::make_unique<PrinterContext>(test::MakeContextWith(&builder.database()));
        return api;
    }
};

std::vector<std::int32_t> Enabled(ApiContext& api, ItemId item, std::int32_t& count) {
    count = ListEnabledValueIds(api, nullptr, item);
    std::vector<std::int32_t> values(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0)
        CHECK(ListEnabledValueIds(api, values.data(), item) == count);
    return values;
}

TEST_CASE("The enabled values are the stored values the rules leave; what is no list answers -1") {
    struct Case {
        const char* name;
        std::uint16_t type;
        std::vector<std::uint16_t> values;
        std::vector<std::uint16_t> hidden;
        std::int32_t count;
        std::vector<std::int32_t> listed;
    };
    const Case cases[] = {
        {"a list with a hidden value",
         UiType::PickOne,
         {Value::IDS_PAPERSIZE_A3, Value::IDS_PAPERSIZE_A4, Value::IDS_PAPERSIZE_A5},
         {Value::IDS_PAPERSIZE_A4},
         2,
         {DMPAPER_A3, DMPAPER_A5}},
        {"every value hidden", UiType::PickOne, {Value::IDS_PAPERSIZE_A3}, {Value::IDS_PAPERSIZE_A3}, -1, {}},
        {"a value without its name", UiType::PickOne, {Value::IDS_PAPERSIZE_A3, kNoValueName}, {}, -1, {}},
        {"a paper list, which is no plain list", UiType::PickPage, {Value::IDS_PAPERSIZE_A3}, {}, -1, {}},
        {"no option", 0, {}, {}, -1, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ListsFixture fixture;
        if (c.type != 0)
            fixture.builder.AddList(kPaperSymbol, Item::dmPaperSize, c.values, 0, c.type);
        for (std::uint16_t value : c.hidden)
            fixture.Hide(kPaperSymbol, value);
        auto api = fixture.Api();
        std::int32_t count = 0;
        const std::vector<std::int32_t> listed = Enabled(*api, Item::dmPaperSize, count);
        CHECK(count == c.count);
        CHECK(listed == c.listed);
    }

    ListsFixture fixture;
    fixture.builder.AddOption({.symbol = kCopiesSymbol, .item = Item::dmCopies, .type = UiType::Boolean},
                              ValueData(test::BooleanDefault(1)));
    auto api = fixture.Api();
    CHECK(ListEnabledValueIds(*api, nullptr, Item::dmCopies) == -1);
    CHECK_FALSE(ItemAvailable(*api, Item::dmPaperSize));
    CHECK(ItemAvailable(*api, Item::dmCopies));
}

TEST_CASE("The limit readers take the Numeric ranges they are asked for") {
    SUBCASE("scaling needs both directions") {
        ListsFixture fixture;
        fixture.AddRange(kScaleHSymbol, Item::kdmScaleH, 25, 400);
        auto half = fixture.Api();
        ShortPair minima{};
        ShortPair maxima{};
        CHECK_FALSE(GetScaleLimits(*half, &minima, &maxima));
        fixture.AddRange(kScaleVSymbol, Item::kdmScaleV, 20, 300);
        auto both = fixture.Api();
        CHECK_FALSE(GetScaleLimits(*both, nullptr, nullptr));
        REQUIRE(GetScaleLimits(*both, &minima, &maxima));
        CHECK(minima.first == 25);
        CHECK(minima.second == 20);
        CHECK(maxima.first == 400);
        CHECK(maxima.second == 300);
    }
    SUBCASE("copies fall back to the model's maximum") {
        ListsFixture fixture;
        auto without = fixture.Api();
        CHECK(GetMaxCopies(*without) == static_cast<std::int16_t>(without->context->model.maxCopies));
        fixture.AddRange(kCopiesSymbol, Item::dmCopies, 1, 50);
        CHECK(GetMaxCopies(*fixture.Api()) == 50);
    }
    SUBCASE("a pair not asked for is not looked at") {
        ListsFixture fixture;
        fixture.AddRange(kMarginSymbol, Item::kdmMarginOdd, 0, 2400);
        auto api = fixture.Api();
        const std::optional<LengthLimits> odd = GetBindingMarginLimits(*api, LimitPairs::First);
        REQUIRE(odd);
        CHECK(odd->firstMaximum == 2400);
        CHECK_FALSE(GetBindingMarginLimits(*api, LimitPairs::Both));
        CHECK_FALSE(GetShiftMarginLimits(*api, LimitPairs::First));
    }
}

TEST_CASE("An option is available unless its type is unknown alone") {
    struct Case {
        std::uint16_t type;
        bool available;
    };
    const Case cases[] = {
        {UiType::TypeUnknown, false},
        {static_cast<std::uint16_t>(UiType::PickOne | UiType::TypeUnknown), true},
        {UiType::Boolean, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.type);
        ListsFixture fixture;
        fixture.builder.AddOption({.symbol = kCopiesSymbol, .item = Item::dmCopies, .type = c.type},
                                  ValueData(test::BooleanDefault(1)));
        CHECK(ItemAvailable(*fixture.Api(), Item::dmCopies) == c.available);
    }
}

TEST_CASE("A colour-profile file is taken unread, even one that is not there") {
    ListsFixture fixture;
    auto api = fixture.Api();
    CHECK(CheckColorProfileHeader(*api->context, L"C:\\no such folder\\missing.icc"));
}

}  // namespace
}  // namespace kelm
