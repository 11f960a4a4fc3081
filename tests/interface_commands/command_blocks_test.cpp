// The command-block engine on a handle of the test's own: the full block of what the lines gave, the change
// lines against a base, the rewritten base and the watermark list.
#include <doctest/doctest.h>

#include <string>
#include <string_view>

#include "commands/command_blocks.h"
#include "interface_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm {
namespace {

using namespace std::string_literals;

// A handle whose context is open on a printer of the test's own, with nothing recorded.
struct HandleFixture {
    test::ScopedLibraryTraits traits{InterfaceLibraryTraits()};
    test::TestPrinter printer{L"command blocks", test::kSetUpPrinter};
    ExclusiveContext exclusive;

    HandleFixture() {
        REQUIRE(printer.ready());
        exclusive.context = OpenPrinterContext(printer.handle(), nullptr, OpenMode::CommandBlock);
        REQUIRE(exclusive.context != nullptr);
    }
    ~HandleFixture() {
        ClosePrinterContext(std::move(exclusive.context));
        ExpireParkedContexts(true);
    }

    void Record(ItemId item, std::uint32_t value) {
        exclusive.records.present[item - 1] = 1;
        exclusive.records.values[item - 1] = value;
    }
    PrinterContext& context() { return *exclusive.context; }
};

// A line as the engine writes it.
std::string Line(std::string_view name, std::string_view value) {
    std::string line;
    AppendSetLine(line, name, value);
    return line;
}

PjlSetLine Parsed(const std::string& text) {
    PjlSetLine line;
    REQUIRE(ParsePjlSetLine(text, line) == PjlParse::Line);
    return line;
}

TEST_CASE(
    "the change lines report what the driver changed, and the request "
    "only when it did not stand") {
    const std::string base = Line("TRAY", "TRAY1") + Line("DUPLEX", "OFF") + Line("STAPLE", "OFF");
    struct Case {
        const char* what;
        std::string full;
        std::string applied;  // empty: no line
        std::string change;
    };
    const Case cases[] = {
        {"nothing changed", base, "", ""},
        {"a side change", Line("TRAY", "TRAY1") + Line("DUPLEX", "ON") + Line("STAPLE", "OFF"), "",
         Line("DUPLEX", "ON")},
        {"a command the base lacks is never reported", base + Line("PUNCH", "LEFT"), "", ""},
        {"the request that stood", Line("TRAY", "TRAY2") + Line("DUPLEX", "OFF") + Line("STAPLE", "OFF"),
         Line("TRAY", "TRAY2"), ""},
        {"the request that did not stand", base, Line("TRAY", "TRAY3"), Line("TRAY", "TRAY1")},
        {"another value than asked for",
         Line("TRAY", "TRAY2") + Line("DUPLEX", "OFF") + Line("STAPLE", "OFF"), Line("TRAY", "TRAY3"),
         Line("TRAY", "TRAY2")},
        {"the request and a side change",
         Line("TRAY", "TRAY1") + Line("DUPLEX", "ON") + Line("STAPLE", "LEFT2"), Line("STAPLE", "LEFT2"),
         Line("DUPLEX", "ON")},
        {"the walk stops at a bad line",
         Line("TRAY", "TRAY2") + "@PJL SET DUPLEX=ON\r\n" + Line("STAPLE", "LEFT2"), "",
         Line("TRAY", "TRAY2")},
    };
    for (const Case& test : cases) {
        CAPTURE(test.what);
        PjlSetLine line;
        const bool hasLine = !test.applied.empty();
        if (hasLine) {
            line = Parsed(test.applied);
        }
        CHECK(DiffCommandBlocks(base, test.full, hasLine ? &line : nullptr) == test.change);
    }
}

TEST_CASE(
    "the rewritten base keeps its order, takes the driver's values and "
    "drops what nobody writes") {
    const ExclusiveContext noContext;
    const std::string base = Line("DUPLEX", "OFF") + Line("FRUIT", "APPLE") + Line("TRAY", "TRAY1") +
                             Line("COPIES", "2") + Line("PUNCH", "LEFT");
    const std::string full = Line("TRAY", "TRAY3") + Line("DUPLEX", "ON") + Line("PUNCH", "OFF");
    struct Case {
        const char* what;
        std::string applied;
        std::string rebuilt;
    };
    const Case cases[] = {
        {"no line: only what the block writes stays", "",
         Line("DUPLEX", "ON") + Line("TRAY", "TRAY3") + Line("PUNCH", "OFF")},
        {"a line: known commands the block lacks stay with their value", Line("DUPLEX", "ON"),
         Line("DUPLEX", "ON") + Line("TRAY", "TRAY3") + Line("COPIES", "2") + Line("PUNCH", "OFF")},
        {"the applied value of such a command", Line("COPIES", "5"),
         Line("DUPLEX", "ON") + Line("TRAY", "TRAY3") + Line("COPIES", "5") + Line("PUNCH", "OFF")},
    };
    for (const Case& test : cases) {
        CAPTURE(test.what);
        PjlSetLine line;
        const bool hasLine = !test.applied.empty();
        if (hasLine) {
            line = Parsed(test.applied);
        }
        CHECK(RebuildBaseBlock(noContext, base, full, hasLine ? &line : nullptr) == test.rebuilt);
    }
}

TEST_CASE("the presence of a command and of the four items that every base needs") {
    ExclusiveContext exclusive;
    const CommandEntry* forceFeed = FindCommand(exclusive, "FORCEFEED", CommandCategory::JobSettings);
    const CommandEntry* userCode = FindCommandEntry(Item::kdmLogCode);
    const CommandEntry* duplex = FindCommandByItem(Item::kdmFuncSelectDuplex, CommandCategory::JobSettings);
    REQUIRE(forceFeed != nullptr);
    REQUIRE(userCode != nullptr);
    REQUIRE(duplex != nullptr);
    CHECK(FindCommandByItem(Item::kdmLogCode, CommandCategory::JobSettings) == nullptr);
    CHECK(FindCommand(exclusive, "USERCODE", CommandCategory::JobSettings) == nullptr);
    CHECK(FindCommand(exclusive, "duplex", CommandCategory::JobSettings) == nullptr);
    CHECK(FindCommand(exclusive, "DUPLEX", CommandCategory::JobSettings) == duplex);

    CHECK(IsCommandPresent(exclusive, *forceFeed));
    CHECK_FALSE(IsCommandPresent(exclusive, *duplex));
    CHECK_FALSE(IsCommandPresent(exclusive, *userCode));
    CHECK_FALSE(CheckRequiredCommands(exclusive));
    for (const ItemId item : {Item::dmPaperSize, Item::dmOrientation, Item::kdmOutPaperSize}) {
        exclusive.records.present[item - 1] = 1;
    }
    CHECK_FALSE(CheckRequiredCommands(exclusive));
    exclusive.records.present[Item::dmDefaultSource - 1] = 1;
    CHECK(CheckRequiredCommands(exclusive));
    exclusive.records.present[Item::kdmFuncSelectDuplex - 1] = 1;
    CHECK(IsCommandPresent(exclusive, *duplex));
}

TEST_CASE_FIXTURE(HandleFixture, "the full block has a line of each recorded command in item order") {
    Record(Item::kdmFuncSelectDuplex, 1);
    Record(Item::dmDefaultSource, 3);
    Record(Item::dmOrientation, 2);
    Record(Item::kdmFuncSelectSort, 1);
    Record(Item::kdmSortType, 1);
    Record(Item::dmCopies, 3);
    Record(Item::kdmWmKind, 1);  // an item without a command
    CHECK(BuildCommandBlock(exclusive) == Line("APLPAGELAYOUT", "LANDSCAPE") + Line("COPIES", "3") +
                                              Line("TRAY", "TRAY2") + Line("DUPLEX", "ON") +
                                              Line("COLLATE", "SORT"));
}

TEST_CASE_FIXTURE(HandleFixture, "the sort switch and the sort type give one COLLATE line") {
    struct Case {
        bool switchGiven;
        std::uint32_t switchValue;
        bool typeGiven;
        std::uint32_t typeValue;
        std::string block;
    };
    const Case cases[] = {
        {true, 1, true, 1, Line("COLLATE", "SORT")},  {true, 0, true, 1, Line("COLLATE", "OFF")},
        {true, 1, true, 4, Line("COLLATE", "SHIFT")}, {false, 0, true, 6, Line("COLLATE", "ROTATEALL")},
        {true, 0, false, 0, Line("COLLATE", "OFF")},
    };
    for (const Case& test : cases) {
        CAPTURE(test.switchValue);
        CAPTURE(test.typeValue);
        exclusive.records = {};
        if (test.switchGiven) {
            Record(Item::kdmFuncSelectSort, test.switchValue);
        }
        if (test.typeGiven) {
            Record(Item::kdmSortType, test.typeValue);
        }
        CHECK(BuildCommandBlock(exclusive) == test.block);
    }
}

// The lines of each watermark end with a NUL.
std::string WatermarkOf(PrinterContext& context, std::uint32_t kind) {
    std::string list;
    BuildWatermarkList(list, context, kind);
    if (!list.empty()) {
        CHECK(list.back() == '\0');
        list.pop_back();
    }
    return list;
}

TEST_CASE_FIXTURE(HandleFixture, "a watermark lists its page range only while the range is on") {
    REQUIRE(SetRowString(context(), FindItemRow(context(), Item::wdmWmChar), L"SECRET"));
    SetItemValue(context(), Item::wdmWmStartPage, 2);
    SetItemValue(context(), Item::wdmWmEndPage, 5);
    SetItemValue(context(), Item::wdmWmFontPoint, 48);

    SetItemValue(context(), Item::wdmWmPage, 0);
    std::string text = WatermarkOf(context(), 0);
    CHECK(FindLineValue(text, "WMKCHAR").value == "\"SECRET\"");
    CHECK(FindLineValue(text, "WMKPAGERANGE").value == "OFF");
    CHECK_FALSE(FindLineValue(text, "WMKSTARTPAGE").found);
    CHECK_FALSE(FindLineValue(text, "WMKENDPAGE").found);
    CHECK(FindLineValue(text, "WMKORDER").value == "PAPER");
    CHECK(FindLineValue(text, "WMKFONTSIZE").value == "48");
    CHECK_FALSE(FindLineValue(text, "WMKIMAGE").found);
    CHECK_FALSE(FindLineValue(text, "WMKSCALE").found);
    CHECK(FindLineValue(text, "WMKORDER").offset > FindLineValue(text, "WMKPAGERANGE").offset);

    SetItemValue(context(), Item::wdmWmPage, 1);
    text = WatermarkOf(context(), 0);
    CHECK(FindLineValue(text, "WMKPAGERANGE").value == "ON");
    CHECK(FindLineValue(text, "WMKSTARTPAGE").value == "2");
    CHECK(FindLineValue(text, "WMKENDPAGE").value == "5");

    const std::string image = WatermarkOf(context(), 1);
    CHECK_FALSE(FindLineValue(image, "WMKCHAR").found);
    CHECK_FALSE(FindLineValue(image, "WMKFONTSIZE").found);
    CHECK(FindLineValue(image, "WMKSCALE").found);
    CHECK(FindLineValue(image, "WMKORDER").value == "PAPER");
}

}  // namespace
}  // namespace kelm
