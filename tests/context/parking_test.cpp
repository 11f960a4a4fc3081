// Closed contexts parked for reuse: which contexts park, which opens take them, how long they
// wait, and what a reused context starts from.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "context_fixture.h"
#include "model/items/context_words.h"
#include "settings/context/context_open.h"
#include "settings/context/conversion_flag.h"
#include "settings/context/parked_contexts.h"
#include "settings/lifetime/core_lifetime.h"
#include "test_printer.h"

namespace kelm {
namespace {

using test::CommitMark;
using test::EmptySlots;
using test::MarkOf;
using test::TestClock;
using test::TestPrinter;

constexpr std::uint32_t kMode = OpenMode::PropertySheets;
constexpr DWORD kStart = 100'000;

std::unique_ptr<PrinterContext> Open(const TestPrinter& printer, std::uint16_t flags = 0,
                                     std::uint32_t mode = kMode) {
    return OpenPrinterContextEx(printer.handle(), printer.handle(), flags, mode);
}

// Opens, marks and closes one context for each mark, in order.
void ParkMarked(const TestPrinter& printer, std::initializer_list<std::uint32_t> marks) {
    std::vector<std::unique_ptr<PrinterContext>> contexts;
    for (std::uint32_t mark : marks) {
        contexts.push_back(Open(printer));
        REQUIRE(contexts.back());
        CommitMark(*contexts.back(), mark);
    }
    for (auto& context : contexts)
        ClosePrinterContext(std::move(context));
}

// The marks of the contexts that successive opens get; 0 for a new one.
std::vector<std::uint32_t> OpenedMarks(const TestPrinter& printer, std::size_t count) {
    std::vector<std::unique_ptr<PrinterContext>> contexts;
    std::vector<std::uint32_t> marks;
    for (std::size_t i = 0; i < count; ++i) {
        contexts.push_back(Open(printer));
        REQUIRE(contexts.back());
        marks.push_back(MarkOf(*contexts.back()));
    }
    return marks;
}

TEST_CASE("closed contexts fill slot 0, then slot 1; a third close displaces slot 1") {
    EmptySlots slots;
    TestClock clock(kStart);
    REQUIRE(clock.active());
    TestPrinter printer;
    REQUIRE(printer.ready());
    ParkMarked(printer, {1, 2, 3});
    CHECK(OpenedMarks(printer, 3) == std::vector<std::uint32_t>{1, 3, 0});
}

TEST_CASE("only contexts opened and closed with flags 0 park, and only opens with flags 0 take them") {
    EmptySlots slots;
    TestClock clock(kStart);
    TestPrinter printer;
    REQUIRE(printer.ready());
    auto destroyedAtOnce = Open(printer);
    REQUIRE(destroyedAtOnce);
    CommitMark(*destroyedAtOnce, 3);
    ParkMarked(printer, {1, 2});
    ClosePrinterContextEx(std::move(destroyedAtOnce), 1);

    for (std::uint16_t flags : {std::uint16_t{OpenFlag::NoLock | OpenFlag::NoRightsCheck},
                                std::uint16_t{OpenFlag::ForceDeviceLoad}}) {
        auto other = Open(printer, flags);
        REQUIRE(other);
        CHECK(MarkOf(*other) == 0);
        CommitMark(*other, 4);
        ClosePrinterContext(std::move(other));
    }
    CHECK(OpenedMarks(printer, 3) == std::vector<std::uint32_t>{1, 2, 0});
}

TEST_CASE("a context is taken back only by an open of the same printer handle, name and mode") {
    EmptySlots slots;
    TestClock clock(kStart);
    TestPrinter printer(L"first");
    TestPrinter other(L"second");
    REQUIRE(printer.ready());
    REQUIRE(other.ready());
    ParkMarked(printer, {1});

    for (std::uint32_t mode :
         {std::uint32_t{OpenMode::DeviceCapabilities}, kMode | OpenMode::ConversionOrEvent}) {
        auto context = Open(printer, 0, mode);
        REQUIRE(context);
        CHECK(MarkOf(*context) == 0);
    }
    auto onOther = Open(other);
    REQUIRE(onOther);
    CHECK(MarkOf(*onOther) == 0);

    HANDLE secondHandle = nullptr;
    REQUIRE(OpenPrinterW(const_cast<wchar_t*>(printer.name().c_str()), &secondHandle, nullptr));
    auto byOtherHandle = OpenPrinterContext(secondHandle, secondHandle, kMode);
    REQUIRE(byOtherHandle);
    CHECK(MarkOf(*byOtherHandle) == 0);
    byOtherHandle.reset();
    ClosePrinter(secondHandle);

    CHECK(OpenedMarks(printer, 1) == std::vector<std::uint32_t>{1});
}

TEST_CASE("opens inside a conversion work in the machine folders and take only contexts parked there") {
    EmptySlots slots;
    TestClock clock(kStart);
    TestPrinter printer;
    REQUIRE(printer.ready());
    ParkMarked(printer, {1});
    {
        ConversionInProgressScope conversion;
        auto context = Open(printer);
        REQUIRE(context);
        CHECK(context->work.mode == (kMode | OpenMode::ConversionOrEvent));
        CHECK(MarkOf(*context) == 0);
        CommitMark(*context, 2);
        ClosePrinterContext(std::move(context));
    }
    CHECK_FALSE(ConversionInProgress());
    CHECK(OpenedMarks(printer, 1) == std::vector<std::uint32_t>{1});
    ConversionInProgressScope conversion;
    CHECK(OpenedMarks(printer, 1) == std::vector<std::uint32_t>{2});
}

TEST_CASE("a parked context waits 500 ms, counted across the wrap of the tick count") {
    struct Case {
        DWORD parked;
        DWORD opened;
        bool taken;
    };
    const std::array cases{
        Case{kStart, kStart + kParkMilliseconds, true},
        Case{kStart, kStart + kParkMilliseconds + 1, false},
        Case{0xffffff00, 0x000000f0, true},   // 496 ms across the wrap
        Case{0xffffff00, 0x00000100, false},  // 512 ms
        Case{0xfffffe0c, 0xffffffff, true},   // 499 ms up to the wrap
    };
    TestPrinter printer;
    REQUIRE(printer.ready());
    for (const Case& test : cases) {
        CAPTURE(test.parked);
        CAPTURE(test.opened);
        EmptySlots slots;
        TestClock clock(test.parked);
        ParkMarked(printer, {1});
        TestClock::now = test.opened;
        CHECK(OpenedMarks(printer, 1) == std::vector<std::uint32_t>{test.taken ? 1u : 0u});
    }
}

TEST_CASE("an expired context is destroyed by the next open, whatever printer it is for") {
    EmptySlots slots;
    TestClock clock(kStart);
    TestPrinter printer(L"parked");
    TestPrinter other(L"other");
    REQUIRE(printer.ready());
    REQUIRE(other.ready());
    ParkMarked(printer, {1});
    TestClock::now = kStart + kParkMilliseconds + 1;
    REQUIRE(Open(other));
    TestClock::now = kStart;  // the context would still be young, had it survived
    CHECK(OpenedMarks(printer, 1) == std::vector<std::uint32_t>{0});
}

TEST_CASE("a reused context starts from what was opened or committed, without the last caller's sheets") {
    EmptySlots slots;
    TestClock clock(kStart);
    TestPrinter printer;
    REQUIRE(printer.ready());
    auto context = Open(printer);
    REQUIRE(context);
    const PrinterContext* parked = context.get();
    CommitMark(*context, 7);
    context->fonts.deviceFonts.resize(2);
    SetItemValue(*context, Item::kdmDeviceFontNum, 2);
    SaveSettingsCopy(*context);

    test::SetMark(*context, 9);
    SetItemValue(*context, Item::kdmDeviceFontNum, 3);
    context->fonts.deviceFonts.resize(3);
    context->currentPage = Dialog::KLX_IDD_PRESET;
    context->work.snapshots.emplace_back();
    context->work.stashedFontTable.emplace(1);
    PostPageRequest(*context, 0x10000000);
    ClosePrinterContext(std::move(context));

    auto reused = Open(printer);
    REQUIRE(reused.get() == parked);
    CHECK(MarkOf(*reused) == 7);
    CHECK(GetItemValue(*reused, Item::kdmDeviceFontNum) == 2);
    CHECK(reused->fonts.deviceFonts.size() == 2);
    CHECK(reused->currentPage == 0);
    CHECK(reused->work.snapshots.empty());
    CHECK_FALSE(reused->work.stashedFontTable);
    CHECK(GetPageRequests(*reused) == 0);
    CHECK_FALSE(reused->work.settingsChanged);
    for (const ItemState& state : reused->itemStates)
        REQUIRE((state.flags & ItemStateFlag::ChangeMask) == 0);
}

TEST_CASE("the library's detach destroys parked contexts however young; later opens start afresh") {
    EmptySlots slots;
    TestClock clock(kStart);
    REQUIRE(clock.active());
    TestPrinter printer;
    REQUIRE(printer.ready());
    ParkMarked(printer, {1, 2});
    StopCoreForProcess(false);
    StartCoreForProcess();
    const std::unique_ptr<PrinterContext> context = Open(printer);
    REQUIRE(context);
    CHECK(MarkOf(*context) == 0);
    CHECK(context->options != nullptr);
}

}  // namespace
}  // namespace kelm
