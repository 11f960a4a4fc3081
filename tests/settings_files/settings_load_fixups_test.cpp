// Whole-settings loads and saves on a fully opened context: the section a file is read from, the
// fix-ups after a load, what a refused file or a trial load leaves stored, the repair of a
// refused quality file, and a save that leaves the settings as it found them.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "job_control_stand_in.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/bidi/bidi_state.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/option_actions.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "test_library_traits.h"
#include "wrapper_fixture.h"

namespace kelm::test {
namespace {

// The value of kdmOutPaperSize that selects the first stored custom size.
constexpr std::uint32_t kStoredCustomSize0 = 384;
// What kdmPresetNo holds after a whole load, seen through kLowByte. As a signed byte it is -1 and
// may come back widened to 0xFFFFFFFF, of which the mask leaves 255.
constexpr std::uint32_t kNoPreset = 255;
constexpr std::uint32_t kLowByte = 0xFF;

// `text` with the value of the line that starts with `key` "=" replaced.
std::string WithValue(std::string text, std::string_view key, std::string_view value) {
    // The line break in front keeps the match to whole key names at the start of a line, so
    // "dmSize" is not found inside a longer key. The very first line of a text can't match, which
    // does no harm here since a section header stands there.
    std::string start = "\n" + std::string(key) + "=";
    std::size_t at = text.find(start);
    // Without the key the text would come back unchanged, and the caller would go on to test a
    // file that differs in nothing.
    REQUIRE(at != std::string::npos);
    at += start.size();
    // Replaces up to the "\r", so the line break stays. The first match in the whole text is
    // taken, whichever section it is in.
    text.replace(at, text.find('\r', at) - at, value);
    return text;
}

// Copies the whole settings block, so that a comparison after a save also catches changes to items
// that no test names.
std::vector<std::uint8_t> SettingsBytes(const PrinterContext& context) {
    return {context.settings->bytes.begin(), context.settings->bytes.end()};
}

// A stamp and the first stored custom size selected, so that fix-ups that store the selected
// lists store both. (This model's description offers no stored size for kdmOutPaperSize, so a
// load that takes the file's values drops the custom size again; a refused load keeps it.)
void SelectStampAndCustomSize(PrinterContext& context) {
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
    SetItemValue(context, Item::kdmWmID, 0);
    SetItemValue(context, Item::kdmOutPaperSize, kStoredCustomSize0);
}

// The file and the context are made to differ before the load, so each check shows which side won.
// Both rows expect the same values, because a quiet load takes the settings in just as a plain one
// does.
TEST_CASE("a whole load takes the file's values, but no preset, OS kind or DEVMODE size and version") {
    struct Case {
        const char* name;
        std::uint32_t flags;
    };
    for (Case load : {Case{"plain", 0}, Case{"quiet", SettingsFileFlag::Quiet}}) {
        CAPTURE(load.name);
        WrapperPrinter printer;
        PrinterContext& context = *printer.context;
        std::wstring path = printer.File(L"user0001.kst");
        // These three are noted before anything is saved. The load has to leave them as they are,
        // whatever the file says.
        std::uint32_t osKind = GetItemValue(context, Item::KLX_kdmOSKind);
        std::uint32_t size = GetItemValue(context, Item::dmSize);
        std::uint32_t version = GetItemValue(context, Item::dmDriverVersion);
        SetItemValue(context, Item::dmCopies, 6);
        // The context still holds 3 when the file is loaded, and the file was saved from it. The
        // 255 expected below therefore means that the load resets the preset, not that it leaves
        // it alone.
        SetItemValue(context, Item::kdmPresetNo, 3);
        REQUIRE(SaveSettingsFile(context, path, {}));
        std::string text = FileText(path);
        // Sizes and versions saved by this same context would equal its own, and a load that
        // wrongly took them would go unseen. The values 1 and 2 make them differ.
        text = WithValue(WithValue(text, "dmSize", "1"), "dmDriverVersion", "2");
        WriteText(path, text);

        // Moves the context away from the saved 6, so that the 6 found after the load must come
        // from the file.
        SetItemValue(context, Item::dmCopies, 1);
        LoadSettingsFile(context, path, {load.flags});
        CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
        CHECK(GetItemValue(context, Item::dmCopies) == 6);
        CHECK((GetItemValue(context, Item::kdmPresetNo) & kLowByte) == kNoPreset);  // a signed byte
        CHECK(GetItemValue(context, Item::KLX_kdmOSKind) == osKind);
        CHECK(GetItemValue(context, Item::dmSize) == size);
        CHECK(GetItemValue(context, Item::dmDriverVersion) == version);
    }
}

// The file goes through three states: only a printer-name section, then a driver-name section
// without KstVersion ahead of it, then a driver-name section from a real save. Each state has its
// own number of copies, 7, 9 and 8, which tells the section that was read.
TEST_CASE("a whole-settings file is read from the driver-name section only when that holds a version") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    std::wstring printerSection = printer.printer.name();
    std::wstring path = printer.File(L"old.kst");
    SetItemValue(context, Item::dmCopies, 7);
    // A section named in the options replaces the default one, which is the driver name, so this
    // file has no driver-name section at all.
    REQUIRE(SaveSettingsFile(context, path, {.section = printerSection}));
    std::string printerOnly = FileText(path);

