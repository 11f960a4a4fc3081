// The command values behind the Exc exports, on a handle of the interface's own objects: the
// punch and booklet remaps, the settings that go with a keyword, the keyword of a recorded value
// and the description's number texts.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "commands/command_line_values.h"
#include "commands/exclusive_context.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// One printer serves the whole file, created on the first call. Tests stay apart because each
// Handle opens its own context on it.
const TestPrinter& SetUpPrinter() {
    static const TestPrinter printer(L"exc values", kSetUpPrinter);
    return printer;
}

const CommandEntry& Row(std::string_view name) {
    for (const CommandEntry& row : GetCommandTable()) {
        if (name == row.name)
            return row;
    }
    // FAIL ends the test case by throwing; the return after it just gives the function a value on
    // every path.
    FAIL("no command " << std::string(name));
    return GetCommandTable().front();
}

// A handle on the test printer, its context reopened from the printer's defaults.
struct Handle {
    // The traits are declared before the exclusive context, so they are in place before the
    // context is opened and are taken back after it is gone.
    Handle() : traits(InterfaceLibraryTraits()) {
        HANDLE opened = nullptr;
        // OpenPrinterW takes a writable string, hence the copy of the name.
        std::wstring name = SetUpPrinter().name();
        REQUIRE(OpenPrinterW(name.data(), &opened, nullptr));
        exclusive.printer = UniquePrinter(opened);
        REQUIRE(ReopenCommandContext(exclusive, false));
    }
    ~Handle() {
        ResetExclusiveContext(exclusive, false);
        CloseExclusiveContext(exclusive);
    }

    AppliedLine Apply(std::string_view name, std::string_view value,
                      CommandMode mode = CommandMode::Setting) {
        // The line is built directly rather than parsed, so there is no text to step over and its
        // length is 0. Only the value is applied; the base and change blocks are not rebuilt.
        const PjlSetLine line{.name = name, .value = value, .length = 0};
        return ApplyCommandLine(exclusive, Row(name), line, mode);
    }
    // Items and slots count from 1 and the arrays from 0, so an item of 0 must not be passed: it
    // would wrap to a huge index.
    std::uint32_t Recorded(std::uint32_t item) const { return exclusive.records.values[item - 1]; }
    // Presence is kept apart from the value, because a recorded 0 is a real value, such as a
    // switch that is off.
    bool Present(std::uint32_t item) const { return exclusive.records.present[item - 1] != 0; }
    PrinterContext& context() { return *exclusive.context; }

    ScopedLibraryTraits traits;
    ExclusiveContext exclusive;
};

}  // namespace

TEST_CASE("A PUNCH side is coded under the recorded hole kind") {
    REQUIRE(SetUpPrinter().ready());
    struct Case {
        const char* holes;
        const char* side;
        std::uint32_t position;
        std::uint32_t kind;
    };
    // In these numbers TOP, RIGHT and LEFT count as 1, 2 and 3, on top of 0 for kinds 1 and 2, 16
    // for kind 3, 32 for kind 4 and 48 for kind 5. EU4 RIGHT is 32 + 2 = 34 and NEU4 LEFT is 48 +
    // 3 = 51. JP2 and US2 both give 2 for RIGHT, so the kind needs a record of its own.
    const Case cases[] = {
        {"EU4", "RIGHT", 34, 4}, {"US3", "RIGHT", 18, 3}, {"JP2", "RIGHT", 2, 1}, {"US2", "RIGHT", 2, 2},
        {"NEU4", "LEFT", 51, 5}, {"EU4", "TOP", 33, 4},   {"US3", "LEFT", 19, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.holes);
        CAPTURE(c.side);
        // A new handle for each case, so that no hole kind recorded by the previous one decides
        // the position.
        Handle handle;
        CHECK(handle.Apply("PUNCH", "TOP") == AppliedLine::Punch);
        CHECK(handle.Apply("PUNCHHOLE", c.holes) == AppliedLine::PunchHole);
        CHECK(handle.Recorded(kPunchHoleSlot) == c.kind);
        handle.Apply("PUNCH", c.side);
        CHECK(handle.Recorded(Item::kdmPunchType) == c.position);
        CHECK(GetItemValue(handle.context(), Item::kdmPunchType) == c.position);
        // Naming a side also switches punching on.
        CHECK(handle.Recorded(Item::kdmFuncSelectPunch) == 1);
        // The position reads back as the keyword of its side.
        CHECK(RecordedValueText(handle.exclusive, Row("PUNCH"), c.position, &handle.exclusive.records) ==
              std::string(c.side));
    }
}

