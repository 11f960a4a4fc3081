// Which values of a command-table variable the installed options and current settings allow.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kGuard = 0xdeadbeef;

struct ContextFixture {
    PrinterContext context;
    ContextFixture() { PrepareContextTables(context, 0, 0); }

    // The document carries a finisher that staples (its DEVMODE mirror and the option itself).
    void InstallFinisher() {
        SetItemValue(context, Item::kdmOutOption2SupportFIN3NE, kOn);
        SetItemValue(context, Item::kdmOutputOption2TypeFIN3NE, kOn);
    }
};

TEST_CASE_FIXTURE(ContextFixture,
                  "a row is found only for a category it has and while its own condition holds") {
    CHECK(FindCommandEntry(context, Item::kdmSortType, CommandCategory::JobSettings) != nullptr);
    CHECK(FindCommandEntry(context, Item::kdmSortType, CommandCategory::DeviceConfiguration) == nullptr);
    CHECK(FindCommandEntry(context, 0, CommandCategory::JobSettings) == nullptr);
    CHECK(FindCommandEntry(context, Item::dmDeviceName, CommandCategory::JobSettings) == nullptr);

    // The staple row applies only with a finisher in the document's configuration mirror.
    CHECK(FindCommandEntry(context, Item::kdmStapleType, CommandCategory::JobSettings) == nullptr);
    InstallFinisher();
    CHECK(FindCommandEntry(context, Item::kdmStapleType, CommandCategory::JobSettings) ==
          FindCommandEntry(Item::kdmStapleType));
}

TEST_CASE_FIXTURE(ContextFixture,
                  "allowed values are counted without a buffer and copied into one large enough") {
    // Without a finisher the sort variable allows SORT, ROTATEALL and OFF, not SHIFT.
    const std::vector<std::uint32_t> expected{1, 6, 0};
    std::size_t count = 99;
    CHECK(GetAllowedCommandValues(context, Item::kdmSortType, 0, nullptr, &count) == AllowedValues::NoRoom);
    CHECK(count == expected.size());

    std::array<std::uint32_t, 4> values;
    values.fill(kGuard);
    CHECK(GetAllowedCommandValues(context, Item::kdmSortType, 2, values.data(), &count) ==
          AllowedValues::NoRoom);
    CHECK(count == expected.size());
    CHECK(values[0] == kGuard);

    CHECK(GetAllowedCommandValues(context, Item::kdmSortType, 3, values.data(), &count) ==
          AllowedValues::CopiedOrNone);
    CHECK(count == expected.size());
    CHECK(std::equal(expected.begin(), expected.end(), values.begin()));
    CHECK(values[3] == kGuard);

    InstallFinisher();
    CHECK(GetAllowedCommandValues(context, Item::kdmSortType, 0, nullptr, &count) == AllowedValues::NoRoom);
    CHECK(count == 4);
}

TEST_CASE_FIXTURE(ContextFixture,
                  "an item without a job-settings row allows nothing and sets the count to 0") {
    std::size_t count = 99;
    CHECK(GetAllowedCommandValues(context, Item::dmDeviceName, 0, nullptr, &count) ==
          AllowedValues::CopiedOrNone);
    CHECK(count == 0);
    count = 99;
    // The staple row is missing while no finisher is installed.
    CHECK(GetAllowedCommandValues(context, Item::kdmStapleType, 0, nullptr, &count) ==
          AllowedValues::CopiedOrNone);
    CHECK(count == 0);
    CHECK_FALSE(HasAllowedCommandValue(context, Item::kdmStapleType));
}

TEST_CASE_FIXTURE(ContextFixture, "a lone off value counts for neither stapling nor collation") {
    // With the finisher mirrored but no stapling finisher installed, only OFF is allowed.
    SetItemValue(context, Item::kdmOutOption2SupportFIN3NE, kOn);
    std::size_t count = 0;
    CHECK(GetAllowedCommandValues(context, Item::kdmStapleType, 0, nullptr, &count) == AllowedValues::NoRoom);
    CHECK(count == 1);
    CHECK_FALSE(HasAllowedCommandValue(context, Item::kdmStapleType));

    SetItemValue(context, Item::kdmOutputOption2TypeFIN3NE, kOn);
    CHECK(HasAllowedCommandValue(context, Item::kdmStapleType));
    CHECK(CanCollate(context));
}

