#include "fault_road.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <set>

#include "gdi_object_count.h"

namespace kelm::test {
namespace {

constexpr wchar_t kPrintersKey[] = L"System\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr wchar_t kPrinterDataKey[] = L"\\PrinterDriverData";
constexpr DWORD kValueNameChars = 512;
// Runs before the sweep that fill what the library keeps for the process, among them what its
// first thrown exception takes for good: none failed, then the first calls failed.
constexpr std::size_t kWarmUpFaults[] = {0, 1, 2, 3};
// A sweep runs three times: what the library keeps (kept contexts, kept reads, which expire by
// time) may differ after a failed run, and by a block from one sweep to the next, up or down as
// the sweep's timing falls on a loaded machine; but a run that leaks grows it at every sweep.
constexpr int kPasses = 3;

StoredState ReadStoredState(const FaultRoad& road) {
    StoredState state;
    for (const std::wstring& folder : road.folders) {
        for (auto& [name, bytes] : ReadFolderState(folder))
            state.files[folder + L"\\" + name] = std::move(bytes);
    }
    if (!road.printer.empty())
        state.printerData = ReadPrinterData(road.printer);
    return state;
}

template <typename Value>
const Value* Find(const std::map<std::wstring, Value>& map, const std::wstring& key) {
    const auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

// Each file is as it was, as the whole run left it, or (an ini file) whole; each printer data
// value is as it was or as the whole run left it.
void CheckStored(const StoredState& now, const StoredState& before, const StoredState& whole) {
    std::set<std::wstring> files;
    std::set<std::wstring> values;
    for (const StoredState* state : {&now, &before, &whole}) {
        for (const auto& entry : state->files)
            files.insert(entry.first);
        for (const auto& entry : state->printerData)
            values.insert(entry.first);
    }
    for (const std::wstring& file : files) {
        const std::wstring fault =
            CutFileFault(file, Find(now.files, file), Find(before.files, file), Find(whole.files, file));
        CHECK_MESSAGE(fault.empty(), Narrow(file), ": ", Narrow(fault));
    }
    for (const std::wstring& value : values) {
        const auto* current = Find(now.printerData, value);
        const auto* old = Find(before.printerData, value);
        const auto* made = Find(whole.printerData, value);
        const auto same = [](const auto* a, const auto* b) {
            return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
        };
        CHECK_MESSAGE((same(current, old) || same(current, made)), Narrow(value));
    }
}

RoadAnswer RunOnce(const FaultRoad& road, FaultSweep& sweep, std::size_t failAt) {
    sweep.Arm(failAt);
    const bool failed = road.call();
    sweep.Disarm();
    return {failed, failed ? std::vector<std::uint8_t>{} : road.answer()};
}

// What the process holds after a pass.
struct Holdings {
    std::size_t blocks;
    std::size_t handles;
    std::size_t gdiObjects;
    bool operator==(const Holdings&) const = default;
};

}  // namespace

std::map<std::wstring, std::vector<std::uint8_t>> ReadPrinterData(const std::wstring& printer) {
    std::map<std::wstring, std::vector<std::uint8_t>> values;
    const std::wstring key = kPrintersKey + printer + kPrinterDataKey;
    HKEY data = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &data) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        std::wstring name(kValueNameChars, L'\0');
        DWORD chars = kValueNameChars;
        DWORD size = 0;
        if (RegEnumValueW(data, index, name.data(), &chars, nullptr, nullptr, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        name.resize(chars);
        std::vector<std::uint8_t> bytes(size);
        if (RegQueryValueExW(data, name.c_str(), nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS)
            values[name] = bytes;
    }
    RegCloseKey(data);
    return values;
}

std::size_t SweepRoad(const FaultRoad& road) {
    INFO("road: ", std::string(road.name));
    FaultSweep sweep(road.module, road.kinds);
    REQUIRE(sweep.patched() > 0);
    const auto reset = [&] {
        if (road.reset)
            road.reset();
    };
    const auto holdings = [&] {
        return Holdings{sweep.liveBlocks(), sweep.liveHandles(), CountGdiObjects()};
    };
    // In the test program the stand-ins that the road calls (a registry of the test's own) keep
    // blocks of their own, which cannot be told from the road's.
    const bool countsBlocks = road.module != GetModuleHandleW(nullptr);

    for (std::size_t failAt : kWarmUpFaults) {
        reset();
        RunOnce(road, sweep, failAt);
    }
    reset();
    sweep.Count();
    const bool failedWhole = road.call();
    const std::size_t calls = sweep.Disarm();
    REQUIRE_FALSE(failedWhole);
    const RoadAnswer expected{false, road.answer()};
    const StoredState whole = ReadStoredState(road);
    const Holdings begun = holdings();

    std::vector<Holdings> afterPass;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::size_t failAt : FaultPoints(calls, road.budget)) {
            reset();
            const StoredState stored = ReadStoredState(road);
            const std::vector<std::uint8_t> prior =
                road.failureKeepsAnswer ? road.answer() : std::vector<std::uint8_t>{};
            const RoadAnswer answer = RunOnce(road, sweep, failAt);
            INFO("call ", failAt, " of ", calls, " failed: ", sweep.failedFunction());
            if (!sweep.failedProfileRead())
                CHECK((answer.failed || answer == expected));
            if (answer.failed && road.failureKeepsAnswer)
                CHECK(road.answer() == prior);
            CheckStored(ReadStoredState(road), stored, whole);
        }
        reset();
        CHECK(RunOnce(road, sweep, 0) == expected);
        afterPass.push_back(holdings());
    }
    // A kept context or read may expire meanwhile; what leaks only grows.
    CHECK(afterPass.front().handles <= begun.handles);
    if (countsBlocks)
        CHECK_FALSE((afterPass[0].blocks < afterPass[1].blocks && afterPass[1].blocks < afterPass[2].blocks));
    CHECK(afterPass.back().handles <= afterPass.front().handles);
    CHECK(afterPass.back().gdiObjects <= afterPass.front().gdiObjects);
    MESSAGE(std::string(road.name), ": ", calls, " calls, ", std::min(calls, road.budget), " failed in turn");
    return calls;
}

}  // namespace kelm::test
