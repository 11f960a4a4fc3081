// The spooler's check of a job's DEVMODE before the job is sent, through the library's export.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <array>
#include <cstring>
#include <string>

#include "kelm/settings_buffer.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr WORD kQueryLevel = 1;
constexpr DWORD kErrorChars = 64;
// A text and a count that a successful check would hardly write itself, so that any write shows.
// Starting from an empty text or 0 would hide a driver that clears them.
constexpr wchar_t kUntouchedError[] = L"untouched";
constexpr DWORD kUntouchedNeeded = 77;

}  // namespace

TEST_CASE("Every job whose DEVMODE can be taken in is accepted, and no error text is written") {
    TestPrinter printer(L"job check");
    REQUIRE(printer.ready());
    auto* query = UiExport<DevQueryPrintExFunction>("DevQueryPrintEx");
    REQUIRE(static_cast<bool>(query));

    GuardedDevmode own(kDevmodeSize);
    std::wstring name = printer.name();
    REQUIRE(DocumentPropertiesW(nullptr, printer.handle(), name.data(), own.get(), nullptr, DM_OUT_BUFFER) ==
            IDOK);
    // Only as large as the public part, so this DEVMODE brings no private part at all.
    GuardedDevmode foreign(kPublicDevmodeSize);
    foreign.get()->dmSpecVersion = DM_SPECVERSION;
    foreign.get()->dmSize = kPublicDevmodeSize;
    foreign.get()->dmFields = DM_PAPERSIZE | DM_DEFAULTSOURCE;
    foreign.get()->dmPaperSize = DMPAPER_A3;
    foreign.get()->dmDefaultSource = DMBIN_MANUAL;

    struct Job {
        const char* what;
        DEVMODEW* devmode;
    };
    // Even a job without a DEVMODE must be accepted; own and foreign ones are shared with the
    // checks after the loop, which look for writes past their ends.
    for (const Job& job : {Job{"no DEVMODE", nullptr}, Job{"this driver's DEVMODE", own.get()},
                           Job{"another driver's DEVMODE", foreign.get()}}) {
        CAPTURE(job.what);
        std::array<wchar_t, kErrorChars> error{};
        std::wcscpy(error.data(), kUntouchedError);
        // The record is filled by position, so the values must stay in the order of its fields. It
        // is built anew per job, so one job's answer cannot pass for the next one's.
        ui::DevQueryPrintInfo info{sizeof(ui::DevQueryPrintInfo),
                                   kQueryLevel,
                                   printer.handle(),
                                   job.devmode,
                                   error.data(),
                                   kErrorChars,
                                   kUntouchedNeeded};
        // Compared with TRUE itself, so another nonzero answer would fail.
        CHECK(query(&info) == TRUE);
        CHECK(std::wstring(error.data()) == kUntouchedError);
        CHECK(info.cchNeeded == kUntouchedNeeded);
    }
    CHECK(own.guardIntact());
    CHECK(foreign.guardIntact());
}

TEST_CASE("A job check without a record fails") {
    auto* query = UiExport<DevQueryPrintExFunction>("DevQueryPrintEx");
    REQUIRE(static_cast<bool>(query));
    // A null record is answered with FALSE instead of being read.
    CHECK(query(nullptr) == FALSE);
}

}  // namespace kelm::test
