// The blocks through the shipped library, on a printer set up as the spooler sets one up (it has
// no duplex unit, so the description's rules switch 2-sided printing off).
#include <windows.h>

#include <doctest/doctest.h>

#include <string>
#include <string_view>

#include "commands/pjl_line.h"
#include "interface_library.h"
#include "test_printer.h"

namespace kelm {
namespace {

std::string Line(std::string_view name, std::string_view value) {
    std::string line;
    AppendSetLine(line, name, value);
    return line;
}

std::string AnsiName(const test::TestPrinter& printer) {
    char name[MAX_PATH]{};
    REQUIRE(WideCharToMultiByte(CP_ACP, 0, printer.name().c_str(), -1, name, MAX_PATH, nullptr, nullptr) > 0);
    return name;
}

using BlockGetter = LONG(WINAPI*)(HKELMEXC, LONG, LPSTR, LONG*);

// A block as a getter hands it out, checked against the size that it reports; without its NUL.
std::string Block(BlockGetter get, HKELMEXC handle) {
    LONG needed = -1;
    const LONG sized = get(handle, 0, nullptr, &needed);
    CHECK(sized == (needed == 0 ? KELM_EXC_DONE : KELM_EXC_MORE_DATA));
    if (needed <= 0) {
        return {};
    }
    std::string block(static_cast<std::size_t>(needed), '?');
    LONG again = -1;
    REQUIRE(get(handle, needed, block.data(), &again) == KELM_EXC_DONE);
    CHECK(again == needed);
    CHECK(block.back() == '\0');
    block.pop_back();
    return block;
}

const std::string kRequired = Line("APLPAGESIZE", "A4") + Line("APLPAGELAYOUT", "PORTRAIT") +
                              Line("PAPER", "SAME") + Line("TRAY", "TRAY1");

TEST_CASE("a base set through the library reports what the rules changed and keeps what stands") {
    const test::TestPrinter printer(L"command exports", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = AnsiName(printer);
    const test::ScopedExclusive exclusive(name.c_str());
    REQUIRE(exclusive);
    const test::InterfaceExports& exports = test::Interface();

    const std::string base = kRequired + Line("DUPLEX", "ON") + Line("COPIES", "2") + Line("FRUIT", "APPLE");
    LONG needed = -1;
    CHECK(exports.setCommandBase(exclusive.get(), base.c_str(), &needed) == KELM_EXC_CHANGED);
    CHECK(needed == static_cast<LONG>(Line("DUPLEX", "OFF").size() + 1));
    CHECK(Block(exports.getCommandChange, exclusive.get()) == Line("DUPLEX", "OFF"));
    CHECK(Block(exports.getCommandChange, exclusive.get()).empty());
    CHECK(Block(exports.getCommandBase, exclusive.get()) ==
          kRequired + Line("DUPLEX", "OFF") + Line("COPIES", "2"));

    const std::string copies = Line("COPIES", "3");
    CHECK(exports.updateCommand(exclusive.get(), copies.c_str(), &needed) == KELM_EXC_DONE);
    CHECK(needed == 0);
    const std::string duplex = Line("DUPLEX", "ON");
    CHECK(exports.updateCommand(exclusive.get(), duplex.c_str(), &needed) == KELM_EXC_CHANGED);
    CHECK(Block(exports.getCommandChange, exclusive.get()) == Line("DUPLEX", "OFF"));
    CHECK(Block(exports.getCommandBase, exclusive.get()) ==
          kRequired + Line("DUPLEX", "OFF") + Line("COPIES", "3"));

    // Only the value that the rules keep passes the candidate test.
    char values[64]{};
    CHECK(exports.getCommandValue(exclusive.get(), "DUPLEX", 1, sizeof values, values, &needed) ==
          KELM_EXC_DONE);
    CHECK(std::string(values, static_cast<std::size_t>(needed)) == std::string("OFF\0\0", 5));
}

}  // namespace
}  // namespace kelm
