// Opening contexts on printers installed in Wine: what each kind of open builds and the mode it
// keeps.
#include <doctest/doctest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "context_fixture.h"
#include "kelm/library_traits.h"
#include "printer_without_description.h"
#include "settings/context/context_open.h"
#include "settings/context/conversion_flag.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::EmptySlots;
using test::TestPrinter;

TEST_CASE("a printer installed in Wine opens a full context") {
    EmptySlots slots;
    TestPrinter printer;
    REQUIRE(printer.ready());
    auto context = OpenPrinterContext(printer.handle(), printer.handle(), OpenMode::PropertySheets);
    REQUIRE(context);
    CHECK(context->printer == printer.handle());
    CHECK(context->secondPrinter == printer.handle());
    CHECK(context->work.kind == 0);
    CHECK(context->work.mode == OpenMode::PropertySheets);
    CHECK(context->work.driverName == std::wstring(test::kTestDriverName));
    CHECK(context->currentPage == 0);
    CHECK(context->options != nullptr);
    CHECK(context->work.pageExtensions.size() == GetLibraryTraits().pageExtensions.size());
    REQUIRE(context->settings);
    REQUIRE(context->saved);
    CHECK(context->saved->bytes == context->settings->bytes);
    CHECK(context->tables == &GetModelDescriptor());
    CHECK(context->itemStates.size() == context->tables->items.size());
    ClosePrinterContext(std::move(context));
}

TEST_CASE("a printer without its description opens no context that needs one") {
    EmptySlots slots;
    test::PrinterWithoutDescription printer;
    REQUIRE(printer.ready());
    for (std::uint16_t kind : {0, 1, 2, 3}) {
        CAPTURE(kind);
        CHECK(OpenPrinterContextEx(printer.handle(), printer.handle(), kind, OpenMode::PropertySheets) ==
              nullptr);
    }
    constexpr std::uint16_t kKindWithoutSettings = 4;
    auto context = OpenPrinterContextEx(printer.handle(), printer.handle(), kKindWithoutSettings,
                                        OpenMode::PropertySheets);
    REQUIRE(context);
    CHECK(context->options == nullptr);
    CHECK(context->settings == nullptr);
}

TEST_CASE("the open flags choose the kind, the driver mutex and the administrator test") {
    struct Case {
        std::uint16_t flags;
        bool hasSettings;
        bool knowsDriver;  // kinds 0, 1 and 3 read the driver's name at once
        bool useMutex;
        bool checkRights;
    };
    const std::array cases{
        Case{0, true, true, true, true},
        Case{1, true, true, true, true},
        Case{2, true, false, true, true},
        Case{3, true, true, true, true},
        Case{4, false, false, true, true},
        Case{0xff, false, false, true, true},
        Case{OpenFlag::NoLock | 3, true, true, false, true},
        Case{OpenFlag::NoRightsCheck, true, true, true, false},
        Case{OpenFlag::ForceDeviceLoad | 1, true, true, true, true},
    };
    EmptySlots slots;
    TestPrinter printer;
    REQUIRE(printer.ready());
    for (const Case& test : cases) {
        CAPTURE(test.flags);
        auto context =
            OpenPrinterContextEx(printer.handle(), printer.handle(), test.flags, OpenMode::PropertySheets);
        REQUIRE(context);
        CHECK(context->work.kind == (test.flags & OpenFlag::KindMask));
        CHECK(context->work.openFlags == test.flags);
        CHECK((context->settings != nullptr) == test.hasSettings);
        CHECK((context->saved != nullptr) == test.hasSettings);
        CHECK(context->work.driverName.empty() == !test.knowsDriver);
        CHECK(context->work.useMutex == test.useMutex);
        CHECK(context->work.checkRights == test.checkRights);
        ClosePrinterContext(std::move(context));
    }
}

TEST_CASE("the rendering library's mode is kept as its own, and a conversion adds the machine folders") {
    struct Case {
        bool converting;
        std::uint32_t mode;
        std::uint32_t kept;
    };
    const std::array cases{
        Case{false, OpenMode::Rendering, OpenMode::RenderingStored},
        Case{false, OpenMode::Rendering | OpenMode::PropertySheets,
             OpenMode::Rendering | OpenMode::PropertySheets},
        Case{false, OpenMode::DeviceCapabilities, OpenMode::DeviceCapabilities},
        Case{true, OpenMode::DocumentPropertiesNoUi,
             OpenMode::DocumentPropertiesNoUi | OpenMode::ConversionOrEvent},
        Case{true, OpenMode::Rendering, OpenMode::Rendering | OpenMode::ConversionOrEvent},
    };
    EmptySlots slots;
    TestPrinter printer;
    REQUIRE(printer.ready());
    for (const Case& test : cases) {
        CAPTURE(test.mode);
        std::optional<ConversionInProgressScope> conversion;
        if (test.converting)
            conversion.emplace();
        auto context = OpenPrinterContext(printer.handle(), printer.handle(), test.mode);
        REQUIRE(context);
        CHECK(context->work.mode == test.kept);
    }
}

TEST_CASE("conversion scopes nest and end on every way out") {
    CHECK_FALSE(ConversionInProgress());
    {
        ConversionInProgressScope outer;
        {
            ConversionInProgressScope inner;
            CHECK(ConversionInProgress());
        }
        CHECK(ConversionInProgress());
    }
    CHECK_FALSE(ConversionInProgress());
}

}  // namespace
}  // namespace kelm
