// An administrator's road with a local printer and with a connection, through the package's
// exports only: initialise, print settings for documents, refresh, upgrade the driver and the
// stored settings, rename, add and remove a connection, remove the printer.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "devmode_items.h"
#include "kelm/model_ids.h"
#include "road_fixture.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// The version the driver's devmode must carry now; the conversion test requires it before it
// derives older ones, so a new settings version has to be entered here.
constexpr std::uint32_t kSettingsVersion = 310;
constexpr std::uint32_t kOlderMinorVersion = 305;
constexpr std::uint32_t kOlderMajorVersion = 209;
constexpr wchar_t kMarker[] = L"set-up marker";

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A set-up writes the help file's name: a marker in its place shows whether one ran since.
bool MarkedSinceSetUp(const TestPrinter& printer) {
    // A missing value compares unequal to the marker, so it counts as a set-up having run. The
    // answer means something only after the marker was written.
    return PrinterText(printer.handle(), L"HelpFileName") == std::optional<std::wstring>(kMarker);
}

// "BidiFunc" is kept in one byte, the flags in four.
void CheckBidiValuesCleared(const TestPrinter& printer) {
    struct Value {
        const wchar_t* name;
        std::size_t size;
    };
    for (const Value value : {Value{L"BidiFlag", sizeof(DWORD)}, Value{L"BidiExFlag", sizeof(DWORD)},
                              Value{L"BidiFunc", sizeof(BYTE)}}) {
        CAPTURE(std::wstring(value.name));
        // The value has to exist with exactly this size: an absent one is an empty optional and
        // fails, as does a zero of another width.
        CHECK(PrinterBytes(printer.handle(), value.name) ==
              std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(value.size, 0)));
    }
}

void CheckListsInPlace(const SettingsView& view) {
    // An empty list would let the loops below pass without checking a single file.
    REQUIRE_FALSE(view.presetFiles.empty());
    REQUIRE_FALSE(view.qualityFiles.empty());
    for (const std::wstring& file : view.presetFiles)
        CHECK(FileExists(file));
    for (const std::wstring& file : view.qualityFiles)
        CHECK(FileExists(file));
}

DWORD PaperCount(const TestPrinter& printer) {
    auto* capabilities = UiExport<DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    std::wstring name = printer.name();
    // Without an output buffer, DC_PAPERS only returns the number of paper sizes.
    return capabilities(printer.handle(), name.data(), DC_PAPERS, nullptr, nullptr);
}

// A new printer initialised as the spooler does when it is installed.
struct InitialisedPrinter {
    // doctest derives each fixture test from this type and builds a new object for it, so every
    // such test starts with its own printer, already initialised. A failed REQUIRE in the
    // constructor ends the test before its body.
    TestPrinter printer{L"road"};
    InitialisedPrinter() {
        REQUIRE(printer.ready());
        REQUIRE(SendPrinterEvent(printer.name(), PrinterEvent::Initialize));
    }
    // Replaces what a set-up writes by a marker.
    void Mark() { REQUIRE(SetPrinterText(printer.handle(), L"HelpFileName", kMarker)); }
};

}  // namespace

