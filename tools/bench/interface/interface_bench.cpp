// The bounds of the interface library (TK2EE140.dll), through the library of this build's package
// as other programs load it, on a printer of its own with the duplex unit and the finisher
// installed.
//
//   kelm_interface_bench
//
// Prints a line for each measure and exits with 1 when a bound is missed or a measure cannot be
// made. The bounds:
//   - a status set on an enabled driver context (2-sided printing, and stapling, which the
//     description's rules follow) takes no longer than one merge of the printer's stored DEVMODE
//     into a newly opened context;
//   - the aggregate capability record, asked and freed, opens the printer once;
//   - the value lists of ExcGetCommandValue on an exclusive handle with a base, for a keyword and
//     a numeric command, with and without onlyAllowed, make no call of the spooler, the registry,
//     GDI, or kernel32's files and ini files (import_call_counter.h).
#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import_call_counter.h"
#include "interface_library.h"
#include "kelmapi.h"
#include "spooler/merge_reference.h"
#include "test_printer.h"

namespace kelm::bench {
namespace {

using test::Interface;

constexpr Bound kNoLongerThanMerge{1.0, true, "<= 1"};
constexpr DWORD kOn = 1;
constexpr DWORD kOff = 0;
constexpr LONG kSetDone = 0;
constexpr std::uint64_t kOneOpen = 1;
// Room for any command's value list.
constexpr std::size_t kValueListBytes = 1024;
// 2-sided with the binding on the right and margins of 5 and 6 mm; stapling at the top left.
constexpr DWORD kRightBinding = 2;
constexpr DWORD kOddMargin = 50;
constexpr DWORD kEvenMargin = 60;
constexpr DWORD kOneStapleTopLeft = 50;

// The printer-data values that install the duplex unit and the finisher.
constexpr const wchar_t* kInstalledUnits[] = {L"Duplex", L"FinMFNA23"};

std::string AnsiName(const std::wstring& name) {
    char ansi[MAX_PATH]{};
    if (WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr) <= 0)
        return {};
    return ansi;
}

bool InstallUnits(HANDLE printer) {
    for (const wchar_t* unit : kInstalledUnits) {
        DWORD installed = kOn;
        if (SetPrinterDataW(printer, const_cast<wchar_t*>(unit), REG_BINARY,
                            reinterpret_cast<BYTE*>(&installed), sizeof installed) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

std::string SetLine(std::string_view name, std::string_view value) {
    return "@PJL SET " + std::string(name) + " = " + std::string(value) + " \r\n";
}

// The system calls that the library makes: every import of the spooler, the registry and GDI,
// and those of kernel32 that reach files, ini files or the registry.
std::vector<ImportFilter> SystemCallFilters() {
    const auto every = [](std::string_view) { return true; };
    return {{"winspool.drv", every},
            {"advapi32.dll", every},
            {"gdi32.dll", every},
            {"kernel32.dll", IsFileOrRegistryFunction}};
}

// A status identifier and the two records that a run sets in turn, so that every set changes the
// settings.
struct StatusSet {
    const char* name;
    DWORD id;
    KELM_STATUS_VALUE on;
    KELM_STATUS_VALUE off;
};

KELM_STATUS_VALUE Record(DWORD value, DWORD value2, DWORD value3, DWORD enabled) {
    KELM_STATUS_VALUE record{};
    record.version = 1;
    record.value = value;
    record.value2 = value2;
    record.value3 = value3;
    record.enabled = enabled;
    return record;
}

void MeasureStatusSets(HANDLE printer, const std::string& name, Report& report) {
    const Bytes incoming = StoredDevmode(printer);
    const test::ScopedDriverContext driver(name.c_str(), KELM_LEVEL_NEWEST);
    if (incoming.empty() || !driver || !MergeOnNewContext(printer, incoming)) {
        report.Fail("no DEVMODE, no merge or no driver context for the printer");
        return;
    }
    const StatusSet sets[] = {
        {"duplex", KELM_STATUS_DUPLEX, Record(kRightBinding, kOddMargin, kEvenMargin, kOn),
         Record(kRightBinding, kOff, kOff, kOff)},
        {"staple", KELM_STATUS_STAPLE, Record(kOneStapleTopLeft, kOff, kOff, kOn),
         Record(kOneStapleTopLeft, kOff, kOff, kOff)},
    };
    for (const StatusSet& set : sets) {
        bool switchOn = true;
        bool refused = false;
        const auto setOnce = [&] {
            KELM_STATUS_VALUE record = switchOn ? set.on : set.off;
            switchOn = !switchOn;
            const LONG result = Interface().setStatus(driver.get(), set.id, &record, nullptr, KELM_SET_APPLY);
            refused = refused || result != kSetDone;
            return result;
        };
        const MedianSeconds seconds =
            TimeSideBySide(setOnce, [&] { return MergeOnNewContext(printer, incoming); });
        if (refused) {
            report.Fail(Report::Format("the %s status set, last error %d", set.name,
                                       static_cast<int>(Interface().getLastError(driver.get()))));
            continue;
        }
        AddLine(report, Report::Format("%s status set", set.name), seconds, "merge on a new context",
                &kNoLongerThanMerge);
        // Shown beside the time: the system calls of one set, most of which the merge makes too.
        const ImportCallCounter calls(test::InterfaceLibrary(), SystemCallFilters());
        setOnce();
        std::printf("bench: a %s status set calls %s\n", set.name, calls.CalledFunctions().c_str());
    }
}

void MeasureAggregateOpens(const std::string& name, Report& report) {
    const test::ScopedDriverContext driver(name.c_str(), KELM_LEVEL_NEWEST);
    const ImportCallCounter opens(
        test::InterfaceLibrary(),
        {{"winspool.drv", [](std::string_view function) { return function.starts_with("OpenPrinter"); }}});
    if (!driver || !opens.active()) {
        report.Fail("no driver context, or the library's OpenPrinter imports cannot be watched");
        return;
    }
    const INT_PTR record = Interface().getCaps(driver.get(), KELM_CAPS_ALL, nullptr);
    const INT_PTR freed =
        Interface().getCaps(driver.get(), KELM_CAPS_FREE_ALL, reinterpret_cast<void*>(record));
    if (record == 0 || record == KELM_FAILED || freed != 1) {
        report.Fail("the aggregate capability record");
        return;
    }
    const std::uint64_t calls = opens.Calls();
    report.Add({"aggregate record: printer opens", std::to_string(calls), "-", std::nullopt, "== 1",
                calls == kOneOpen});
}

void MeasureCommandValues(const std::string& name, Report& report) {
    const test::ScopedExclusive exclusive(name.c_str());
    const std::string base = SetLine("APLPAGESIZE", "A4") + SetLine("APLPAGELAYOUT", "PORTRAIT") +
                             SetLine("PAPER", "SAME") + SetLine("TRAY", "TRAY1") + SetLine("DUPLEX", "ON") +
                             SetLine("COPIES", "2");
    LONG needed = 0;
    const LONG setResult =
        exclusive ? Interface().setCommandBase(exclusive.get(), base.c_str(), &needed) : KELM_EXC_FAILED;
    if (setResult != KELM_EXC_DONE && setResult != KELM_EXC_CHANGED) {
        report.Fail("an exclusive handle with a command base");
        return;
    }
    ImportCallCounter calls(test::InterfaceLibrary(), SystemCallFilters());
    if (!calls.active()) {
        report.Fail("the library's system imports cannot be watched");
        return;
    }
    for (const char* command : {"DUPLEX", "COPIES"}) {
        for (const LONG onlyAllowed : {0, 1}) {
            calls.Reset();
            std::string values(kValueListBytes, '\0');
            const LONG result =
                Interface().getCommandValue(exclusive.get(), command, onlyAllowed,
                                            static_cast<LONG>(values.size()), values.data(), &needed);
            const std::uint64_t made = calls.Calls();
            if (result != KELM_EXC_DONE || needed <= 0) {
                report.Fail(Report::Format("the values of %s, onlyAllowed %d", command,
                                           static_cast<int>(onlyAllowed)));
                continue;
            }
            if (made != 0)
                std::printf("bench: ExcGetCommandValue %s called %s\n", command,
                            calls.CalledFunctions().c_str());
            report.Add({Report::Format("%s values, onlyAllowed %d: system calls", command,
                                       static_cast<int>(onlyAllowed)),
                        std::to_string(made), Report::Format("%zu functions watched", calls.watched()),
                        std::nullopt, "0", made == 0});
        }
    }
}

void Measure(const test::TestPrinter& printer, Report& report) {
    const std::string name = AnsiName(printer.name());
    if (name.empty() || !InstallUnits(printer.handle()) || test::InterfaceLibrary() == nullptr) {
        report.Fail("no ANSI printer name, no installed units or no interface library");
        return;
    }
    MeasureStatusSets(printer.handle(), name, report);
    MeasureAggregateOpens(name, report);
    MeasureCommandValues(name, report);
}

}  // namespace
}  // namespace kelm::bench

int main() {
    using namespace kelm;
    bench::Report report;
    const test::TestPrinter printer(L"interface bench", test::kSetUpPrinter);
    if (!printer.ready())
        report.Fail("no printer on the test driver");
    else
        bench::Measure(printer, report);
    report.Print();
    return report.AllMet() ? 0 : 1;
}
