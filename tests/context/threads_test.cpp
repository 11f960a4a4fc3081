// Contexts opened and closed from many threads at once, as the spooler does.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>

#include "context_fixture.h"
#include "live_allocations.h"
#include "settings/context/context_open.h"
#include "settings/context/conversion_flag.h"
#include "test_printer.h"

namespace kelm {
namespace {

using test::EmptySlots;
using test::LiveAllocations;
using test::TestPrinter;

constexpr std::size_t kThreads = 8;
constexpr int kRoundsPerThread = 60;
constexpr DWORD kThreadWaitMs = 120'000;

// How far a run of threads got: how many started, and what waiting for them all gave.
struct ThreadRun {
    std::size_t started = 0;
    DWORD waited = WAIT_FAILED;
};

// Starts kThreads threads of `routine`, thread i on argumentOf(i), waits for them all and closes
// them. Starting stops at the first thread that cannot be made.
template <typename ArgumentOf>
ThreadRun RunThreads(LPTHREAD_START_ROUTINE routine, ArgumentOf argumentOf) {
    std::array<HANDLE, kThreads> threads{};
    ThreadRun run;
    for (; run.started < kThreads; ++run.started) {
        threads[run.started] = CreateThread(nullptr, 0, routine, argumentOf(run.started), 0, nullptr);
        if (threads[run.started] == nullptr)
            break;
    }
    run.waited = WaitForMultipleObjects(static_cast<DWORD>(run.started), threads.data(), TRUE, kThreadWaitMs);
    for (std::size_t i = 0; i < run.started; ++i)
        CloseHandle(threads[i]);
    return run;
}

struct Worker {
    HANDLE printer = nullptr;
    std::uint16_t id = 0;
    int failures = 0;
};

// Each round opens a context, checks that no other caller's changes or sheet came with it,
// claims it and writes without committing, and closes it; a context handed to two threads at
// once shows the other's claim.
DWORD WINAPI OpenAndClose(void* argument) {
    Worker& worker = *static_cast<Worker*>(argument);
    for (int round = 0; round < kRoundsPerThread; ++round) {
        auto context = OpenPrinterContext(worker.printer, worker.printer, OpenMode::PropertySheets);
        if (!context || context->currentPage != 0 || test::MarkOf(*context) != 0) {
            ++worker.failures;
            continue;
        }
        context->currentPage = worker.id;
        test::SetMark(*context, worker.id);
        Sleep(round % 3);
        if (context->currentPage != worker.id || test::MarkOf(*context) != worker.id)
            ++worker.failures;
        ClosePrinterContext(std::move(context));
    }
    return 0;
}

TEST_CASE("threads that open and close contexts on two printers share the slots safely and leak nothing") {
    EmptySlots slots;
    TestPrinter first(L"first");
    TestPrinter second(L"second");
    REQUIRE(first.ready());
    REQUIRE(second.ready());
    ClosePrinterContext(OpenPrinterContext(first.handle(), first.handle(), OpenMode::PropertySheets));
    ExpireParkedContexts(true);
    const long before = LiveAllocations();

    std::array<Worker, kThreads> workers{};
    const ThreadRun run = RunThreads(OpenAndClose, [&](std::size_t i) {
        workers[i] = Worker{i % 2 ? second.handle() : first.handle(), static_cast<std::uint16_t>(i + 1)};
        return &workers[i];
    });
    ExpireParkedContexts(true);
    const long after = LiveAllocations();

    REQUIRE(run.started == kThreads);
    REQUIRE(run.waited == WAIT_OBJECT_0);
    for (const Worker& worker : workers) {
        CAPTURE(worker.id);
        CHECK(worker.failures == 0);
    }
    CHECK(after == before);
}

constexpr int kParkingRounds = 3000;

// A context as a complete open with flags 0 leaves it, built without the spooler, so that the
// threads meet in the slots rather than in the spooler.
std::unique_ptr<PrinterContext> ParkableContext() {
    auto context = std::make_unique<PrinterContext>();
    PrepareContextTables(*context, 0, OpenMode::PropertySheets);
    context->work.printerName = L"parked";
    context->work.openComplete = true;
    return context;
}

DWORD WINAPI ParkAndExpire(void* argument) {
    const auto all = *static_cast<bool*>(argument);
    for (int round = 0; round < kParkingRounds; ++round) {
        ClosePrinterContext(ParkableContext());
        ExpireParkedContexts(all && round % 2 == 0);
    }
    return 0;
}

TEST_CASE("parking, displacing and expiring from many threads at once lose and share no context") {
    EmptySlots slots;
    ClosePrinterContext(ParkableContext());
    ExpireParkedContexts(true);
    const long before = LiveAllocations();
    std::array<bool, 2> expireAll{false, true};
    const ThreadRun run = RunThreads(ParkAndExpire, [&](std::size_t i) { return &expireAll[i % 2]; });
    ExpireParkedContexts(true);
    const long after = LiveAllocations();

    REQUIRE(run.started == kThreads);
    REQUIRE(run.waited == WAIT_OBJECT_0);
    CHECK(after == before);
}

DWORD WINAPI ReportConversion(void* answer) {
    *static_cast<bool*>(answer) = ConversionInProgress();
    return 0;
}

TEST_CASE("a conversion on one thread leaves the opens of other threads alone") {
    ConversionInProgressScope conversion;
    bool seen = true;
    HANDLE thread = CreateThread(nullptr, 0, ReportConversion, &seen, 0, nullptr);
    REQUIRE(thread != nullptr);
    REQUIRE(WaitForSingleObject(thread, kThreadWaitMs) == WAIT_OBJECT_0);
    CloseHandle(thread);
    CHECK(ConversionInProgress());
    CHECK_FALSE(seen);
}

}  // namespace
}  // namespace kelm