TEST_CASE("a new local printer is set up when it is initialised, and documents get its settings") {
    TestPrinter printer(L"road new");
    REQUIRE(printer.ready());
    // Checked before the event, so that the same check afterwards proves that the event did the
    // set-up. The fixture cannot be used here because it has already sent it.
    CHECK_FALSE(IsMarkedSetUp(printer.handle()));
    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::Initialize));

    // The shipped install list names a default package: the printer counts as set up.
    CHECK(IsMarkedSetUp(printer.handle()));
    CHECK(PrinterText(printer.handle(), L"PrinterName") == std::optional<std::wstring>(printer.name()));
    CHECK(PrinterText(printer.handle(), L"DriverName") == std::optional<std::wstring>(kTestDriverName));
    // The fallback to an empty text makes a missing name fail in the same way as an empty one.
    CHECK_FALSE(PrinterText(printer.handle(), L"HelpFileName").value_or(L"").empty());
    CHECK_FALSE(PrinterText(printer.handle(), L"LogFileName").value_or(L"").empty());
    CHECK(PrinterText(printer.handle(), L"DriverGRFileName") ==
          std::optional<std::wstring>(kRenderingLibrary));
    CheckBidiValuesCleared(printer);

    // The install list's package is recorded beside the printer's settings; a package counts as
    // provisioned only when KELM.ini named it.
    const SettingsView view = ViewSettings(printer);
    CHECK(view.Key(L"BatchInstallDone") == L"1");
    CHECK(view.Key(L"PackInstallDone") == L"<absent>");
    CheckListsInPlace(view);

    const Merge merge = MergeDocumentProperties(printer);
    CHECK(merge.answer == IDOK);
    CHECK(IsDriversCurrentDevmode(merge.devmode));
    const auto* fields = reinterpret_cast<const DEVMODEW*>(merge.devmode.data());
    // The devmode's name field holds CCHDEVICENAME characters with its terminator, so a longer
    // printer name is expected cut to one less.
    CHECK(std::wstring(fields->dmDeviceName) == printer.name().substr(0, CCHDEVICENAME - 1));
    CHECK(PaperCount(printer) > 0);
}

TEST_CASE_FIXTURE(InitialisedPrinter,
                  "a printer that is set up keeps its set-up through initialise, default and "
                  "refresh, and an upgraded driver writes its names") {
    // Taken before any further event, as the reference for the file lists after the refresh.
    const SettingsView before = ViewSettings(printer);
    Mark();
    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::Initialize));
    CHECK(MarkedSinceSetUp(printer));

    // No devmode goes in: the driver has to build its default settings by itself, and asking for
    // them must not start a set-up.
    const Conversion byDefault = ConvertDevmode(printer.name(), {}, ConvertMode::DriverDefault);
    CHECK(byDefault.answer);
    CHECK(IsDriversCurrentDevmode(byDefault.devmode));
    CHECK(MarkedSinceSetUp(printer));

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::CacheRefresh));
    CHECK(MarkedSinceSetUp(printer));
    const SettingsView after = ViewSettings(printer);
    CHECK(after.presetFiles == before.presetFiles);
    CHECK(after.qualityFiles == before.qualityFiles);
    CheckListsInPlace(after);

    // A second marker, in a value that the upgrade must rewrite. The one in the help file's name
    // must survive, which tells a rewrite of the driver's names from a full set-up.
    REQUIRE(SetPrinterText(printer.handle(), L"DriverGRFileName", kMarker));
    CHECK(UpgradeDriver(printer.name()));
    CHECK(PrinterText(printer.handle(), L"DriverGRFileName") ==
          std::optional<std::wstring>(kRenderingLibrary));
    CHECK(MarkedSinceSetUp(printer));

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::Delete));
}

