// Which item holds the resolution, and the statuses that refuse without a usable one, on option
// databases of a test's own.
#include <doctest/doctest.h>

#include <memory>
#include <optional>

#include "api/api_context.h"
#include "api/api_levels.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "status/status_family.h"
#include "status/status_handlers.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// Calls the resolution and colour-plane handlers on contexts made straight from an option
// database, without opening a test printer. ResolutionDatabase builds the option under test,
// FixtureApi wraps the database in a context, and the test stores an item value where it needs one
// before calling the handler. Each test installs the library traits before it makes its context.
constexpr std::uint32_t k600Dpi = 600;

// An interface context over `database` at the newest level, with its last-error store.
struct FixtureApi {
    ApiContext api;
    // The database comes in by pointer, so the tests declare it ahead of the fixture and it
    // outlives the context.
    explicit FixtureApi(const OptionDatabase* database) {
        api.context = std::make_unique<PrinterContext>(MakeContextWith(database));
        api.extension = std::make_unique<ApiContextExtension>();
    }
};

// Without a type the database gets no option at all. withValues matters only for a list, where
// false gives an option that offers nothing.
OptionDatabase ResolutionDatabase(std::optional<std::uint16_t> type, bool withValues) {
    OptionDbBuilder builder;
    const OptionNode node{.symbol = Symbol::KLX_kdmDstResolutionW, .item = Item::kdmDstResolutionW};
    // An empty optional compares unequal to any type, so it passes through both comparisons and
    // fails the last test too.
    if (type == UiType::PickOne) {
        builder.AddList(node.symbol, node.item,
                        withValues ? std::vector<std::uint16_t>{Value::IDS_RESOLUTION_1200DPI}
                                   : std::vector<std::uint16_t>{});
    } else if (type == UiType::Numeric) {
        // The range includes both 600 and 0, so the case with 0 is unusable because of the value
        // itself and not because it lies out of range.
        OptionNode numeric = node;
        numeric.type = UiType::Numeric;
        builder.AddOption(numeric, ValueData(NumericValue{.minimum = 0, .maximum = 1200}));
    } else if (type) {
        OptionNode other = node;
        other.type = *type;
        builder.AddOption(other, ValueData(BooleanDefault(0)));
    }
    return builder.database();
}

TEST_CASE("The resolution mode follows the kind of the resolution's option") {
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    struct Case {
        const char* name;
        std::optional<std::uint16_t> type;
        bool withValues;
        std::uint32_t dpi;
        std::int32_t mode;
    };
    // The mode depends on the option's type and, for a Numeric one, also on the stored value: 600
    // gives Code, but 0 gives Unusable.
    const Case cases[] = {
        {"no option", std::nullopt, true, k600Dpi, ResolutionMode::Unusable},
        {"list", UiType::PickOne, true, k600Dpi, ResolutionMode::DotsPerInch},
        {"empty list", UiType::PickOne, false, k600Dpi, ResolutionMode::Unusable},
        {"Numeric", UiType::Numeric, true, k600Dpi, ResolutionMode::Code},
        {"Numeric at 0", UiType::Numeric, true, 0, ResolutionMode::Unusable},
        {"Boolean", UiType::Boolean, true, k600Dpi, ResolutionMode::Unusable},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.name);
        const OptionDatabase database = ResolutionDatabase(entry.type, entry.withValues);
        FixtureApi fixture(&database);
        // Stored even when there is no option, to show that a plausible 600 does not make up for
        // the missing option.
        SetItemValue(*fixture.api.context, Item::kdmDstResolutionW, entry.dpi);
        CHECK(GetResolutionMode(fixture.api) == entry.mode);
    }
}

TEST_CASE("Without a usable resolution option the resolution status fails on get and set") {
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    const GrantedLevelScope level;
    // The option exists here, but this test stores no value in kdmDstResolutionW.
    const OptionDatabase database = ResolutionDatabase(UiType::Numeric, true);
    FixtureApi fixture(&database);
    StatusRow row;
    row.id = KELM_STATUS_RESOLUTION;
    row.mainItem = Item::kdmDstResolutionBoth;
    KELM_STATUS_VALUE record{};
    record.version = 1;
    record.value = 1;

    CHECK(SetResolution({fixture.api, row, &record, nullptr, KELM_SET_APPLY}) == -1);
    CHECK(GetApiError(fixture.api) == KELM_ERROR_FAILED);
    // Cleared so that the error checked after the get was raised by the get and is not left over
    // from the set.
    SetApiError(fixture.api, KELM_ERROR_NONE);
    CHECK(GetResolution({fixture.api, row, &record, 1}) == -1);
    CHECK(GetApiError(fixture.api) == KELM_ERROR_FAILED);
}

TEST_CASE("A colour-plane record with every plane off is refused before anything is written") {
    const ScopedLibraryTraits traits(InterfaceLibraryTraits());
    const OptionDatabase database;
    FixtureApi fixture(&database);
    // Starts at 1 because a refused record asks for 0. Had anything been written, the last check
    // would find 0.
    SetItemValue(*fixture.api.context, Item::kdmPlaneUseCMYKBlack, 1);
    StatusRow row;
    row.id = KELM_STATUS_COLOR_PLANES;
    row.mainItem = Item::kdmPlaneUseCMYKCyan;
    // The value stays 0, which stands for every plane switched off.
    KELM_STATUS_VALUE record{};
    record.version = 1;
    CHECK(SetColorPlanes({fixture.api, row, &record, nullptr, KELM_SET_APPLY}) == -1);
    CHECK(GetItemValue(*fixture.api.context, Item::kdmPlaneUseCMYKBlack) == 1u);
}

}  // namespace
}  // namespace kelm::test
