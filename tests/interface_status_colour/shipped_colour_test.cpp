// The shipped model is monochrome: its description has no option for the colour items, so their
// statuses are refused and read as failures. Only the colour-matching mode, where the user's colour
// profiles are chosen, can be read.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "interface_library.h"
#include "platform/text.h"
#include "test_printer.h"

namespace kelm {
namespace {

using test::Interface;

TEST_CASE("the colour statuses are refused on the shipped monochrome model") {
    test::TestPrinter printer(L"mono", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(WideToAnsi(printer.name()).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    for (DWORD id : {KELM_STATUS_COLOR_MODE, KELM_STATUS_SATURATION, KELM_STATUS_COLOR_BALANCE,
                     KELM_STATUS_COLOR_REVISION, KELM_STATUS_COLOR_MATCHING, KELM_STATUS_ICM_TYPE,
                     KELM_STATUS_ICM_INTENT, KELM_STATUS_PRINTER_SIDE, KELM_STATUS_COLOR_MATCHING_MODE}) {
        CAPTURE(id);
        // Large enough for every colour record; all are 32 bytes.
        KELM_COLOR_BALANCE_STATUS record{};
        record.version = 1;
        CHECK(Interface().setStatus(context.get(), id, &record, nullptr, KELM_SET_APPLY) == KELM_FAILED);
        CHECK(Interface().getLastError(context.get()) != KELM_ERROR_NONE);
    }
    for (DWORD id : {KELM_STATUS_COLOR_MATCHING, KELM_STATUS_ICM_TYPE, KELM_STATUS_ICM_INTENT,
                     KELM_STATUS_PRINTER_SIDE}) {
        CAPTURE(id);
        KELM_STATUS_VALUE record{};
        CHECK(Interface().getStatus(context.get(), id, &record, 0) == KELM_FAILED);
        CHECK(Interface().getStatus(context.get(), id, nullptr, 0) == KELM_FAILED);
    }
}

}  // namespace
}  // namespace kelm
