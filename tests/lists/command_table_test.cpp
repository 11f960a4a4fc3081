// The PJL command table and its condition chains.
#include <doctest/doctest.h>

#include <map>
#include <string_view>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/commands/command_table.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

const CommandEntry& Entry(std::string_view name) {
    for (const CommandEntry& entry : GetCommandTable()) {
        if (entry.name == name) {
            return entry;
        }
    }
    FAIL("no command entry ", name);
    return GetCommandTable().front();
}

const CommandValue& Value(const CommandEntry& entry, std::string_view keyword) {
    for (const CommandValue& value : entry.values) {
        if (value.keyword == keyword) {
            return value;
        }
    }
    FAIL("no value ", keyword, " in ", entry.name);
    return entry.values.front();
}

struct ContextFixture {
    PrinterContext context;
    ContextFixture() { PrepareContextTables(context, 0, 0); }
};

TEST_CASE("the command table has its 51 rows, each found by its item") {
    const std::span<const CommandEntry> table = GetCommandTable();
    REQUIRE(table.size() == 51);
    CHECK(std::string_view(table.front().name) == "COLLATE");
    CHECK(std::string_view(table.back().name) == "BOOKLET");
    for (const CommandEntry& entry : table) {
        CAPTURE(entry.name);
        CHECK(((entry.kind & CommandKind::Numeric) == 0 || entry.values.empty()));
        CHECK(((entry.kind & CommandKind::Enumerated) == 0 || !entry.values.empty()));
        if (entry.item != 0) {
            CHECK(FindCommandEntry(entry.item) == &entry);
        }
    }
    CHECK(FindCommandEntry(0) == nullptr);
    CHECK(FindCommandEntry(Item::dmDeviceName) == nullptr);
    CHECK(FindCommandEntry(Item::Derived624) == &Entry("PUNCHHOLE"));
}

TEST_CASE("variables with writers of their own carry their selector bits") {
    const struct {
        std::string_view name;
        std::uint32_t kind;
    } cases[] = {
        {"PUNCH", 0x10201},     {"BINDING", 0x10801}, {"FORCEFEED", 0x10100},
        {"PUNCHHOLE", 0x10401}, {"BOOKLET", 0x11001},
    };
    for (const auto& expected : cases) {
        CAPTURE(expected.name);
        CHECK(Entry(expected.name).kind == expected.kind);
    }
    int secondary = 0;
    int punchVariants = 0;
    for (const CommandEntry& entry : GetCommandTable()) {
        for (const CommandValue& value : entry.values) {
            const std::uint32_t writerBits = value.flags & ~CommandValueFlag::SwitchesOff;
            secondary += writerBits == CommandValueFlag::Secondary;
            punchVariants += writerBits == (CommandValueFlag::Secondary | CommandValueFlag::PunchVariant);
            CHECK((writerBits != (CommandValueFlag::Secondary | CommandValueFlag::PunchVariant) ||
                   std::string_view(entry.name) == "PUNCH"));
        }
    }
    CHECK(secondary == 20);
    CHECK(punchVariants == 9);
}

TEST_CASE("trays, media and resolutions share their value tables") {
    const auto sharesValues = [](std::string_view a, std::string_view b) {
        return Entry(a).values.data() == Entry(b).values.data() &&
               Entry(a).values.size() == Entry(b).values.size();
    };
    for (const char* name : {"TRAYPAPER2", "TRAYPAPER7"}) {
        CHECK(sharesValues(name, "TRAYPAPER1"));
    }
    for (const char* name : {"TRAYPAPERORIENT2", "TRAYPAPERORIENT7"}) {
        CHECK(sharesValues(name, "TRAYPAPERORIENT1"));
    }
    for (const char* name : {"TRAYPAPERMEDIA2", "TRAYPAPERMEDIA7", "MEDIATYPE"}) {
        CHECK(sharesValues(name, "TRAYPAPERMEDIA1"));
    }
    CHECK(Entry("TRAYPAPERMEDIA1").values.size() == 25);
    CHECK(Entry("PAPERSCALEW").values.empty());
    CHECK(Entry("PAPERSCALEW").kind == Entry("PAPERSCALEH").kind);
    CHECK_FALSE(sharesValues("TRAYPAPERORIENT1", "APLPAGELAYOUT"));
}

TEST_CASE("the resolution variables offer 600 and 1200 with their balance macros") {
    for (const char* name : {"DSTRESOLUTIONH", "DSTRESOLUTIONW", "SRCRESOLUTIONH", "SRCRESOLUTIONW"}) {
        CAPTURE(name);
        const CommandEntry& entry = Entry(name);
        REQUIRE(entry.values.size() == 2);
        const struct {
            std::uint32_t resolution;
            std::uint32_t macro;
        } expected[] = {{600, 17}, {1200, 18}};
        for (std::size_t i = 0; i < 2; ++i) {
            const CommandValue& value = entry.values[i];
            CHECK(value.itemValue == expected[i].resolution);
            REQUIRE(value.settings.size() == 2);
            CHECK(value.settings[0].item == Item::kdmBalanceMacro);
            CHECK(value.settings[0].value == expected[i].macro);
            CHECK(value.settings[1].item == Item::kdmUseUserMacro);
            CHECK(value.settings[1].value == 0);
        }
    }
    CHECK(Entry("USERCODE").testSettings.size() == 1);
    CHECK(Entry("USERCODE").testSettings[0].item == Item::kdmLogCodeUse);
    CHECK(Entry("USERCODE").width == CommandWidth::UserCode);
}