TEST_CASE("The hole kind of a punch position") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    struct Case {
        std::uint32_t recordedKind;
        std::uint32_t position;
        std::uint32_t kind;
    };
    // Positions 17, 35 and 50 lie in the ranges of kinds 3, 4 and 5 and settle the kind whatever
    // is recorded. Position 2 fits kinds 1 and 2: a recorded 1 stays 1, while a recorded 3 gives
    // way to 2. Position 7 fits no range, and the recorded 4 comes back.
    const Case cases[] = {
        {2, 50, 5}, {3, 2, 2}, {1, 2, 1}, {5, 3, 1}, {1, 35, 4}, {1, 17, 3}, {4, 7, 4},
    };
    for (const Case& c : cases) {
        CAPTURE(c.recordedKind);
        CAPTURE(c.position);
        RecordCommandValue(handle.exclusive, kPunchHoleSlot, c.recordedKind);
        CHECK(PunchKindOfPosition(handle.exclusive, c.position) == c.kind);
    }
}

TEST_CASE("A hole kind whose condition fails gives way to the first kind the finisher punches") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    // A finisher that punches three US holes only.
    SetItemValue(handle.context(), Item::kdmOutputOption2TypeFIN2EU, 1);
    // The side comes first here, so the later PUNCHHOLE has to move a position already recorded.
    // JP2 is not available and kind 3 takes its place, which turns LEFT into 16 + 3 = 19.
    handle.Apply("PUNCH", "LEFT");
    handle.Apply("PUNCHHOLE", "JP2");
    CHECK(handle.Recorded(kPunchHoleSlot) == 3);
    CHECK(handle.Recorded(Item::kdmPunchType) == 19);
}

TEST_CASE("A BINDING side is coded under the recorded booklet kind") {
    REQUIRE(SetUpPrinter().ready());
    struct Case {
        const char* booklet;
        const char* side;
        std::uint32_t binding;
    };
    // The sides count 1, 2 and 3 as for punching, here on top of 0 for OFF, 16 for BOOKLETC and 19
    // for BOOKLETF: BOOKLETC RIGHT is 16 + 2 = 18 and BOOKLETF LEFT is 19 + 3 = 22.
    const Case cases[] = {
        {"BOOKLETF", "LEFT", 22},
        {"OFF", "LEFT", 3},
        {"BOOKLETC", "RIGHT", 18},
        {"BOOKLETF", "TOP", 20},
    };
    for (const Case& c : cases) {
        CAPTURE(c.booklet);
        CAPTURE(c.side);
        Handle handle;
        handle.Apply("BOOKLET", c.booklet);
        handle.Apply("BINDING", c.side);
        CHECK(handle.Recorded(Item::kdmDuplexType) == c.binding);
        CHECK(GetItemValue(handle.context(), Item::kdmDuplexType) == c.binding);
        // Refreshing the records must keep the coded binding, not fall back to the plain number of
        // the side.
        RefreshCommandValues(handle.exclusive, true);
        CHECK(handle.Recorded(Item::kdmDuplexType) == c.binding);
        CHECK(RecordedValueText(handle.exclusive, Row("BINDING"), c.binding, &handle.exclusive.records) ==
              std::string(c.side));
    }
    // A later booklet kind moves the binding that was given, keeping its side.
    Handle handle;
    // The reverse order of the cases above: LEFT is recorded as 3 and becomes 16 + 3 = 19 once
    // BOOKLETC arrives.
    handle.Apply("BINDING", "LEFT");
    handle.Apply("BOOKLET", "BOOKLETC");
    CHECK(handle.Recorded(Item::kdmDuplexType) == 19);
    CHECK(handle.Recorded(kBookletSlot) == 1);
}