    SetItemValue(context, Item::dmCopies, 1);
    // The load is given no section. It has to turn to the printer-name section by itself.
    LoadSettingsFile(context, path, {});
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    CHECK(GetItemValue(context, Item::dmCopies) == 7);

    // A driver-name section without a version does not count.
    std::string driverSection = WideToAnsi(GetDriverName(context));
    // The 9 stands in the section that is looked at first, but with no KstVersion line there it
    // must not reach the context.
    WriteText(path, "[" + driverSection + "]\r\ndmCopies=9\r\n" + printerOnly);
    LoadSettingsFile(context, path, {});
    CHECK(GetItemValue(context, Item::dmCopies) == 7);

    SetItemValue(context, Item::dmCopies, 8);
    // Saved without a section name, so the driver-name section now has its version and wins over
    // the printer-name section with its 7.
    REQUIRE(SaveSettingsFile(context, path, {}));
    SetItemValue(context, Item::dmCopies, 1);
    LoadSettingsFile(context, path, {});
    CHECK(GetItemValue(context, Item::dmCopies) == 8);
    CHECK(FileText(path).starts_with("[" + driverSection + "]\r\nKstVersion="));
}

// The settings ini is compared as a whole text before and after each load. The refused and the
// quiet load must leave it byte for byte the same, and only the plain load may add the stamp.
TEST_CASE("a refused file and a trial load store no stamp or custom size; an accepted load does") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    std::wstring path = printer.File(L"stamped.kst");
    std::wstring settingsIni = GetSettingsIniPath(context);
    SelectStampAndCustomSize(context);
    REQUIRE(SaveSettingsFile(context, path, {}));
    std::string accepted = FileText(path);
    std::wstring refused = printer.File(L"refused.kst");
    // KstVersion 410 in place of the saved 310 is what gets the file refused. Everything else in
    // it is as accepted.
    WriteText(refused, WithValue(accepted, "KstVersion", "410"));
    // Read after the save above, so whatever that save put into the ini is already part of the
    // text to compare with.
    std::string storedBefore = FileText(settingsIni);

    SelectStampAndCustomSize(context);
    // The call returns true for a refused file too. Whether the settings were taken is told only
    // by GetSettingsFileResult, which is why both are checked.
    CHECK(LoadSettingsFile(context, refused, {}));
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused);
    CHECK(FileText(settingsIni) == storedBefore);

    // The selection is made afresh ahead of each load, so that there is something to store however
    // the load before left the items.
    SelectStampAndCustomSize(context);
    LoadSettingsFile(context, path, {SettingsFileFlag::Quiet});
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    CHECK(FileText(settingsIni) == storedBefore);

    SelectStampAndCustomSize(context);
    LoadSettingsFile(context, path, {});
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    std::string stored = FileText(settingsIni);
    std::wstring_view language = GetLanguageCode(context);
    // Stamp number 0 is stored in a section named from that number and the language code. The
    // stamp alone is checked, as the custom size may be dropped by an accepted load.
    CHECK(!SectionOf(stored, "Stamp0" + WideToAnsi(language)).empty());
}

