// A whole-settings file saved and loaded by the core, and the installed copy of a default preset
// made, with each of their calls failing in turn: a failed save or copy leaves the old file, a load
// fails or loads the file whole.
#include <windows.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fault_road.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_files.h"
#include "test_files.h"
#include "wrapper_fixture.h"

namespace kelm::test {
namespace {

constexpr std::string_view kOldText = "[Other]\r\nx=1\r\n";
constexpr std::uint32_t kSavedCopies = 3;
constexpr std::uint32_t kLoadedCopies = 5;
constexpr std::uint32_t kPresetCopies = 7;
constexpr std::size_t kRuns = 250;
constexpr std::size_t kCopyRuns = 120;
// An installed copy as an earlier copy left it, with a section of another program's.
constexpr std::string_view kOldCopyText =
    "[condition]\r\nConditionOption0_0=OLD\r\n[disable]\r\nKELM Old Driver=1\r\n[keep]\r\nK=1\r\n";
constexpr std::string_view kSourceSections =
    "[condition]\r\nConditionOption0_0=IDS_PAPERSIZE_A3\r\n[disable]\r\nKELM Other Driver=1\r\n";

// The core's calls run inside the test program: a failed allocation throws there, and the export
// that would call them turns it into its failure value.
template <typename Call>
bool FailsOrThrows(Call call) {
    try {
        return !call();
    } catch (const std::bad_alloc&) {
        return true;
    }
}

std::vector<std::uint8_t> DevmodeBytes(const PrinterContext& context) {
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(context);
    return {devmode.begin(), devmode.end()};
}

TEST_CASE("a settings file saved while any call fails is the old file or the new one") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    const std::wstring path = printer.File(L"user0001.kst");
    SetItemValue(context, Item::dmCopies, kSavedCopies);

    SweepRoad({
        .name = "settings save",
        .module = GetModuleHandleW(nullptr),
        .call = [&] { return FailsOrThrows([&] { return SaveSettingsFile(context, path, {}); }); },
        .answer = [&] { return ReadFileBytes(path).value_or(std::vector<std::uint8_t>{}); },
        .reset = [&] { WriteText(path, kOldText); },
        .folders = {printer.files.path(), printer.work.path()},
        .printer = printer.printer.name(),
        .failureKeepsAnswer = true,
        .budget = kRuns,
    });
}

TEST_CASE("a settings file loaded while any call fails is refused or loaded whole") {
    WrapperPrinter printer;
    const std::wstring path = printer.File(L"user0002.kst");
    SetItemValue(*printer.context, Item::dmCopies, kLoadedCopies);
    REQUIRE(SaveSettingsFile(*printer.context, path, {}));
    std::unique_ptr<PrinterContext> context;
    bool loaded = false;
    const std::vector<std::uint8_t> fresh = [&] {
        auto opened = OpenSettingsContext(printer.printer.handle(), OpenFlag::NoLock);
        REQUIRE(opened);
        return DevmodeBytes(*opened);
    }();

    // A load answers false also when the file lacks a value: a failed load is one that answers
    // false and leaves the settings as they were.
    SweepRoad({
        .name = "settings load",
        .module = GetModuleHandleW(nullptr),
        .call =
            [&] {
                try {
                    loaded = LoadSettingsFile(*context, path, {});
                    return !loaded && std::ranges::equal(GetCurrentDevmode(*context), fresh);
                } catch (const std::bad_alloc&) {
                    return true;
                }
            },
        .answer =
            [&] {
                std::vector<std::uint8_t> answer = DevmodeBytes(*context);
                answer.push_back(loaded ? 1 : 0);
                return answer;
            },
        .reset =
            [&] {
                context.reset();
                context = OpenSettingsContext(printer.printer.handle(), OpenFlag::NoLock);
                REQUIRE(context);
            },
        .folders = {printer.files.path(), printer.work.path()},
        .printer = printer.printer.name(),
        .budget = kRuns,
    });
}

// The copy is rewritten in several steps (its conditions, the class's items, the Readonly mark):
// a failure at any of them leaves the copy as it was.
TEST_CASE("an installed copy made while any call fails is the old copy or the new one") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    const std::wstring source = printer.File(L"default.ksd");
    const std::wstring destination = printer.File(L"default.ksr");
    const std::wstring language(GetLanguageSectionName(context));
    SetItemValue(context, Item::dmCopies, kPresetCopies);
    REQUIRE(SaveSettingsFile(context, source, {.flags = SettingsFileFlag::PresetClass, .section = language}));
    REQUIRE(WriteIniString(language, L"Readonly", L"1", source));
    WriteText(source, FileText(source) + std::string(kSourceSections));
    SetItemValue(context, Item::dmCopies, kSavedCopies);

    SweepRoad({
        .name = "installed copy",
        .module = GetModuleHandleW(nullptr),
        .call =
            [&] {
                return FailsOrThrows([&] {
                    return CopySettingsFile(context, destination, source, SettingsFileFlag::PresetClass);
                });
            },
        .answer = [&] { return ReadFileBytes(destination).value_or(std::vector<std::uint8_t>{}); },
        .reset = [&] { WriteText(destination, kOldCopyText); },
        .folders = {printer.files.path(), printer.work.path()},
        .printer = printer.printer.name(),
        .failureKeepsAnswer = true,
        .budget = kCopyRuns,
    });
    const std::string copy = FileText(destination);
    CHECK(copy.find("ConditionOption0_0=IDS_PAPERSIZE_A3\r\n") != std::string::npos);
    CHECK(copy.find("KELM Other Driver=1\r\n") != std::string::npos);
    CHECK(copy.find("[keep]\r\nK=1\r\n") != std::string::npos);
    CHECK(copy.find("Readonly=1\r\n") != std::string::npos);
    CHECK(GetItemValue(context, Item::dmCopies) == kSavedCopies);
}

}  // namespace
}  // namespace kelm::test