TEST_CASE("COLLATE keywords switch sorting, and the keyword of a recorded value follows the switch") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    // A start value other than 1 shows that SORT really writes the sort type.
    SetItemValue(handle.context(), Item::kdmSortType, 6);
    handle.Apply("COLLATE", "SORT");
    CHECK(handle.Recorded(Item::kdmFuncSelectSort) == 1);
    CHECK(handle.Recorded(Item::kdmSortType) == 1);
    CHECK(GetItemValue(handle.context(), Item::kdmSortType) == 1);
    CHECK(RecordedValueText(handle.exclusive, Row("COLLATE"), 1, &handle.exclusive.records) == "SORT");

    // OFF clears the switch and leaves the sort type at 1. The same value 1 therefore reads as
    // SORT before and OFF after, and the recorded switch decides which.
    handle.Apply("COLLATE", "OFF");
    CHECK(handle.Recorded(Item::kdmFuncSelectSort) == 0);
    CHECK(GetItemValue(handle.context(), Item::kdmFuncSelectSort) == 0);
    CHECK(handle.Recorded(Item::kdmSortType) == 1);
    CHECK(RecordedValueText(handle.exclusive, Row("COLLATE"), 1, &handle.exclusive.records) == "OFF");

    // Without records only the value counts.
    CHECK(RecordedValueText(handle.exclusive, Row("TRAYPAPER1"), 9, nullptr) == "A4");
    // A value that no keyword has gives no text at all, which differs from an empty text.
    CHECK(RecordedValueText(handle.exclusive, Row("TRAYPAPER1"), 4711, nullptr) == std::nullopt);
}

TEST_CASE(
    "Keywords: the first whose condition holds, else the first of that name; unknown ones set nothing") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    const CommandEntry& outbin = Row("OUTBIN");
    const CommandValue* shift = api::FindValueRecord(handle.context(), outbin, "FINISHERSHIFT");
    REQUIRE(shift != nullptr);
    // No finisher is set yet, so no condition of the FINISHERSHIFT entries holds and the first one
    // answers with 40. With the finisher item on, the entry with 45 is the first whose condition
    // holds.
    CHECK(shift->itemValue == 40);
    SetItemValue(handle.context(), Item::kdmOutputOption2TypeFIN2NA, 1);
    shift = api::FindValueRecord(handle.context(), outbin, "FINISHERSHIFT");
    REQUIRE(shift != nullptr);
    CHECK(shift->itemValue == 45);
    CHECK(api::FindValueRecord(handle.context(), outbin, "NOWHERE") == nullptr);

    // The value is read beforehand because it comes from the printer's defaults; the unknown
    // keyword has to leave it as it was.
    const std::uint32_t duplex = GetItemValue(handle.context(), Item::kdmFuncSelectDuplex);
    handle.Apply("DUPLEX", "SIDEWAYS");
    CHECK_FALSE(handle.Present(Item::kdmFuncSelectDuplex));
    CHECK(GetItemValue(handle.context(), Item::kdmFuncSelectDuplex) == duplex);
}

