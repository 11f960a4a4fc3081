// The DEVMODE that a context opened on a printer starts from: the printer's stored one where it
// may be taken, else the built defaults.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "kelm/library_traits.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "settings/context/context_open.h"
#include "settings/context/parked_contexts.h"
#include "settings/resources/display_language.h"
#include "takein_fixture.h"
#include "test_library_traits.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// Stores a DEVMODE on a real test printer, opens a context on that printer and reads the context's
// items to see where its settings came from. StoredDevmode builds a DEVMODE with a recognisable
// number of copies, StoreDevmode hands it to the spooler, and Open creates the context for a given
// kind. The order matters: the DEVMODE must be stored before the context is opened, since the open
// is what reads it.
constexpr std::uint16_t kFullKind = 0;
// With this kind the defaults are built first, and the stored DEVMODE goes over them if its
// settings version is current.
constexpr std::uint16_t kDefaultsKind = 3;
// Must differ from the model's default number of copies, because this number alone tells a taken
// DEVMODE from the built defaults.
constexpr std::uint32_t kStoredCopies = 7;

// Stores `devmode` as the printer's default DEVMODE.
bool StoreDevmode(HANDLE printer, std::vector<std::uint8_t> devmode) {
    // The printer's level 2 data is read, changed and written back whole, so the port, the driver
    // and the other fields keep their values. The DEVMODE is taken by value and lives until
    // SetPrinterW returns.
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> info(needed);
    if (needed == 0 || !GetPrinterW(printer, 2, info.data(), needed, &needed))
        return false;
    auto* printerInfo = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
    printerInfo->pDevMode = reinterpret_cast<DEVMODEW*>(devmode.data());
    // A null descriptor leaves the printer's security as it is.
    printerInfo->pSecurityDescriptor = nullptr;
    return SetPrinterW(printer, 2, info.data(), 0) != FALSE;
}

std::unique_ptr<PrinterContext> Open(const TestPrinter& printer, std::uint16_t kind) {
    // Contexts parked by an earlier open are expired first, so that this one starts from what the
    // printer holds now. The tests reopen the same printer after storing something else.
    ExpireParkedContexts(true);
    return OpenPrinterContextEx(printer.handle(), printer.handle(), kind, OpenMode::PropertySheets);
}

std::wstring ItemText(PrinterContext& context, ItemId item) {
    std::array<wchar_t, 64> text{};
    GetRowString(context, FindItemRow(context, item), text);
    return text.data();
}

// A DEVMODE of this driver and model with its own number of copies and settings version.
std::vector<std::uint8_t> StoredDevmode(std::uint32_t settingsVersion) {
    std::vector<std::uint8_t> devmode = MakeCurrentDevmode();
    // The device name is the first field of a DEVMODEW, so the start of the bytes is its address.
    // The length passed includes the terminator.
    lstrcpynW(reinterpret_cast<wchar_t*>(devmode.data()), L"KELM", CCHDEVICENAME);
    PutItem(devmode, Item::dmCopies, kStoredCopies);
    Put<std::uint32_t>(std::span(devmode), DevmodeOffset::PrivateVersion, settingsVersion);
    return devmode;
}