TEST_CASE("a chain is a conjunction of or-groups; absent terms drop out with their join") {
    constexpr ItemId a = 1, b = 2, c = 3, absent = 9;
    const ConditionTerm aOrBAndC[] = {Or(a), And(b), And(c)};
    const ConditionTerm aOrAbsentB[] = {Or(a), And(absent), And(b)};
    const struct {
        std::span<const ConditionTerm> chain;
        std::uint32_t a, b, c;
        bool holds;
    } cases[] = {
        {{}, 0, 0, 0, true},          {aOrBAndC, 1, 0, 1, true},  {aOrBAndC, 0, 1, 1, true},
        {aOrBAndC, 0, 0, 1, false},   {aOrBAndC, 1, 1, 0, false}, {aOrAbsentB, 0, 1, 0, true},
        {aOrAbsentB, 0, 0, 0, false},
    };
    for (const auto& test : cases) {
        const std::map<ItemId, std::uint32_t> values = {{a, test.a}, {b, test.b}, {c, test.c}};
        const bool holds = ChainHolds(test.chain, [&](ItemId item) -> std::optional<std::uint32_t> {
            const auto found = values.find(item);
            return found == values.end() ? std::nullopt : std::optional(found->second);
        });
        CAPTURE(test.a);
        CAPTURE(test.b);
        CAPTURE(test.c);
        CHECK(holds == test.holds);
    }
}

TEST_CASE("configuration options are read through their DEVMODE mirrors") {
    const struct {
        ItemId option;
        std::optional<ItemId> mirror;
    } cases[] = {
        {Item::kdmSourceOptionTypeDuplex, 244},    {Item::kdmSourceOptionType31, 275},
        {Item::kdmOutputOptionTypeSimple, 276},    {Item::kdmOutputOption2TypeFIN2NA, 320},
        {Item::kdmOutputOption2TypeLCOT, 339},     {Item::kdmOutputOption3TypeFoldingUnit, 412},
        {Item::kdmOutputOption3Type31, 443},       {Item::kdmOutputOption4Type0, 479},
        {Item::kdmOutputOption4Type31, 510},       {Item::kdmMemoryType, std::nullopt},
        {Item::kdm1StepOptionNum, std::nullopt},   {Item::kdmPrnFuncAuthenticationMode, std::nullopt},
        {Item::kdmFuncSelectDuplex, std::nullopt},
    };
    for (const auto& test : cases) {
        CAPTURE(test.option);
        CHECK(FindConfigurationMirror(test.option) == test.mirror);
    }
}

TEST_CASE_FIXTURE(ContextFixture, "STAPLE applies only with a finisher in the document's configuration") {
    const CommandEntry& staple = Entry("STAPLE");
    CHECK((staple.category & CommandCategory::OwnCondition) != 0);
    CHECK_FALSE(EvaluateOptionCondition(context, staple.condition));

    // The printer's own configuration does not count; the DEVMODE's mirror of it does.
    SetItemValue(context, Item::kdmOutputOption2TypeFIN2NA, 1);
    CHECK_FALSE(EvaluateOptionCondition(context, staple.condition));
    SetItemValue(context, Item::kdmOutOption2SupportFIN2NA, 1);
    CHECK(EvaluateOptionCondition(context, staple.condition));
}

TEST_CASE_FIXTURE(ContextFixture, "value conditions read the current configuration") {
    const CommandValue& leftTop = Value(Entry("STAPLE"), "LEFTTOP");
    const CommandValue& booklet = Value(Entry("STAPLE"), "BOOKLET");
    const CommandValue& shift = Value(Entry("COLLATE"), "SHIFT");
    CHECK_FALSE(EvaluateItemCondition(context, shift.condition));
    CHECK(EvaluateItemCondition(context, Value(Entry("COLLATE"), "SORT").condition));

    SetItemValue(context, Item::kdmOutputOption2TypeFIN3NE, 1);
    CHECK(EvaluateItemCondition(context, shift.condition));
    CHECK(EvaluateItemCondition(context, leftTop.condition));
    CHECK_FALSE(EvaluateItemCondition(context, booklet.condition));

    SetItemValue(context, Item::kdmOutputOptionTypeFinBF, 1);
    CHECK_FALSE(EvaluateItemCondition(context, leftTop.condition));
    CHECK(EvaluateItemCondition(context, booklet.condition));
}

}  // namespace
}  // namespace kelm