TEST_CASE("Description numbers: scaled by the option, never scaled to 0") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    // With this item at 600 a margin's text is half its stored number.
    SetItemValue(handle.context(), Item::kdmDstResolutionW, 600);
    const OptionNode* margin = FindCommandOption(handle.context(), Item::kdmMarginOdd, 0);
    const OptionNode* copies = FindCommandOption(handle.context(), Item::dmCopies, 0);
    REQUIRE(margin != nullptr);
    REQUIRE(copies != nullptr);
    struct Case {
        const OptionNode* option;
        std::uint32_t value;
        const char* text;
    };
    // 2400 is written as 1200. Half of 1 would be cut to 0, so it is written as 1, and only a
    // stored 0 reads as 0. The copies are not scaled.
    const Case cases[] = {
        {margin, 2400, "1200"},
        {margin, 1, "1"},
        {margin, 0, "0"},
        {copies, 17, "17"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CHECK(FormatOptionValue(handle.context(), *c.option, CommandValueType::Number, c.value) == c.text);
    }
    CHECK(ParseOptionValue(handle.context(), *margin, CommandValueType::Number, "1200") == 2400);
    CHECK(ParseOptionValue(handle.context(), *copies, CommandValueType::Number, "17") == 17);

    // A number past the option's range is held to it rather than cut to the item's width.
    struct Held {
        const char* command;
        const char* text;
        ItemId item;
        std::uint32_t value;
    };
    // COPIES runs from 1 to 999 and MARGINODD ends at 1200. Cut to 16 bits, 70000 would be 4464;
    // it is held to 999 instead. 99999999999 does not fit 32 bits and ends at the lower bound, not
    // the upper one.
    const Held held[] = {
        {"COPIES", "1000", Item::dmCopies, 999},
        {"COPIES", "70000", Item::dmCopies, 999},
        {"COPIES", "-5", Item::dmCopies, 1},
        {"COPIES", "99999999999", Item::dmCopies, 1},
        {"MARGINODD", "100000", Item::kdmMarginOdd, 1200},
        {"MARGINODD", "-5", Item::kdmMarginOdd, 0},
    };
    for (const Held& c : held) {
        CAPTURE(c.command);
        CAPTURE(c.text);
        handle.Apply(c.command, c.text);
        CHECK(GetItemValue(handle.context(), c.item) == c.value);
        CHECK(handle.Recorded(c.item) == c.value);
    }

    // A number within the range passes unchanged after all the held ones.
    handle.Apply("COPIES", "3");
    CHECK(GetItemValue(handle.context(), Item::dmCopies) == 3);
    CHECK(handle.Recorded(Item::dmCopies) == 3);
    CHECK(RecordedValueText(handle.exclusive, Row("COPIES"), 3, &handle.exclusive.records) == "3");
}

TEST_CASE("The scale factors offer their range only while the scale is chosen by factor") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    using namespace std::string_literals;
    for (const char* command : {"PAPERSCALEH", "PAPERSCALEW"}) {
        CAPTURE(command);
        // Set again for each command, since the pass before leaves the scale type at 1.
        SetItemValue(handle.context(), Item::kdmScaleType, 0);
        const std::string all = ListCommandValues(handle.exclusive, Row(command), false);
        // The list is split into pieces because "\0400" in one literal would be read as the octal
        // escape \040 and a 0. Each text ends in a NUL and one more closes the list; the s suffix
        // keeps them all.
        CHECK(all ==
              "25\0"
              "400\0"
              "100\0\0"s);
        // With the condition applied nothing is left, and the result is an empty string without
        // even the closing NUL.
        CHECK(ListCommandValues(handle.exclusive, Row(command), true).empty());
        SetItemValue(handle.context(), Item::kdmScaleType, 1);
        CHECK(ListCommandValues(handle.exclusive, Row(command), true) == all);
        // Listing the values must not leave the scale type changed.
        CHECK(GetItemValue(handle.context(), Item::kdmScaleType) == 1);
    }
}

TEST_CASE("Device values of the description: the memory as a number, the user code quoted") {
    REQUIRE(SetUpPrinter().ready());
    Handle handle;
    SetItemValue(handle.context(), Item::kdmPrinterMemory, 256);
    CHECK(RecordedValueText(handle.exclusive, Row("MEMORYSIZE"), 256, nullptr) == "256");
    const ItemRow* code = FindItemRow(handle.context(), Item::kdmLogCode);
    REQUIRE(SetRowString(handle.context(), code, L"4711"));
    // The text comes from the string item and not from the 0 passed as the value. An empty code
    // gives no text rather than a pair of quotes.
    CHECK(RecordedValueText(handle.exclusive, Row("USERCODE"), 0, nullptr) == "\"4711\"");
    REQUIRE(SetRowString(handle.context(), code, L""));
    CHECK(RecordedValueText(handle.exclusive, Row("USERCODE"), 0, nullptr) == std::nullopt);
}

}  // namespace kelm::test