TEST_CASE("a context opened to build defaults gets the private header and the description's defaults") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    // A stored DEVMODE that is not current is not copied over the defaults.
    REQUIRE(StoreDevmode(printer.handle(), StoredDevmode(309)));
    auto context = Open(printer, kDefaultsKind);
    REQUIRE(context);
    // A view into the context's own settings, valid while the context lives.
    std::span<std::uint8_t> devmode = GetCurrentDevmode(*context);
    CHECK(std::string(reinterpret_cast<const char*>(&devmode[DevmodeOffset::PrivateMark])) == "KELM");
    CHECK(At<std::uint32_t>(devmode, DevmodeOffset::PrivateVersion) == Model().settingsVersion);
    CHECK(At<std::uint32_t>(devmode, DevmodeOffset::PrivateSize) == kPrivateDevmodeSize);
    CHECK(ItemText(*context, Item::kdmTcomMark) == L"TCOMMON");
    CHECK(GetItemValue(*context, Item::kdmTcomVersion) == 5);
    CHECK(std::ranges::count(devmode.subspan(DevmodeOffset::SharedSettingsRequest, 64), 0) == 64);
    // The item is read as a signed byte and lies 119 below the described default: a default of 119
    // is held as 0, and one of 118 as -1, the byte 0xff.
    CHECK(static_cast<std::int8_t>(GetItemValue(*context, Item::kdmPresetNo)) ==
          static_cast<std::int32_t>(GetOptionDefault(*context, Item::kdmPresetNo)) - 119);
    CHECK(ItemText(*context, Item::wdmDriverVersion) == L"4.88");
    CHECK(devmode[EnvironmentByte::CallSource] == 1);
    // The saved copy equals the working settings, so a freshly opened context shows no change.
    CHECK(context->saved->bytes == context->settings->bytes);
    CHECK(IsCurrentPrivateDevmode(devmode));
    CHECK(ItemText(*context, Item::kdmHFFontName) == L"Arial");
    CHECK(ItemText(*context, Item::kdmCopyProtectFontName) == L"Arial");
    CHECK(GetItemValue(*context, Item::kdmLanguageID) == GetHelpFileLanguageIndex(*context));
    CHECK(GetItemValue(*context, Item::kdmDspLanguageID) == GetHelpFileLanguageIndex(*context));
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::Size) == kPublicDevmodeSize);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverExtra) == kPrivateDevmodeSize);
    CHECK(At<std::uint16_t>(devmode, DevmodeHeader::DriverVersion) == Model().driverVersion);
    // The model's own number and not the stored 7, which confirms that the version 309 DEVMODE was
    // left aside.
    CHECK(GetItemValue(*context, Item::dmCopies) == static_cast<std::uint32_t>(Model().defaultCopies));
}

TEST_CASE(
    "the printer's stored DEVMODE is taken by its model and size, and kind 3 takes only a current "
    "one over its defaults") {
    struct Case {
        std::uint32_t version;
        std::uint16_t kind;
        bool taken;
    };
    // Version 309 makes the difference: the full kind takes it by model and size, while kind 3
    // refuses it and keeps its defaults.
    const Case cases[] = {
        {Model().settingsVersion, kFullKind, true},
        {309, kFullKind, true},
        {Model().settingsVersion, kDefaultsKind, true},
        {309, kDefaultsKind, false},
    };
    TestPrinter printer;
    REQUIRE(printer.ready());
    for (const Case& test : cases) {
        CAPTURE(test.version);
        CAPTURE(test.kind);
        REQUIRE(StoreDevmode(printer.handle(), StoredDevmode(test.version)));
        auto context = Open(printer, test.kind);
        REQUIRE(context);
        CHECK((GetItemValue(*context, Item::dmCopies) == kStoredCopies) == test.taken);
    }
}

TEST_CASE("under a stored DEVMODE the work store takes its defaults where the library resets it") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    REQUIRE(StoreDevmode(printer.handle(), StoredDevmode(Model().settingsVersion)));
    for (bool resets : {true, false}) {
        CAPTURE(resets);
        LibraryTraits traits;
        traits.storedDevmodeResetsWorkStore = resets;
        ScopedLibraryTraits scope(traits);
        auto context = Open(printer, kFullKind);
        REQUIRE(context);
        // Makes sure the stored DEVMODE was really taken; otherwise the driver version below could
        // come from the built defaults.
        REQUIRE(GetItemValue(*context, Item::dmCopies) == kStoredCopies);
        CHECK(ItemText(*context, Item::wdmDriverVersion) == (resets ? L"4.88" : L""));
        // StoredDevmode leaves this field at zero, so 2256 has been written during the open, with
        // or without the reset.
        CHECK(At<std::uint16_t>(GetCurrentDevmode(*context), DevmodeOffset::WorkStoreOffset) == 2256);
    }
}

}  // namespace
}  // namespace kelm::test
