// The driver contexts and device modes through the shipped interface library, as another program
// calls them.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interface_library.h"
#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/devmode/environment_bytes.h"
#include "platform/text.h"
#include "test_printer.h"

namespace kelm {
namespace {

using test::Interface;

constexpr LONG kDevmodeBytes = static_cast<LONG>(kDevmodeSize);

std::string AnsiName(const test::TestPrinter& printer) { return WideToAnsi(printer.name()); }

std::vector<std::uint8_t> DevmodeBuffer() { return std::vector<std::uint8_t>(kDevmodeSize); }
DEVMODEW* AsDevmode(std::vector<std::uint8_t>& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

TEST_CASE("a driver context needs a printer that opens") {
    REQUIRE(test::InterfaceLibrary() != nullptr);
    CHECK(Interface().enable(nullptr) == nullptr);
    CHECK(Interface().enable("") == nullptr);
    CHECK(Interface().enable("KELM no such printer") == nullptr);
    CHECK(Interface().checkApiVer(nullptr) == 0);
    CHECK(Interface().checkApiVer("") == 0);
    CHECK(Interface().disable(nullptr) == 1);
}

TEST_CASE("a null context fails every device-mode and error call") {
    std::vector<std::uint8_t> devmode = DevmodeBuffer();
    for (LONG flags : {1, 2, 4, 8}) {
        CAPTURE(flags);
        CHECK(Interface().getDevmode(nullptr, flags, AsDevmode(devmode)) == KELM_FAILED);
        CHECK(Interface().getDevmodeEx(nullptr, flags, AsDevmode(devmode), AsDevmode(devmode), nullptr) ==
              KELM_FAILED);
    }
    CHECK(Interface().getLastError(nullptr) == KELM_FAILED);
}

TEST_CASE("the device-mode flags choose the settings, and other flags are error 1") {
    test::TestPrinter printer(L"devflags", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    struct Case {
        LONG flags;
        LONG result;
    };
    for (const Case& c :
         {Case{0, KELM_FAILED}, Case{8, KELM_FAILED}, Case{0x10, KELM_FAILED}, Case{0x20, KELM_FAILED},
          Case{1, kDevmodeBytes}, Case{2, kDevmodeBytes}, Case{4, kDevmodeBytes}, Case{0x11, kDevmodeBytes},
          Case{0x12, kDevmodeBytes}, Case{7, kDevmodeBytes}}) {
        CAPTURE(c.flags);
        std::vector<std::uint8_t> devmode = DevmodeBuffer();
        CHECK(Interface().getDevmode(context.get(), c.flags, AsDevmode(devmode)) == c.result);
        if (c.result == KELM_FAILED) {
            CHECK(Interface().getLastError(context.get()) == KELM_ERROR_FLAGS);
        } else {
            CHECK(AsDevmode(devmode)->dmSize == kPublicDevmodeSize);
            CHECK(AsDevmode(devmode)->dmDriverExtra == kPrivateDevmodeSize);
        }
    }
    // Success leaves the last error as it was; a null buffer only asks the size.
    CHECK(Interface().getDevmode(context.get(), 0, nullptr) == KELM_FAILED);
    CHECK(Interface().getDevmode(context.get(), 4, nullptr) == kDevmodeBytes);
    CHECK(Interface().getLastError(context.get()) == KELM_ERROR_FLAGS);
}

TEST_CASE("a merged DEVMODE stays in the context until the model's defaults are asked for") {
    test::TestPrinter printer(L"devmerge", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    std::vector<std::uint8_t> input = DevmodeBuffer();
    REQUIRE(Interface().getDevmode(context.get(), KELM_DEVMODE_CURRENT, AsDevmode(input)) == kDevmodeBytes);
    REQUIRE(AsDevmode(input)->dmOrientation == DMORIENT_PORTRAIT);
    AsDevmode(input)->dmOrientation = DMORIENT_LANDSCAPE;
    AsDevmode(input)->dmFields |= DM_ORIENTATION;

    std::vector<std::uint8_t> output = DevmodeBuffer();
    CHECK(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_MERGE, AsDevmode(output), AsDevmode(input),
                                   nullptr) == kDevmodeBytes);
    CHECK(AsDevmode(output)->dmOrientation == DMORIENT_LANDSCAPE);
    struct Case {
        LONG flags;
        short orientation;
    };
    for (const Case& c :
         {Case{KELM_DEVMODE_CURRENT, DMORIENT_LANDSCAPE}, Case{KELM_DEVMODE_STORED, DMORIENT_PORTRAIT},
          Case{KELM_DEVMODE_DEFAULTS, DMORIENT_PORTRAIT}}) {
        CAPTURE(c.flags);
        if (c.flags != KELM_DEVMODE_CURRENT)
            REQUIRE(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_MERGE, nullptr, AsDevmode(input),
                                             nullptr) == kDevmodeBytes);
        CHECK(Interface().getDevmode(context.get(), c.flags, AsDevmode(output)) == kDevmodeBytes);
        CHECK(AsDevmode(output)->dmOrientation == c.orientation);
    }
}

TEST_CASE("a caller's DEVMODE at an odd address merges as the same DEVMODE in place") {
    test::TestPrinter printer(L"devmergeodd", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    std::vector<std::uint8_t> input = DevmodeBuffer();
    REQUIRE(Interface().getDevmode(context.get(), KELM_DEVMODE_CURRENT, AsDevmode(input)) == kDevmodeBytes);
    constexpr short kLength = 2000;
    constexpr short kWidth = 1500;
    AsDevmode(input)->dmPaperLength = kLength;
    AsDevmode(input)->dmPaperWidth = kWidth;
    AsDevmode(input)->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    std::vector<std::uint8_t> aligned = DevmodeBuffer();
    REQUIRE(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_MERGE, AsDevmode(aligned), AsDevmode(input),
                                     nullptr) == kDevmodeBytes);

    std::vector<std::uint8_t> shifted(kDevmodeSize + 1);
    std::copy(input.begin(), input.end(), shifted.begin() + 1);
    const auto* odd = reinterpret_cast<const DEVMODEW*>(shifted.data() + 1);
    std::vector<std::uint8_t> output = DevmodeBuffer();
    CHECK(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_MERGE, AsDevmode(output), odd, nullptr) ==
          kDevmodeBytes);
    CHECK(output == aligned);
}

TEST_CASE("the merge needs a DEVMODE and takes only flags 8 of its own") {
    test::TestPrinter printer(L"devmergeerr", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    std::vector<std::uint8_t> output = DevmodeBuffer();
    CHECK(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_MERGE, AsDevmode(output), nullptr, nullptr) ==
          KELM_FAILED);
    CHECK(Interface().getLastError(context.get()) == KELM_ERROR_NO_RECORD);
    CHECK(Interface().getDevmodeEx(context.get(), 0x18, AsDevmode(output), AsDevmode(output), nullptr) ==
          KELM_FAILED);
    CHECK(Interface().getLastError(context.get()) == KELM_ERROR_FLAGS);
    // Flags with 1, 2 or 4 are those of KELMDrvGetDevmode, with or without a DEVMODE.
    CHECK(Interface().getDevmodeEx(context.get(), KELM_DEVMODE_STORED, AsDevmode(output), nullptr, nullptr) ==
          kDevmodeBytes);
}

TEST_CASE("the last error is answered from level 9, and below it every failure is only -1") {
    test::TestPrinter printer(L"lasterror", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    for (auto [level, error] : {std::pair{8, KELM_FAILED}, std::pair{9, KELM_ERROR_FLAGS}}) {
        CAPTURE(level);
        test::ScopedDriverContext context(AnsiName(printer).c_str(), level);
        REQUIRE(context);
        CHECK(Interface().getLastError(context.get()) == (level >= 9 ? KELM_ERROR_NONE : KELM_FAILED));
        CHECK(Interface().getDevmode(context.get(), 0, nullptr) == KELM_FAILED);
        CHECK(Interface().getLastError(context.get()) == error);
    }
}

TEST_CASE("KELMDrvInit lowers the current level to the one asked for; a zero flag changes nothing") {
    test::TestPrinter printer(L"init", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    struct Case {
        LONG flag;
        DWORD level;
        LONG result;
        INT_PTR bitmapBytes;  // the supported-status bitmap: 32 bytes below level 6
    };
    for (const Case& c :
         {Case{1, 6, 1, 64}, Case{1, 5, 1, 32}, Case{0, 6, 0, 32}, Case{1, 0xffffffff, 1, 64}}) {
        CAPTURE(c.level);
        const KELM_INIT_INFO info{0, c.level};
        CHECK(Interface().init(c.flag, &info) == c.result);
        CHECK(Interface().getCaps(context.get(), KELM_CAPS_STATUS_BITMAP, nullptr) == c.bitmapBytes);
    }
    // Without the record the level stays where it is.
    const KELM_INIT_INFO low{0, 5};
    REQUIRE(Interface().init(1, &low) == 1);
    CHECK(Interface().init(1, nullptr) == 0);
    CHECK(Interface().getCaps(context.get(), KELM_CAPS_STATUS_BITMAP, nullptr) == 32);
}

TEST_CASE("with flag 0x10 the device mode carries the printer's bidirectional state") {
    test::TestPrinter printer(L"devbidi", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    std::array<BYTE, 4> flag{1, 0, 0, 0};
    REQUIRE(SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(L"BidiFlag"), REG_BINARY, flag.data(),
                            static_cast<DWORD>(flag.size())) == ERROR_SUCCESS);
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    for (LONG source : {KELM_DEVMODE_DEFAULTS, KELM_DEVMODE_STORED}) {
        CAPTURE(source);
        std::vector<std::uint8_t> devmode = DevmodeBuffer();
        REQUIRE(Interface().getDevmode(context.get(), source, AsDevmode(devmode)) == kDevmodeBytes);
        CHECK(GetDevmodeBidirectionalFlag(devmode) == Value::KDMBIDIRECT_OFF);
        REQUIRE(Interface().getDevmode(context.get(), source | KELM_DEVMODE_USER_BIDI, AsDevmode(devmode)) ==
                kDevmodeBytes);
        CHECK(GetDevmodeBidirectionalFlag(devmode) == Value::KDMBIDIRECT_ON);
    }
}

// The context's resolution after a merge of `dpi`, as the current settings give it.
short MergeResolution(HKELMDRV context, std::vector<std::uint8_t>& devmode, short dpi) {
    AsDevmode(devmode)->dmPrintQuality = dpi;
    AsDevmode(devmode)->dmYResolution = dpi;
    AsDevmode(devmode)->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    std::vector<std::uint8_t> output = DevmodeBuffer();
    if (Interface().getDevmodeEx(context, KELM_DEVMODE_MERGE, AsDevmode(output), AsDevmode(devmode),
                                 nullptr) != kDevmodeBytes)
        return 0;
    return AsDevmode(output)->dmPrintQuality;
}

// The resolution as the settings items hold it (status 34), which the quality data carry.
DWORD ItemResolution(HKELMDRV context) {
    KELM_STATUS_VALUE record{};
    if (Interface().getStatus(context, KELM_STATUS_RESOLUTION, &record, 0) == KELM_FAILED)
        return 0;
    return record.value;
}

TEST_CASE("the quality data put back the quality settings of the enable or of the latest save") {
    CHECK(Interface().saveQualityData(nullptr) == 0);
    CHECK(Interface().restoreQualityData(nullptr) == 0);
    test::TestPrinter printer(L"quality", test::kSetUpPrinter);
    REQUIRE(printer.ready());
    test::ScopedDriverContext context(AnsiName(printer).c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    std::vector<std::uint8_t> devmode = DevmodeBuffer();
    REQUIRE(Interface().getDevmode(context.get(), KELM_DEVMODE_CURRENT, AsDevmode(devmode)) == kDevmodeBytes);
    const short dpiAtEnable = AsDevmode(devmode)->dmPrintQuality;
    const short otherDpi = dpiAtEnable == 1200 ? 600 : 1200;
    const DWORD atEnable = ItemResolution(context.get());
    REQUIRE(MergeResolution(context.get(), devmode, otherDpi) == otherDpi);
    const DWORD other = ItemResolution(context.get());
    REQUIRE(other != atEnable);

    CHECK(Interface().restoreQualityData(context.get()) == 1);
    CHECK(ItemResolution(context.get()) == atEnable);

    REQUIRE(MergeResolution(context.get(), devmode, otherDpi) == otherDpi);
    CHECK(Interface().saveQualityData(context.get()) == 1);
    REQUIRE(MergeResolution(context.get(), devmode, dpiAtEnable) == dpiAtEnable);
    CHECK(Interface().restoreQualityData(context.get()) == 1);
    CHECK(ItemResolution(context.get()) == other);
}

}  // namespace
}  // namespace kelm
