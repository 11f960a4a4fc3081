// The action capabilities in a terminal-server session: the library sees Windows XP on a terminal
// server from before its first question.
#include <doctest/doctest.h>
#include <windows.h>

#include "caps_fixture.h"
#include "import_patch.h"
#include "terminal_server_xp.h"

namespace kelm::test {
namespace {

struct InterfaceOnTerminalServerXp {
    ImportPatch windowsXp{InterfaceLibrary(), "kernel32.dll", "GetVersionExW", &ReportWindowsXpVersion};
    ImportPatch terminalSuite{InterfaceLibrary(), "kernel32.dll", "VerifyVersionInfoW", &ReportTerminalSuite};

    bool active() const { return windowsXp.active() && terminalSuite.active(); }
};
const InterfaceOnTerminalServerXp terminalServer;

TEST_CASE("A terminal-server session offers none of the action capabilities, the hard disk's either") {
    REQUIRE(terminalServer.active());
    REQUIRE(CapsPrinter().ready());
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    for (DWORD id = KELM_CAP_ACTION_MERGE; id <= KELM_CAP_ACTION_OVERLAY; ++id) {
        CAPTURE(id);
        CHECK(Caps(context.get(), id) == 0);
    }
    CHECK(Caps(context.get(), KELM_CAP_SETTINGS_FILE) == 1);
}

}  // namespace
}  // namespace kelm::test