// The two items that a library may switch off while a whole load takes the settings in again,
// as the page extensions see them in the coupling of that take-in.
struct PausedItemsRecord {
    // The members are static because the event row takes a plain function pointer, which has no
    // object to keep its results in.
    static inline std::uint32_t uiModeChange = 0;
    static inline std::uint32_t adjustMode = 0;
    static bool Event(PrinterContext& context, std::uint32_t event, void*, void*) {
        // Only the merge event counts. Other events pass by without touching the record, and if
        // several merges happen the last one stays.
        if (event == PaperEvent::Merged) {
            uiModeChange = GetItemValue(context, Item::kdmUIModeChange);
            adjustMode = GetItemValue(context, Item::kdmAdjustMode);
        }
        return false;
    }
};

// A pause is seen only from within the load, since the items are back at 1 afterwards. The test
// therefore hangs a recording function into the page extensions and compares what it saw with the
// library's own pause setting.
TEST_CASE("each library switches its own item off while a whole load takes the settings in again") {
    const struct {
        const char* library;
        FixUpPause pause;
        std::uint32_t uiModeChange;  // during the take-in
        std::uint32_t adjustMode;
    } cases[] = {
        {"user interface", FixUpPause::UIModeChange, 0, 1},
        {"interface", FixUpPause::AdjustMode, 1, 0},
        {"rendering", FixUpPause::None, 1, 1},
    };
    for (const auto& c : cases) {
        CAPTURE(c.library);
        LibraryTraits traits;
        traits.settingsLoadPause = c.pause;
        // The traits are in force before the printer and its context are made, and stay so until
        // the context is gone, because locals are destroyed in reverse order.
        ScopedLibraryTraits scoped(traits);
        WrapperPrinter printer;
        PrinterContext& context = *printer.context;
        std::wstring path = printer.File(L"paused.kst");
        // Both items are 1 in the context and in the file, so a 0 in the record can only come from
        // the pause.
        SetItemValue(context, Item::kdmUIModeChange, 1);
        SetItemValue(context, Item::kdmAdjustMode, 1);
        REQUIRE(SaveSettingsFile(context, path, {}));
        // Put in place after the save, so that the events recorded belong to the load.
        context.work.pageExtensions = {{PageExtensionRow{.event = &PausedItemsRecord::Event}, {}}};
        // No row expects 2, so a merge event that never comes fails the checks instead of passing
        // on values left by the row before.
        PausedItemsRecord::uiModeChange = PausedItemsRecord::adjustMode = 2;

        LoadSettingsFile(context, path, {});
        CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
        CHECK(PausedItemsRecord::uiModeChange == c.uiModeChange);
        CHECK(PausedItemsRecord::adjustMode == c.adjustMode);
        // The pause must end with the load: the item that was 0 during the merge shows the file's
        // 1 again.
        CHECK(GetItemValue(context, Item::kdmUIModeChange) == 1);
        CHECK(GetItemValue(context, Item::kdmAdjustMode) == 1);
    }
}

TEST_CASE("the user's bidirectional results bring back the printer configuration they were saved with") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    // LoadUserBidiResults gets no path, only the context. The file has to lie in the work folder
    // under this very name to be found.
    std::wstring path = printer.WorkFile(L"TK00C171.ini");
    SetItemValue(context, Item::kdmPrinterMemory, 640);
    REQUIRE(SaveSettingsFile(context, path, {SettingsFileFlag::PrinterConfig}));
    // The mark for KLX_kdmBidiFunc is a separate key in the printer-name section, added to the
    // file that the save has just written.
    REQUIRE(WriteIniString(printer.printer.name(), L"BidiFunc", L"1", path));
    // Clears the memory size, so that the 640 checked below must have been read back from the
    // file.
    SetItemValue(context, Item::kdmPrinterMemory, 0);

    LoadUserBidiResults(context);
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    CHECK(GetItemValue(context, Item::kdmPrinterMemory) == 640);
    CHECK(GetItemValue(context, Item::KLX_kdmBidiFunc) == 1);
}

