// A whole-settings file saved and loaded by the core, with each of its calls failing in turn: a
// failed save leaves the old file, a load fails or loads the file whole.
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
#include "settings/settings_files/settings_files.h"
#include "test_files.h"
#include "wrapper_fixture.h"

namespace kelm::test {
namespace {

constexpr std::string_view kOldText = "[Other]\r\nx=1\r\n";
constexpr std::uint32_t kSavedCopies = 3;
constexpr std::uint32_t kLoadedCopies = 5;
constexpr std::size_t kRuns = 250;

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

}  // namespace
}  // namespace kelm::test
