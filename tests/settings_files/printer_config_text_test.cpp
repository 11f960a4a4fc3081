// The printer configuration as keys of a text file: the device text that a whole-settings save
// leaves in the machine work folder, its load, and the default package of the install list.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "engine_fixture.h"
#include "import_patch.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/resources/display_language.h"

namespace kelm::test {
namespace {

using namespace SettingsFileFlag;

constexpr std::string_view kConfigStart = "[KELMPrnSection]\r\nkdmFontTableNum=0\r\nkdmFontTable=0\r\n";

// Records the sections of the core's profile writes.
class ProfileWriteRecorder {
public:
    ProfileWriteRecorder()
        : patch_(GetModuleHandleW(nullptr), "kernel32.dll", "WritePrivateProfileStringW", &Write) {
        sections.clear();
        real = patch_.original<decltype(WritePrivateProfileStringW)>();
    }
    bool active() const { return patch_.active(); }
    static inline std::vector<std::wstring> sections;

private:
    static BOOL WINAPI Write(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
        sections.emplace_back(section != nullptr ? section : L"<flush>");
        return real(section, key, value, file);
    }
    static inline decltype(WritePrivateProfileStringW)* real = nullptr;
    ImportPatch patch_;
};

TEST_CASE("a plain whole-settings save leaves the printer configuration in the device text, once") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    SetItemValue(printer.context, Item::kdmLogCodeUse, 1);
    printer.SetText(Item::kdmLogCode, L"1234");
    SetItemValue(printer.context, Item::kdmFontTableNum, 5);
    SetItemValue(printer.context, Item::kdmTray9Paper, 3);
    SetItemValue(printer.context, Item::wdmCustomFunc31, 1);
    test::WriteText(printer.deviceText, "[KELMRsdSection]\r\nKstVersion=310\r\n");

    ProfileWriteRecorder writes;
    REQUIRE(writes.active());
    REQUIRE(printer.Save(0));
    for (const std::wstring& section : writes.sections)
        CHECK(section == L"<flush>");
    const std::string text = EnginePrinter::Content(printer.deviceText);
    CHECK(text.starts_with("[KELMRsdSection]\r\nKstVersion=310\r\n" + std::string(kConfigStart)));
    CHECK(text.ends_with("\r\nwdmCustomFunc30=0\r\nwdmCustomFunc31=1\r\n"));
    CHECK(text.find("\r\nkdmTray9Paper=3\r\n") < text.find("\r\nwdmPrintPostTray1Name="));
    CHECK(text.find("kdmLogCode") == std::string::npos);
    CHECK(text.find("kdmServerLogCode") == std::string::npos);
    CHECK(GetItemValue(printer.context, Item::kdmFontTableNum) == 5);

    SUBCASE("a second save sets the same keys in place") {
        SetItemValue(printer.context, Item::kdmTray9Paper, 4);
        REQUIRE(SavePrinterConfigText(printer.context, {}, PackageSection));
        std::string again = text;
        again.replace(again.find("kdmTray9Paper=3"), 15, "kdmTray9Paper=4");
        CHECK(EnginePrinter::Content(printer.deviceText) == again);
    }
    SUBCASE("a quiet or any other save leaves the device text alone") {
        DeleteFileW(printer.deviceText.c_str());
        REQUIRE(printer.Save(Quiet));
        REQUIRE(printer.Save(PresetClass));
        CHECK(EnginePrinter::Content(printer.deviceText) == "<missing>");
    }
}

TEST_CASE("a load of the printer configuration takes its items but never the font tables") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    SetItemValue(printer.context, Item::kdmLanguageID, 1);
    SetItemValue(printer.context, Item::kdmFontTableNum, 5);
    const std::string keys =
        "kdmLogCodeUse=1\r\nkdmFontTableNum=7\r\nkdmTray9Paper=4\r\nwdmCustomFunc31=1\r\n";
    test::WriteText(printer.file,
                    "[KELMPrnSection]\r\n" + keys + "[us]\r\nkdmTray9Paper=6\r\nkdmLogCodeUse=0\r\n");

    LoadPrinterConfigText(printer.context, printer.file, 0);
    CHECK(GetItemValue(printer.context, Item::kdmLogCodeUse) == 1);
    CHECK(GetItemValue(printer.context, Item::kdmTray9Paper) == 4);
    CHECK(GetItemValue(printer.context, Item::wdmCustomFunc31) == 1);
    CHECK(GetItemValue(printer.context, Item::kdmFontTableNum) == 5);

    LoadPrinterConfigText(printer.context, printer.file, PackageSection);
    CHECK(GetItemValue(printer.context, Item::kdmTray9Paper) == 6);
    CHECK(GetItemValue(printer.context, Item::kdmLogCodeUse) == 1);  // user codes stay out of packages
}

TEST_CASE("the device set-up goes into the language section of the install list's default package") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    const std::wstring list = printer.work.File(L"install.ini");
    const std::wstring package = printer.work.File(L"default.ksb");
    printer.context.model.installListName = list.c_str();
    SetItemValue(printer.context, Item::kdmLanguageID, 1);
    SetItemValue(printer.context, Item::kdmLogCodeUse, 1);

    CHECK(SaveDeviceSetupToDefaultPackage(printer.context));  // the list names no package
    CHECK(EnginePrinter::Content(package) == "<missing>");

    test::WriteText(list, "[us]\r\nDefaultKst=" + WideToAnsi(package) + "\r\n");
    test::WriteText(package, "[us]\r\nold=1\r\n[de]\r\nx=1\r\n");
    CHECK(SaveDeviceSetupToDefaultPackage(printer.context));
    const std::string text = EnginePrinter::Content(package);
    CHECK(text.starts_with(
        "[us]\r\nold=1\r\nKstVersion=310\r\nKstMachine=169\r\nKstLanguage=1\r\nKstOSKind=0\r\n"
        "kdmFontTableNum=0\r\n"));
    CHECK(text.ends_with("wdmCustomFunc31=0\r\n[de]\r\nx=1\r\n"));
    CHECK(text.find("kdmLogCodeUse") == std::string::npos);
}

TEST_CASE("the device text takes the preset items with a full header in its own section") {
    EnginePrinter printer;
    REQUIRE(printer.printer.printer.ready());
    SetItemValue(printer.context, Item::kdmMPInputTray, 2);
    SetItemValue(printer.context, Item::kdmTonerSave, 1);
    REQUIRE(SaveSettingsToDeviceText(printer.context, 0));
    const std::string text = EnginePrinter::Content(printer.deviceText);
    CHECK(text.starts_with(
        "[KELMRsdSection]\r\nKstVersion=310\r\nKstMachine=169\r\nKstLanguage=3\r\nKstOSKind=0\r\n"));
    CHECK(text.find("\r\nkdmMPInputTray=2\r\n") != std::string::npos);
    CHECK(text.find("kdmTonerSave") == std::string::npos);
    REQUIRE(printer.events.noticeSections.size() == 1);
    CHECK(printer.events.noticeSections[0] == GetDriverName(printer.context));
}

}  // namespace
}  // namespace kelm::test