TEST_CASE(
    "only an accepted whole load hands data to the job-control library, and only where the library does") {
    // Takes the calls meant for the job-control library and keeps a list of them by slot. It must
    // be ready before a context is opened.
    JobControlStandIn library;
    REQUIRE(library.ready());
    LibraryTraits interface;
    // The one trait that differs between the two libraries here. `user` keeps the defaults, under
    // which an accepted load hands its data over.
    interface.settingsLoadSyncsJobControl = false;
    const LibraryTraits user;
    const struct {
        const char* name;
        const LibraryTraits& traits;
        bool refused;
        std::uint32_t flags;
        bool handsOver;
    } cases[] = {
        {"accepted", user, false, 0, true},
        {"refused", user, true, 0, false},
        {"trial", user, false, SettingsFileFlag::Quiet, false},
        {"interface library", interface, false, 0, false},
    };
    // Each row opens its own context, so nothing handed over in one row carries into the next.
    for (const auto& c : cases) {
        CAPTURE(c.name);
        ScopedLibraryTraits scoped(c.traits);
        WrapperPrinter printer;
        PrinterContext& context = *printer.context;
        std::wstring path = printer.File(L"jobs.kst");
        REQUIRE(SaveSettingsFile(context, path, {}));
        if (c.refused)
            WriteText(path, WithValue(FileText(path), "KstVersion", "410"));
        // Drops the calls made while the context was opened and the file saved, so that the lists
        // below hold those of the load alone.
        library.ForgetCalls();
        LoadSettingsFile(context, path, {c.flags});
        // Compares two flags: an empty list must go with `handsOver` false and a filled one with
        // true. Opening and setting are checked apart, as either could happen without the other.
        CHECK(library.CallsTo(job_control::Slot::Open).empty() != c.handsOver);
        CHECK(library.CallsTo(job_control::Slot::Set).empty() != c.handsOver);
    }
}

// Loads the same refused file twice, first while the driver folder has no file of that name and
// then with one. The first load must leave the file alone, as there is nothing to replace it with.
TEST_CASE("a refused quality file is replaced only by a copy that the driver has") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    TestFolder driverFolder(L"wrapdriver");
    DriverInfoStandIn driver(driverFolder.path() + L"\\");
    std::wstring path = printer.File(L"fine.ksq");
    // A header with a version that is refused and no settings at all, so any text from a repair is
    // easy to tell from it.
    std::string refused = "[" + WideToAnsi(printer.printer.name()) + "]\r\nKstVersion=410\r\n";
    std::wstring_view language = GetLanguageCode(context);
    // The repair looks for the driver's copy under the same file name in the driver folder. If
    // this path were wrong, the first half of the test would pass for the wrong reason.
    REQUIRE(MakeDriverQualityFilePath(path, context) == driverFolder.File(L"fine.ksq"));

    WriteText(path, refused);
    CHECK(LoadSettingsFile(context, path, {SettingsFileFlag::QualityClass}));
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused);
    CHECK(FileText(path) == refused);

    // The driver's copy is saved with the language code as its section, while the file to repair
    // uses the printer name.
    REQUIRE(SaveSettingsFile(context, driverFolder.File(L"fine.ksq"),
                             {SettingsFileFlag::QualityClass, language}));
    CHECK(LoadSettingsFile(context, path, {SettingsFileFlag::QualityClass}));
    // The repair does not change the verdict of the load that made it: the result is still the
    // refusal, although the file on disk is already the new one.
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused);
    std::string repaired = FileText(path);
    CHECK(repaired != refused);
    // The repaired file has its section under the printer name, not under the language code of the
    // copy it came from, and with the version that loads accept.
    CHECK(SectionOf(repaired, WideToAnsi(printer.printer.name())).find("KstVersion=310\r\n") !=
          std::string::npos);
}

// A save may work on the context's settings while it gathers the stored lists, so the whole block
// is compared after each save, not just the selected items.
TEST_CASE("a save carries the selected stored lists along and leaves the settings as they were") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    SelectStampAndCustomSize(context);
    std::vector<std::uint8_t> before = SettingsBytes(context);
    std::wstring path = printer.File(L"user0002.kst");
    REQUIRE(SaveSettingsFile(context, path, {}));
    CHECK(SettingsBytes(context) == before);
    // Goes into the same file as the save before, which lets the last check show that the
    // driver-name section outlives a save to the language section.
    REQUIRE(SaveSettingsFile(context, path, {SettingsFileFlag::SaveToLanguageSection}));
    CHECK(SettingsBytes(context) == before);
    std::string text = FileText(path);
    std::string language = WideToAnsi(GetLanguageCode(context));
    CHECK(SectionOf(text, language).starts_with("[" + language + "]\r\nKstVersion=310\r\n"));
    CHECK(!SectionOf(text, WideToAnsi(GetDriverName(context))).empty());
}

}  // namespace
}  // namespace kelm::test
