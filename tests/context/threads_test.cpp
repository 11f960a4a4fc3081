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
        SetItemValue(*context, Item::dmCopies, worker.id);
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
    std::array<HANDLE, kThreads> threads{};
    std::size_t started = 0;
    for (; started < kThreads; ++started) {
        const std::size_t i = started;
        workers[i] = Worker{i % 2 ? second.handle() : first.handle(), static_cast<std::uint16_t>(i + 1)};
        threads[i] = CreateThread(nullptr, 0, OpenAndClose, &workers[i], 0, nullptr);
        if (threads[i] == nullptr)
            break;
    }
    const DWORD waited =
        WaitForMultipleObjects(static_cast<DWORD>(started), threads.data(), TRUE, kThreadWaitMs);
    for (std::size_t i = 0; i < started; ++i)
        CloseHandle(threads[i]);
    ExpireParkedContexts(true);
    const long after = LiveAllocations();

    REQUIRE(started == kThreads);
    REQUIRE(waited == WAIT_OBJECT_0);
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
    std::array<HANDLE, kThreads> threads{};
    std::size_t started = 0;
    for (; started < kThreads; ++started) {
        threads[started] = CreateThread(nullptr, 0, ParkAndExpire, &expireAll[started % 2], 0, nullptr);
        if (threads[started] == nullptr)
            break;
    }
    const DWORD waited =
        WaitForMultipleObjects(static_cast<DWORD>(started), threads.data(), TRUE, kThreadWaitMs);
    for (std::size_t i = 0; i < started; ++i)
        CloseHandle(threads[i]);
    ExpireParkedContexts(true);
    const long after = LiveAllocations();

    REQUIRE(started == kThreads);
    REQUIRE(waited == WAIT_OBJECT_0);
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
