// The blocks of a handle whose description has rules of the test's own: what the rules force is
// reported as a change and written into the base, a request that does not stand is answered with
// the value that does, and a FORCEFEED request is never taken.
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm {
namespace {

constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 0;
// SetBase looks a line's command up in both categories, while Update looks among the job settings
// alone.
constexpr std::uint32_t kBaseCategories = CommandCategory::JobSettings | CommandCategory::OwnCondition;

std::string Line(std::string_view name, std::string_view value) {
    std::string line;
    AppendSetLine(line, name, value);
    return line;
}

// The four lines that every base needs, on tray `tray`.
std::string RequiredLines(std::string_view tray) {
    // The checks compare whole blocks byte for byte, so expected bases are built from this same
    // text, in this order, with further lines appended after it.
    return Line("APLPAGESIZE", "A4") + Line("APLPAGELAYOUT", "PORTRAIT") + Line("PAPER", "SAME") +
           Line("TRAY", tray);
}

// The printer's settings with a finisher that staples and punches, under two rules: 2-sided
// printing feeds from tray 1 only, and stapling switches punching off.
struct RulesFixture {
    // Members are destroyed in reverse order, so the traits outlive what was opened under them,
    // and the rule database outlives the handle whose context points to it.
    test::ScopedLibraryTraits traits{InterfaceLibraryTraits()};
    test::TestPrinter printer{L"command rules", test::kSetUpPrinter};
    test::OptionDbBuilder rules;
    ExclusiveContext exclusive;

    RulesFixture() {
        REQUIRE(printer.ready());
        exclusive.context = OpenPrinterContext(printer.handle(), nullptr, OpenMode::CommandBlock);
        REQUIRE(exclusive.context != nullptr);
        // DUPLEX = ON makes the switch 1, the condition holds and the tray item is overwritten, so
        // TRAY2 with DUPLEX ON ends as TRAY1. No rule works the other way: asking for TRAY2 does
        // not switch 2-sided printing off.
        AddRule(Symbol::KLX_kdmFuncSelectDuplex, Item::kdmFuncSelectDuplex,
                {.target = Item::dmDefaultSource,
                 .targetKind = ActionTarget::Item,
                 .value = Value::IDS_SOURCE_TRAY1});
        AddRule(Symbol::KLX_kdmFuncSelectStaple, Item::kdmFuncSelectStaple,
                {.target = Item::kdmFuncSelectPunch, .targetKind = ActionTarget::Item, .value = kOff});
        // The context holds just a pointer to this database, so it has to stay alive until the
        // destructor has closed the context.
        exclusive.context->options = &rules.database();
        SetItemValue(*exclusive.context, Item::kdmOutOption2SupportFIN3NA, kOn);
        SetItemValue(*exclusive.context, Item::kdmOutputOption2TypeFIN3NA, kOn);
    }
    ~RulesFixture() {
        // The destructor's body runs before the members go, so the context is closed while the
        // database and the printer still exist.
        ClosePrinterContext(std::move(exclusive.context));
        ExpireParkedContexts(true);
    }

    // While the switch is on, the action runs.
    void AddRule(SymbolId symbol, ItemId onSwitch, Action action) {
        // The option's default is off, so a rule stays idle until a line or a test switches its
        // item on.
        rules.AddOption({.symbol = symbol, .item = onSwitch, .type = UiType::Boolean},
                        test::BooleanDefault(kOff));
        const std::int32_t condition = rules.AddCondition(test::ItemEquals(onSwitch, kOn));
        const std::int32_t actions = rules.AddActions({action});
        // A transact ties the index of a condition to the index of an action list, so both have to
        // be added before it.
        rules.AddRule({.option = symbol, .actions = rules.AddTransacts({{condition, actions}})});
    }

    // What ExcSetCommandBase does on the handle: true when the change block has lines.
    bool SetBase(const std::string& text) {
        // Lines are taken until the parser answers End or SyntaxError. A line whose command is not
        // in the table, such as FRUIT, is skipped without ending the loop.
        std::string_view rest = text;
        PjlSetLine line;
        while (ParsePjlSetLine(rest, line) == PjlParse::Line) {
            if (const CommandEntry* row = FindCommand(exclusive, line.name, kBaseCategories)) {
                ApplyCommandLine(exclusive, *row, line, CommandMode::Setting);
            }
            // The length covers the whole line with its CR LF, so the next parse starts on the
            // following line.
            rest.remove_prefix(line.length);
        }
        REQUIRE(CheckRequiredCommands(exclusive));
        // The base goes in as given and the rebuild corrects it: TRAY2 becomes TRAY1 under DUPLEX
        // ON, and the FRUIT line drops out.
        exclusive.base = text;
        return RebuildCommandBlocks(exclusive, nullptr, AppliedLine::Plain);
    }

    // What ExcUpdateCommand does with a line of a command that the base gave.
    bool Update(const std::string& text) {
        // Lines left by SetBase or an earlier update would otherwise mix with those of this one.
        exclusive.change.clear();
        PjlSetLine line;
        REQUIRE(ParsePjlSetLine(text, line) == PjlParse::Line);
        const CommandEntry* row = FindCommand(exclusive, line.name, CommandCategory::JobSettings);
        REQUIRE(row != nullptr);
        REQUIRE(IsCommandPresent(exclusive, *row));
        const AppliedLine applied = ApplyCommandLine(exclusive, *row, line, CommandMode::Updating);
        // The rebuild gets the requested line as well, since a refused request is reported even
        // when the base's text stays the same. SetBase has no single request and passes null.
        return RebuildCommandBlocks(exclusive, &line, applied);
    }

    // The view points into the base, so it has to be copied if it is needed after the next update.
    std::string_view BaseValue(std::string_view name) { return FindLineValue(exclusive.base, name).value; }
};

TEST_CASE_FIXTURE(RulesFixture, "a base whose rules force another tray reports the tray that stands") {
    CHECK(SetBase(RequiredLines("TRAY2") + Line("DUPLEX", "ON") + Line("FRUIT", "APPLE")));
    CHECK(exclusive.change == Line("TRAY", "TRAY1"));
    CHECK(exclusive.base == RequiredLines("TRAY1") + Line("DUPLEX", "ON"));

    SUBCASE("a request that the rules refuse is answered with the value that stands") {
        // The base already says TRAY1, so its text does not change; the line is reported because
        // TRAY2 was asked for and refused.
        CHECK(Update(Line("TRAY", "TRAY2")));
        CHECK(exclusive.change == Line("TRAY", "TRAY1"));
        CHECK(BaseValue("TRAY") == "TRAY1");
    }
    SUBCASE("a request that stands changes nothing else") {
        // This has to come first: once DUPLEX is OFF the tray rule no longer applies, and TRAY2
        // can stand below.
        CHECK_FALSE(Update(Line("DUPLEX", "OFF")));
        CHECK(exclusive.change.empty());
        CHECK(Update(Line("TRAY", "TRAY2")) == false);
        CHECK(BaseValue("TRAY") == "TRAY2");
        CHECK(BaseValue("DUPLEX") == "OFF");
    }
}

TEST_CASE_FIXTURE(RulesFixture, "stapling that switches punching off reports the punch line, not its own") {
    CHECK_FALSE(SetBase(RequiredLines("TRAY1") + Line("STAPLE", "OFF") + Line("PUNCH", "LEFT")));
    REQUIRE(BaseValue("PUNCH") == "LEFT");

    // LEFTTOP switches stapling on and the rule sets the punch switch to 0. The request itself was
    // granted, so PUNCH = OFF is the one line reported.
    CHECK(Update(Line("STAPLE", "LEFTTOP")));
    CHECK(exclusive.change == Line("PUNCH", "OFF"));
    CHECK(BaseValue("STAPLE") == "LEFTTOP");
    CHECK(BaseValue("PUNCH") == "OFF");
}

TEST_CASE_FIXTURE(RulesFixture, "a FORCEFEED request is answered with the base's value and leaves the base") {
    SetBase(RequiredLines("TRAY1") + Line("STAPLE", "LEFTTOP") + Line("FORCEFEED", "ALL"));
    const std::string base = exclusive.base;
    const std::string standing(BaseValue("FORCEFEED"));
    REQUIRE_FALSE(standing.empty());
    // The request has to differ from what stands: ALL gives LEF, and LEF gives SEF.
    const std::string other = standing == "LEF" ? "SEF" : "LEF";

    CHECK(Update(Line("FORCEFEED", other)));
    CHECK(exclusive.change == Line("FORCEFEED", standing));
    CHECK(exclusive.base == base);

    CHECK_FALSE(Update(Line("FORCEFEED", standing)));
    CHECK(exclusive.change.empty());
    CHECK(exclusive.base == base);
}

TEST_CASE_FIXTURE(RulesFixture,
                  "a candidate value passes only when it changes no other command of the base") {
    SetBase(RequiredLines("TRAY2") + Line("DUPLEX", "OFF") + Line("STAPLE", "OFF") + Line("PUNCH", "LEFT"));
    const std::string base = exclusive.base;
    const CommandRecords records = exclusive.records;
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(*exclusive.context);
    // GetCurrentDevmode returns a view, so the bytes are copied to have something to compare with
    // after each candidate.
    const std::vector<std::uint8_t> settings(devmode.begin(), devmode.end());
    struct Case {
        const char* command;
        const char* keyword;
        bool passes;
    };
    // DUPLEX ON fails because it would force TRAY2 to TRAY1, and STAPLE LEFTTOP because it would
    // turn PUNCH LEFT into OFF. PUNCH OFF passes, as a change to the candidate's own command does
    // not count.
    const Case cases[] = {
        {"TRAY", "TRAY3", true},      {"TRAY", "TRAY1", true}, {"DUPLEX", "ON", false},
        {"STAPLE", "LEFTTOP", false}, {"STAPLE", "OFF", true}, {"PUNCH", "RIGHT", true},
        {"PUNCH", "OFF", true},       {"DUPLEX", "OFF", true},
    };
    for (const Case& test : cases) {
        CAPTURE(test.command);
        CAPTURE(test.keyword);
        const CommandEntry* row = FindCommand(exclusive, test.command, CommandCategory::JobSettings);
        REQUIRE(row != nullptr);
        const CommandValue* value = api::FindValueRecord(*exclusive.context, *row, test.keyword);
        REQUIRE(value != nullptr);
        CHECK(TestCommandValue(exclusive, *row, *value) == test.passes);
        // Testing a candidate must leave no trace in the base, the records or the DEVMODE. The
        // cases share one handle, so a leftover DUPLEX ON would also spoil those after it.
        CHECK(exclusive.base == base);
        CHECK(exclusive.records.values == records.values);
        CHECK(exclusive.records.present == records.present);
        CHECK(std::ranges::equal(GetCurrentDevmode(*exclusive.context), settings));
    }
}

}  // namespace
}  // namespace kelm