TEST_CASE_FIXTURE(InitialisedPrinter,
                  "settings of an older minor version are converted in place, of an older "
                  "major version set up afresh") {
    Merge current = MergeDocumentProperties(printer);
    REQUIRE(current.answer == IDOK);
    REQUIRE(DevmodeSettingsVersion(current.devmode) == kSettingsVersion);
    // A setting to recognise these settings by: if 150 were still there after the major version's
    // conversion, the old values would have been carried over. It is required because that later
    // check would prove nothing without it.
    REQUIRE(SetDevmodeItem(current.devmode, Item::kdmScaleH, 150));

    std::vector<std::uint8_t> olderMinor = current.devmode;
    SetDevmodeSettingsVersion(olderMinor, kOlderMinorVersion);
    // One marker serves both conversions, so the minor version has to come first: it must leave
    // the marker alone, and the major version's set-up then replaces it. In the other order the
    // minor check would fail.
    Mark();
    const Conversion converted = ConvertDevmode(printer.name(), olderMinor, ConvertMode::Convert);
    CHECK(converted.answer);
    CHECK(IsDriversCurrentDevmode(converted.devmode));
    CHECK(MarkedSinceSetUp(printer));

    std::vector<std::uint8_t> olderMajor = current.devmode;
    SetDevmodeSettingsVersion(olderMajor, kOlderMajorVersion);
    // Starts from the same devmode as the minor case, with only the version changed, so the
    // difference in outcome comes from the version.
    const Conversion rebuilt = ConvertDevmode(printer.name(), olderMajor, ConvertMode::Convert);
    CHECK(rebuilt.answer);
    CHECK(IsDriversCurrentDevmode(rebuilt.devmode));
    CHECK(DevmodeItem(rebuilt.devmode, Item::kdmScaleH) != std::optional<std::uint32_t>(150));
    CHECK_FALSE(MarkedSinceSetUp(printer));
    CheckListsInPlace(ViewSettings(printer));
}

TEST_CASE_FIXTURE(InitialisedPrinter,
                  "a renamed printer's records follow its new name at the next document") {
    // The printer itself keeps its name. Storing a different one as its recorded name makes the
    // driver see a rename when the next document asks for settings.
    const std::wstring oldName = printer.name() + L" before";
    REQUIRE(SetPrinterText(printer.handle(), L"PrinterName", oldName));
    const std::wstring bidiIni = ViewSettings(printer).bidiStateIni;
    // An entry in the old name's section, to be found under the current name once the records have
    // moved.
    REQUIRE(WritePrivateProfileStringW(oldName.c_str(), L"BidiOptions", L"7", bidiIni.c_str()));

    const Merge merge = MergeDocumentProperties(printer);
    CHECK(merge.answer == IDOK);
    CHECK(PrinterText(printer.handle(), L"PrinterName") == std::optional<std::wstring>(printer.name()));
    wchar_t moved[8]{};
    // The empty default keeps a missing entry from passing for the moved one.
    GetPrivateProfileStringW(printer.name().c_str(), L"BidiOptions", L"", moved, 8, bidiIni.c_str());
    CHECK(std::wstring(moved) == L"7");
    CheckListsInPlace(ViewSettings(printer));

    // A null key deletes the whole section. Both names are cleared so that this test leaves no
    // entries of its own in the file.
    WritePrivateProfileStringW(oldName.c_str(), nullptr, nullptr, bidiIni.c_str());
    WritePrivateProfileStringW(printer.name().c_str(), nullptr, nullptr, bidiIni.c_str());
}

TEST_CASE("a connection is set up without the print server's printer data, refreshed and removed") {
    TestPrinter printer(L"road connection");
    REQUIRE(printer.ready());
    // A named object, so that it lives to the end of the test and covers every event below.
    const ConnectionStandIn connection(printer.name());
    REQUIRE(connection.active());

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::AddConnection));
    // These are values that a local printer's set-up writes; here each must be missing altogether,
    // not just empty. No Initialize event was sent, so none can stem from one.
    for (const wchar_t* name :
         {L"PrinterName", L"DriverName", L"HelpFileName", L"LogFileName", L"BatchInstallDone"}) {
        CAPTURE(std::wstring(name));
        CHECK_FALSE(PrinterBytes(printer.handle(), name).has_value());
    }
    // Documents must still get complete current settings, although the printer data holds none of
    // those values.
    const Merge merge = MergeDocumentProperties(printer);
    CHECK(merge.answer == IDOK);
    CHECK(IsDriversCurrentDevmode(merge.devmode));

    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::CacheRefresh));
    CHECK(SendPrinterEvent(printer.name(), PrinterEvent::DeleteConnection));
    // Looked at again at the end, since the merge, the refresh and the removal could each have
    // written the name.
    CHECK_FALSE(PrinterBytes(printer.handle(), L"PrinterName").has_value());
}

}  // namespace kelm::test
