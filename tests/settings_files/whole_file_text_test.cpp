// Whole files as a save writes them: a whole-settings section, the same in a package, and the
// device text of the printer configuration, each compared byte for byte.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "engine_fixture.h"
#include "model/items/context_words.h"
#include "printer_config_keys.h"
#include "whole_settings_keys.h"

namespace kelm::test {
namespace {

using namespace SettingsFileFlag;

constexpr std::string_view kHeader = "KstVersion=310\r\nKstMachine=169\r\nKstLanguage=3\r\nKstOSKind=0\r\n";
constexpr std::size_t kDevmodeHeaderKeys = 5;  // dmDeviceName to dmDriverExtra, never in a package

void FillSettings(EnginePrinter& printer) {
    SetItemValue(printer.context, Item::kdmScaleH, 150);
    printer.SetText(Item::kdmUserCode, L"777");
    printer.SetText(Item::kdmJOBPassword, L"4321");
    printer.SetText(Item::kdmDocumentName, L"Caf\u00e9");
}

// `keys` without its first `count` lines.
std::string WithoutLines(std::string_view keys, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t line = 0; line < count; ++line)
        at = keys.find("\r\n", at) + 2;
    return std::string(keys.substr(at));
}

TEST_CASE("a whole-settings save writes its section and the device text to the byte, in ANSI") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    FillSettings(printer);
    REQUIRE(printer.Save(0));
    const std::string whole = "[Drv]\r\n" + std::string(kHeader) + std::string(kWholeSettingsKeys);
    CHECK(EnginePrinter::Content(printer.file) == whole);
    CHECK(EnginePrinter::Content(printer.deviceText) == kPrinterConfigText);

    // The ANSI text and the user's own secrets come back.
    PrinterContext loaded = printer.Open();
    printer.Load(0, L"Drv", &loaded);
    CHECK(GetSettingsFileResult(loaded) == SettingsFileResult::Done);
    CHECK(printer.Text(Item::kdmDocumentName, &loaded) == L"Caf\u00e9");
    CHECK(printer.Text(Item::kdmJOBPassword, &loaded) == L"4321");
}

TEST_CASE("a package keeps the user code and the passwords, without header or DEVMODE header") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    FillSettings(printer);
    REQUIRE(printer.Save(PackageSection));
    CHECK(EnginePrinter::Content(printer.file) ==
          "[Drv]\r\n" + WithoutLines(kWholeSettingsKeys, kDevmodeHeaderKeys));
}

}  // namespace
}  // namespace kelm::test
