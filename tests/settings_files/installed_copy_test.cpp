// The installed copy of a settings file: the sections that say where it applies as the source
// has them, its items of one class in the printer's section with the Readonly mark, and the
// context's settings untouched.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

constexpr wchar_t kPrinter[] = L"KELM Copy [3]";
constexpr std::string_view kPrinterSection = "KELM Copy ,3,";

struct CopyFixture {
    TestFolder folder;
    std::wstring source = folder.File(L"source.kst");
    std::wstring destination = folder.File(L"installed.kst");
    PrinterContext context = Open();

    static PrinterContext Open() {
        PrinterContext opened = MakeContextWith(nullptr);
        opened.work.printerName = kPrinter;
        opened.work.useMutex = false;
        SetItemValue(opened, Item::kdmLanguageID, 1);  // "us"
        return opened;
    }

    // The source's language section: the source's items of the preset class, as a save of the
    // items writes them.
    void WriteSource(std::string_view extra, bool readonly) {
        SetItemValue(context, Item::kdmOutputTrayID, 3);
        REQUIRE(
            SaveSettingsFile(context, source, {.flags = SettingsFileFlag::PresetClass, .section = L"us"}));
        SetItemValue(context, Item::kdmOutputTrayID, 1);
        if (readonly)
            REQUIRE(WriteIniString(L"us", L"Readonly", L"1", source));
        FileImage image = ReadFileImage(source);
        REQUIRE(image.state == FileImage::State::Read);
        WriteText(source, image.text + std::string(extra));
    }
    std::string Section(std::string_view name) const {
        FileImage image = ReadFileImage(destination);
        std::optional<ImageSection> found = FindIniSectionInImage(image.text, name);
        return found ? image.text.substr(found->offset, found->length) : std::string("<absent>");
    }
};

TEST_CASE_FIXTURE(CopyFixture, "an installed copy takes the source's conditions, items and Readonly mark") {
    WriteSource(
        "[condition]\r\nConditionOption0_0=IDS_PAPERSIZE_A3\r\n\r\nConditionOption0_1 = A | B\r\n"
        "[disable]\r\nKELM Other Driver=1\r\n",
        true);
    WriteText(destination,
              "[Condition]\r\nConditionOption0_0=OLD\r\n[KELM Copy ,3,]\r\nOther=kept\r\n"
              "[disable]\r\nKELM Old Driver=1\r\n[keep]\r\nK=1\r\n");
    SetItemValue(context, Item::kdmOutputTrayID, 2);
    context.work.settingsChanged = false;

    CHECK(CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass));
    CHECK(Section("condition") ==
          "[condition]\r\nConditionOption0_0=IDS_PAPERSIZE_A3\r\nConditionOption0_1 = A | B\r\n");
    CHECK(Section("disable") == "[disable]\r\nKELM Other Driver=1\r\n");
    CHECK(Section("keep") == "[keep]\r\nK=1\r\n");
    CHECK(Section(kPrinterSection).ends_with("\r\nReadonly=1\r\n"));
    CHECK(ReadIniString(kPrinter, L"Readonly", L"", 10, destination) == L"1");
    CHECK(ReadIniString(kPrinter, GetItemKeyName(context, Item::kdmOutputTrayID), L"", 10, destination) ==
          L"3");
    CHECK(GetItemValue(context, Item::kdmOutputTrayID) == 2);
    CHECK_FALSE(context.work.settingsChanged);
}

TEST_CASE_FIXTURE(CopyFixture, "a source without conditions leaves the copy without them") {
    WriteSource("[condition]\r\n\r\n", false);
    WriteText(destination, "[condition]\r\nConditionOption0_0=OLD\r\n[disable]\r\nKELM Old Driver=1\r\n");
    CHECK(CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass));
    CHECK(Section("condition") == "<absent>");
    CHECK(Section("disable") == "<absent>");
    CHECK(Section(kPrinterSection) != "<absent>");
    CHECK(ReadIniString(kPrinter, L"Readonly", L"<absent>", 10, destination) == L"<absent>");
}

TEST_CASE_FIXTURE(CopyFixture,
                  "a source that another program holds, or a missing one, leaves the copy as it is") {
    WriteSource("[condition]\r\nConditionOption0_0=IDS_PAPERSIZE_A3\r\n", true);
    constexpr std::string_view kOld = "[condition]\r\nConditionOption0_0=OLD\r\n[KELM Copy ,3,]\r\nK=1\r\n";
    WriteText(destination, kOld);
    HANDLE held = CreateFileW(source.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    CHECK_FALSE(CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass));
    CloseHandle(held);
    CHECK(ReadFileImage(destination).text == kOld);
    REQUIRE(DeleteFileW(source.c_str()));
    CHECK_FALSE(CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass));
    CHECK(ReadFileImage(destination).text == kOld);
}

TEST_CASE_FIXTURE(CopyFixture, "the copy's Readonly mark is what a key read of the source answers") {
    constexpr std::string_view kMarkLines[] = {
        "Readonly = \"1\" \r\n",
        "\treadonly=2\r\nReadonly=3\r\n",
        ";Readonly=4\r\nReadonly='5\r\n",
        ";Readonly=6\r\n",
    };
    for (std::string_view lines : kMarkLines) {
        CAPTURE(lines);
        WriteSource(lines, false);  // the lines join the source's language section, its last
        WriteText(destination, "");
        REQUIRE(CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass));
        CHECK(ReadIniString(kPrinter, L"Readonly", L"", 10, destination) ==
              ReadIniString(L"us", L"Readonly", L"", 10, source));
    }
}

}  // namespace
}  // namespace kelm::test
