// What each set-up type writes: the printer-level names and the reset of the bidirectional record
// for the printer's own set-ups, none of that for a connection, and the DEVMODE for a driver
// default.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/devmode/devmode_layout.h"
#include "settings/setup/printer_setup.h"
#include "setup_fixture.h"

namespace kelm::test {
namespace {

// A non-zero fill, so a write of zeros into the buffer shows up as clearly as any other write.
constexpr std::uint8_t kUntouched = 0xcc;

// Starts each test from values that a set-up would have to change. The base fixture is built
// first, so the printer is ready and the ini paths are known when these values are written. The
// bidirectional values begin non-zero: a reset to zero and a record left alone then give different
// bytes.
struct PrinterSetupFixture : SetupFixture {
    PrinterSetupFixture() {
        // These go into the install list in the driver folder, while the tests read them from the
        // settings ini in the work folder. Finding them there shows that the set-up carried them
        // across.
        Write(installList, kLanguage, L"KstVersion", L"310");
        Write(installList, L"PrinterInformation", L"TOVEKINFO", L"Office printer");
        SetData(L"BidiFlag", REG_BINARY, {1, 0, 0, 0});
        SetData(L"BidiExFlag", REG_BINARY, {1, 0, 0, 0});
        SetData(L"BidiFunc", REG_BINARY, {5});
    }
    // Builds a new filled buffer on each call, so it serves both as the input and as the expected
    // value of an untouched one.
    std::vector<std::uint8_t> Devmode() const {
        return std::vector<std::uint8_t>(GetDevmodeSize(), kUntouched);
    }
};

// Copies the two bytes out, which works at any alignment. The caller must keep offset + 2 within
// the buffer.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST_CASE_FIXTURE(PrinterSetupFixture,
                  "an initialisation writes the printer's names and resets its bidirectional record") {
    std::vector<std::uint8_t> devmode = Devmode();
    CHECK(SetUpPrinter(printer.handle(), devmode.data(), SetupType::Initialize));
    CHECK(devmode == Devmode());  // only a driver default hands one back
    CHECK(DataText(L"PrinterName") == printer.name());
    CHECK(DataText(L"DriverName") == kTestDriverName);
    CHECK(DataText(L"LogFileName").has_value());
    // The comparison covers the length too: four zero bytes pass here, a single zero byte would
    // not.
    CHECK(Data(L"BidiFlag") == std::vector<std::uint8_t>{0, 0, 0, 0});
    CHECK(Data(L"BidiExFlag") == std::vector<std::uint8_t>{0, 0, 0, 0});
    CHECK(Data(L"BidiFunc") == std::vector<std::uint8_t>{0});
    CHECK(Read(settingsIni, kLanguage, L"KstVersion") == L"310");
    CHECK(Read(settingsIni, L"PrinterInformation", L"TOVEKINFO") == L"Office printer");
}

TEST_CASE_FIXTURE(PrinterSetupFixture,
                  "a connection writes no printer-level names and keeps the bidirectional record") {
    // A text that is neither the printer's nor the driver's name, so that even rewriting the
    // correct name would fail the checks below.
    SetDataText(L"PrinterName", L"as before");
    SetDataText(L"DriverName", L"as before");
    CHECK(SetUpPrinter(printer.handle(), nullptr, SetupType::AddConnection));
    CHECK(DataText(L"PrinterName") == L"as before");
    CHECK(DataText(L"DriverName") == L"as before");
    CHECK_FALSE(Data(L"LogFileName").has_value());
    CHECK_FALSE(Data(L"HelpFileName").has_value());
    CHECK(Data(L"BidiFlag") == std::vector<std::uint8_t>{1, 0, 0, 0});
    CHECK(Data(L"BidiFunc") == std::vector<std::uint8_t>{5});
    CHECK(Read(settingsIni, kLanguage, L"KstVersion") == L"310");
}

TEST_CASE_FIXTURE(PrinterSetupFixture, "a driver default, provisioned or not, hands back the whole DEVMODE") {
    std::vector<std::uint8_t> devmode = Devmode();
    CHECK(SetUpPrinter(printer.handle(), devmode.data(), SetupType::DriverDefault));
    CHECK(Word(devmode, offsetof(DEVMODEW, dmSize)) == GetPublicDevmodeSize());
    CHECK(Word(devmode, offsetof(DEVMODEW, dmDriverExtra)) == GetPrivateDevmodeSize());
    CHECK(DataText(L"PrinterName") == printer.name());

    // Filled afresh, so that the sizes checked next cannot be left over from the first call. An
    // untouched word would read 0xcccc.
    devmode = Devmode();
    CHECK(SetUpPrinter(printer.handle(), devmode.data(), SetupType::ProvisionedDefault));
    CHECK(Word(devmode, offsetof(DEVMODEW, dmSize)) == GetPublicDevmodeSize());
    CHECK(Word(devmode, offsetof(DEVMODEW, dmDriverExtra)) == GetPrivateDevmodeSize());
}

}  // namespace
}  // namespace kelm::test