TEST_CASE_FIXTURE(ContextFixture, "a value is tried on the settings, which are put back") {
    // No row of the table tries its values; this one sets the duplex switch and a one-bit item
    // that cannot hold 2.
    static constexpr ConditionTerm kKeeps[] = {And(Item::kdmFuncSelectDuplex, kOn)};
    static constexpr ConditionTerm kCannotKeep[] = {And(Item::kdmFuncSelectSort, 2)};
    static constexpr CommandValue kValues[] = {{"KEEPS", 1, 0, kKeeps}, {"LOST", 2, 0, kCannotKeep}};
    const CommandEntry entry{.item = Item::kdmSortType,
                             .kind = CommandKind::Enumerated | CommandKind::TryOnCopy,
                             .category = CommandCategory::JobSettings,
                             .values = kValues};
    const std::vector<std::uint8_t> before(GetCurrentDevmode(context).begin(),
                                           GetCurrentDevmode(context).end());

    CHECK(IsCommandValueAvailable(context, &entry, &kValues[0]));
    CHECK_FALSE(IsCommandValueAvailable(context, &entry, &kValues[1]));
    CHECK(std::equal(before.begin(), before.end(), GetCurrentDevmode(context).begin()));
    CHECK_FALSE(IsCommandValueAvailable(context, nullptr, &kValues[0]));
    CHECK_FALSE(IsCommandValueAvailable(context, &entry, nullptr));
}

TEST_CASE_FIXTURE(ContextFixture, "a trial sets every pair but checks only the first twenty") {
    // The twenty-first pair turns the duplex switch off again: it is set, so the switch noted as
    // on is lost and the value is not allowed.
    std::array<ConditionTerm, 21> settings{};
    settings.fill(And(Item::kdmFuncSelectDuplex, kOn));
    settings.back() = And(Item::kdmFuncSelectDuplex, 0);
    const CommandValue value{"OFF", 0, CommandValueFlag::SwitchesOff, settings};
    const CommandEntry entry{.item = Item::kdmSortType,
                             .kind = CommandKind::Enumerated | CommandKind::TryOnCopy,
                             .category = CommandCategory::JobSettings};

    CHECK_FALSE(IsCommandValueAvailable(context, &entry, &value));
}

TEST_CASE("resolution codes are found by code, by resolution and as the next code of one resolution") {
    REQUIRE(FindResolutionRow(17) != nullptr);
    CHECK(FindResolutionRow(17)->xDpi == 600);
    CHECK(FindResolutionRow(0) == nullptr);
    CHECK(FindResolutionRow(7) == nullptr);

    CHECK(FindResolutionCode(600, 600) == 3);
    CHECK(FindResolutionCode(150, 150) == 33);
    CHECK(FindResolutionCode(600, 0) == 0);
    CHECK(FindResolutionCode(600, 300) == 0);
    CHECK(FindResolutionCodeByDpi(300) == 1);
    CHECK(FindResolutionCodeByDpi(999) == 0);

    // 600 dpi: codes 3, 17, 18, 19 and 36 in table order.
    const struct {
        std::uint32_t code;
        std::uint16_t next;
    } steps[] = {{3, 17}, {17, 18}, {18, 19}, {19, 36}, {36, 0}, {0, 0}, {7, 0}};
    for (const auto& step : steps) {
        CAPTURE(step.code);
        CHECK(FindNextResolutionCode(600, step.code) == step.next);
    }
    CHECK(FindNextResolutionCode(1200, 3) == 4);
    CHECK(FindNextResolutionCode(1200, 4) == 37);
}

}  // namespace
}  // namespace kelm
