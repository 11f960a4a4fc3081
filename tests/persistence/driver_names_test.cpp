// The driver's names that the printer set-up writes into printer data, and the help file's and
// printer's names read back.
#include <doctest/doctest.h>

#include <cstring>
#include <optional>
#include <string>

#include "kelm/model.h"
#include "persistence_fixture.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm::test {
namespace {

std::vector<std::uint8_t> WideBytes(std::wstring_view text, bool terminated) {
    std::vector<std::uint8_t> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    return bytes;
}

TEST_CASE("the set-up writes the model's file names, the rendering library's and the interface library's") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    PrinterContext& context = printer.context;
    context.model.settingsIniName = GetModelDescriptor().model->settingsIniName;
    const std::wstring rendering = ReadSpoolerDriverValue(GetDriverName(context), context);
    REQUIRE_FALSE(rendering.empty());

    {
        SetPrinterDataRecorder recorder;
        REQUIRE(recorder.active());
        CHECK(WriteDriverNamesToPrinterData(printer.printer.handle(), context));
        // The model's names go without a terminator (which Wine's registry adds when it stores them).
        REQUIRE(recorder.written.size() == 4);
        CHECK(recorder.written[0] == L"SPLUserModePrinterDriver");
        CHECK(recorder.sizes[0] == WideBytes(L"TK2EC123.DLL", false).size());
        CHECK(recorder.written[1] == L"DriverIniFileName");
        CHECK(recorder.sizes[1] == WideBytes(L"TK2ET170.ini", false).size());
    }
    DWORD type = 0;
    CHECK(printer.Value(L"SPLUserModePrinterDriver", &type)->size() >=
          WideBytes(L"TK2EC123.DLL", false).size());
    CHECK(type == REG_SZ);
    CHECK(std::wstring(reinterpret_cast<const wchar_t*>(printer.Value(L"DriverIniFileName")->data()), 12) ==
          L"TK2ET170.ini");
    CHECK(printer.Value(L"DriverGRFileName") == WideBytes(rendering, true));
    const std::wstring interfaceLibrary =
        ReadIniString(L"DriversFileName", L"DriverEDFileName", L"", 26, GetInstallListPath(context));
    CHECK(printer.Value(L"DriverEDFileName") == WideBytes(interfaceLibrary, true));

    CHECK(WriteLogFileName(false, context));
    CHECK_FALSE(printer.Value(L"LogFileName"));
    CHECK(WriteLogFileName(true, context));
    const std::wstring log = rendering.substr(0, rendering.rfind(L'.') + 1) + L"log";
    CHECK(printer.Value(L"LogFileName") == WideBytes(log, true));

    CHECK(WritePrinterNameValue(printer.printer.handle()));
    CHECK(printer.Value(L"PrinterName") == WideBytes(printer.printer.name(), true));
    CHECK(WriteDriverNameValue(printer.printer.handle()));
    CHECK(printer.Value(L"DriverName") == WideBytes(kTestDriverName, true));
    PrinterContext other = printer.Open();
    CHECK(ReadPrinterNameValue(printer.printer.handle(), {}, &other));
    CHECK(other.work.printerName == printer.printer.name());
    CHECK_FALSE(ReadPrinterNameValue(printer.printer.handle(), {}, nullptr));

    CHECK(WriteHelpFileName(context) == !ReadSpoolerHelpFile(GetDriverName(context), context).empty());

    SUBCASE("an install list that another program holds leaves the interface library's name as it was") {
        REQUIRE(printer.Set(L"DriverEDFileName", WideBytes(L"kept.dll", true), REG_SZ));
        HANDLE held = CreateFileW(GetInstallListPath(context).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        REQUIRE(held != INVALID_HANDLE_VALUE);
        CHECK_FALSE(WriteDriverEDFileName(context));
        CloseHandle(held);
        CHECK(printer.Value(L"DriverEDFileName") == WideBytes(L"kept.dll", true));
    }
    SUBCASE("a refused write is reported") {
        SetPrinterDataRecorder recorder(true);
        REQUIRE(recorder.active());
        CHECK_FALSE(WriteDriverNamesToPrinterData(printer.printer.handle(), context));
        CHECK(WriteDriverGRFileName(context) == std::optional<bool>(false));
        CHECK_FALSE(WriteLogFileName(true, context));
    }
}

TEST_CASE("the help file's name is read into the caller's buffer, always terminated") {
    PersistencePrinter printer;
    REQUIRE(printer.printer.ready());
    REQUIRE(printer.Set(L"HelpFileName", WideBytes(L"TK2EL1us.hlp", false), REG_SZ));
    wchar_t buffer[20];
    std::wmemset(buffer, L'#', 20);

    CHECK(ReadContextHelpFileName(printer.context, buffer, sizeof buffer));
    CHECK(std::wstring(buffer) == L"TK2EL1us.hlp");
    CHECK(buffer[19] == L'\0');

    CHECK_FALSE(ReadHelpFileName(nullptr, sizeof buffer, printer.printer.handle()));
    CHECK_FALSE(ReadHelpFileName(buffer, 1, printer.printer.handle()));
    std::wmemset(buffer, L'#', 20);
    CHECK_FALSE(ReadHelpFileName(buffer, 8, printer.printer.handle()));  // the value does not fit
    CHECK(buffer[0] == L'#');
    // A text that fills the buffer exactly fits, its last character giving way to the terminator;
    // one character more does not.
    REQUIRE(printer.Set(L"HelpFileName", WideBytes(L"abcd", false), REG_SZ));
    CHECK(ReadHelpFileName(buffer, 8, printer.printer.handle()));
    CHECK(std::wstring(buffer) == L"abc");
    REQUIRE(printer.Set(L"HelpFileName", WideBytes(L"abcde", false), REG_SZ));
    CHECK_FALSE(ReadHelpFileName(buffer, 8, printer.printer.handle()));
    CHECK(std::wstring(buffer) == L"abc");
}

}  // namespace
}  // namespace kelm::test
