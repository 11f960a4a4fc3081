// The acceptance tests of a private part, and the private header and environment bytes that a
// new DEVMODE starts from.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "kelm/library_traits.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_text.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "settings/environment/registry_settings.h"
#include "settings/takein/environment_setters.h"
#include "settings/takein/private_header.h"
#include "stand_ins.h"
#include "takein_fixture.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// Checks how a private part is accepted and how the header, its texts and the environment bytes of
// a new DEVMODE are written. The acceptance cases change one field of an otherwise current DEVMODE
// and compare three tests of decreasing strictness. The writing cases first fill the memory with a
// marker byte, so that both a missing write and a write too many show up. Library traits are
// switched through a scoped object that is created before the call under test and lasts until the
// end of its pass.
TEST_CASE("a private part is this model's, of this size and of this settings version, or not") {
    // One change to a current DEVMODE. A width of 4 writes value as 32 bits, 1 writes its low
    // byte, and 0 leaves the DEVMODE as built.
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
        std::size_t width;
        std::array<bool, 3> expected;  // current, same model and size, same model
    };
    // Always differs from the model's own type: 1 becomes 0, and anything else becomes 1.
    const std::uint8_t otherType = Model().driverType == 1 ? 0 : 1;
    // The expected answers nest: a DEVMODE that passes a stricter test passes the looser ones too.
    // Another version fails the first test alone, another size the first two, and another
    // signature, model code or driver type all three. The version is tried one below and one above
    // 310, since the strict test wants equality and not a minimum.
    const Case cases[] = {
        {"as built", 0, 0, 0, {true, true, true}},
        {"older minor version", DevmodeOffset::PrivateVersion, 309, 4, {false, true, true}},
        {"newer version", DevmodeOffset::PrivateVersion, 311, 4, {false, true, true}},
        {"other private size", DevmodeOffset::PrivateSize, 1024, 4, {false, false, true}},
        {"other signature", DevmodeOffset::Signature, 0x78697270, 4, {false, false, false}},
        {"other model code", DevmodeOffset::MachineId, Model().modelCode + 1u, 1, {false, false, false}},
        {"other driver type", DevmodeOffset::DriverType, otherType, 1, {false, false, false}},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string_view(test.name));
        // Built anew for each case, so that one case's change does not reach the next.
        std::vector<std::uint8_t> devmode = MakeCurrentDevmode();
        if (test.width == 4)
            Put<std::uint32_t>(std::span(devmode), test.offset, test.value);
        else if (test.width == 1)
            devmode[test.offset] = static_cast<std::uint8_t>(test.value);
        CHECK(IsCurrentPrivateDevmode(devmode) == test.expected[0]);
        CHECK(IsSameModelAndSizeDevmode(devmode) == test.expected[1]);
        CHECK(IsSameModelDevmode(devmode) == test.expected[2]);
    }
    std::vector<std::uint8_t> cut = MakeCurrentDevmode();
    // The DEVMODE now ends just before the driver type byte. The tests have to answer false for
    // it, and for an empty span, without reading past the end.
    cut.resize(DevmodeOffset::DriverType);
    for (std::span<const std::uint8_t> devmode :
         {std::span<const std::uint8_t>{}, std::span(std::as_const(cut))}) {
        CHECK_FALSE(IsCurrentPrivateDevmode(devmode));
        CHECK_FALSE(IsSameModelAndSizeDevmode(devmode));
        CHECK_FALSE(IsSameModelDevmode(devmode));
    }
}

TEST_CASE("the private header carries the mark, the model's signature, sizes, version and area offsets") {
    // 0xee stands for "not written": a byte that still holds it afterwards was left alone.
    std::vector<std::uint8_t> bytes(kDevmodeSize, 0xee);
    std::span<std::uint8_t> devmode(bytes);
    PrinterContext context = MakeContextWith(nullptr);
    WritePrivateHeader(devmode, context);
    // The view is built without a length and so runs up to a zero byte, which proves that the mark
    // is terminated. The signature below is compared by its four bytes alone, with no terminator
    // asked for.
    CHECK(std::string_view(reinterpret_cast<const char*>(&bytes[DevmodeOffset::PrivateMark])) == "KELM");
    CHECK(At<std::uint32_t>(devmode, DevmodeOffset::JobBindingMode) == 0);
    CHECK(std::string_view(reinterpret_cast<const char*>(&bytes[DevmodeOffset::Signature]), 4) == "priv");
    CHECK(At<std::uint32_t>(devmode, DevmodeOffset::PrivateSize) == kPrivateDevmodeSize);
    CHECK(At<std::uint32_t>(devmode, DevmodeOffset::PrivateVersion) == 310);
    CHECK(At<std::uint16_t>(devmode, DevmodeOffset::DocumentAreaOffset) == 0);
    CHECK(At<std::uint16_t>(devmode, DevmodeOffset::PrinterConfigOffset) == 1236);
    CHECK(At<std::uint16_t>(devmode, DevmodeOffset::WorkStoreOffset) == 2256);
    // Only the header's own fields are written.
    CHECK(bytes[DevmodeOffset::IniFileName] == 0xee);
    // The byte right behind the 16-bit work store offset, and below it the byte right before the
    // mark, catch a write that runs over either edge.
    CHECK(bytes[DevmodeOffset::WorkStoreOffset + 2] == 0xee);
    CHECK(bytes[DevmodeOffset::PrivateMark - 1] == 0xee);

    // One field short: the buffer stops where the version would begin. The header is then not
    // written at all, not even the fields that would still fit.
    std::vector<std::uint8_t> shortBytes(DevmodeOffset::PrivateVersion, 0xee);
    WritePrivateHeader(shortBytes, context);
    CHECK(shortBytes == std::vector<std::uint8_t>(DevmodeOffset::PrivateVersion, 0xee));
}

std::wstring ItemText(PrinterContext& context, ItemId item) {
    // The buffer starts zeroed, so the result is an empty string if GetRowString puts nothing into
    // it.
    std::array<wchar_t, 64> text{};
    GetRowString(context, FindItemRow(context, item), text);
    return text.data();
}

TEST_CASE(
    "the header's texts name the ini and versions, and the shared-settings marker where the library "
    "writes it") {
    for (bool marks : {true, false}) {
        CAPTURE(marks);
        LibraryTraits traits;
        // Set before the scope is made from it, so that the marker choice is in force when the
        // strings are written.
        traits.writesSharedSettingsMark = marks;
        ScopedLibraryTraits scope(traits);
        PrinterContext context = MakeContextWith(nullptr);
        std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
        // Filled with 0xff up to the signature, so the zeros and empty texts found below must come
        // from the call and not from fresh memory.
        std::fill(devmode.begin() + DevmodeOffset::IniFileName, devmode.begin() + DevmodeOffset::Signature,
                  0xff);
        WritePrivateHeaderStrings(context);
        CHECK(ItemText(context, Item::kdmIniFileName) == L"TK2ET170.ini");
        CHECK(ItemText(context, Item::kdmiCDCVerStr) == L"01.00");
        CHECK(ItemText(context, Item::kdmiKPJLVerStr) == L"01.00");
        CHECK(ItemText(context, Item::kdmTcomMark) == (marks ? L"TCOMMON" : L""));
        // Version and marker go together: 5 beside TCOMMON, 0 beside an empty text.
        CHECK(GetItemValue(context, Item::kdmTcomVersion) == (marks ? 5u : 0u));
        // These 64 bytes are cleared whether or not the library writes the marker.
        const auto blocks = devmode.subspan(DevmodeOffset::SharedSettingsRequest, 64);
        CHECK(std::ranges::count(blocks, 0) == 64);
        // The texts are zero-filled behind their terminators.
        CHECK(devmode[DevmodeOffset::IniFileName + 15] == 0);
        // TCOMMON has seven letters, so byte 7 is its terminator. With the marker off the text
        // already ends at byte 0, and a zero here shows that the clearing goes further than that.
        CHECK(devmode[DevmodeOffset::SharedSettingsMarker + 7] == 0);
    }
}

TEST_CASE("a new DEVMODE's environment bytes say where the driver runs and what it was asked") {
    FakeRegistry registry;
    // An install count above zero makes the companion application count as installed. With the
    // trait off, its byte must still come out as 0, because the count is then not to be used.
    registry.SetDword(kJobBindingKey, kInstallCountValue, 3);
    for (bool checksCompanion : {true, false}) {
        CAPTURE(checksCompanion);
        LibraryTraits traits;
        traits.defaultsCheckCompanionApp = checksCompanion;
        ScopedLibraryTraits scope(traits);
        for (std::uint32_t setting : {0u, 1u}) {
            CAPTURE(setting);
            PrinterContext context = MakeContextWith(nullptr);
            std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
            // The fill comes before the two items are set, so it cannot overwrite them.
            std::fill(devmode.begin() + EnvironmentByte::CallSource, devmode.end(), 0x77);
            SetItemValue(context, Item::kdmUIModeChange, setting);
            SetItemValue(context, Item::kdmLogCodeUse, setting);
            SetEnvironmentBytes(context);
            // The bytes in offset order from CallSource on. Entries 6 and 9 follow the two items
            // set above, and entry 11 follows the trait. The bidirectional, client, terminal
            // server and administrator entries are asked from the same functions at run time, so
            // the test holds on whatever machine it runs.
            const std::array<std::uint8_t, 17> expected = {
                1,
                static_cast<std::uint8_t>(IsWindows2000OrLater() ? 2 : 1),
                1,
                0,
                0,
                0,
                static_cast<std::uint8_t>(setting),
                static_cast<std::uint8_t>(IsBidiEnabled(context)),
                static_cast<std::uint8_t>(IsClientPrinter(context)),
                static_cast<std::uint8_t>(setting),
                0,
                static_cast<std::uint8_t>(checksCompanion),
                0,
                0,
                static_cast<std::uint8_t>(IsTerminalServer(nullptr)),
                static_cast<std::uint8_t>(IsContextAdministrator(&context)),
                0x77,  // the bidirectional functions are not the defaults' to write
            };
            for (std::size_t i = 0; i < expected.size(); ++i) {
                CAPTURE(EnvironmentByte::CallSource + i);
                CHECK(devmode[EnvironmentByte::CallSource + i] == expected[i]);
            }
        }
    }
}

TEST_CASE("each named environment setter writes its one byte") {
    using Setter = void (*)(PrinterContext&);
    // A setter, the offset of the byte it owns and the value it must leave there.
    struct Case {
        Setter setter;
        std::uint16_t offset;
        std::uint8_t value;
    };
    // Setters come in pairs on one offset, so each pair shows that both of its values can be
    // written.
    const Case cases[] = {
        {SetCallSourceApplication, EnvironmentByte::CallSource, 0},
        {SetCallSourceProperty, EnvironmentByte::CallSource, 1},
        {SetOsKindNt40, EnvironmentByte::OsKind, 1},
        {SetOsKind2000, EnvironmentByte::OsKind, 2},
        {SetBatchInstallOff, EnvironmentByte::BatchInstall, 0},
        {SetBatchInstallOn, EnvironmentByte::BatchInstall, 1},
        {SetPrintLogOff, EnvironmentByte::PrintLog, 0},
        {SetPrintLogOn, EnvironmentByte::PrintLog, 1},
        {SetBidirectionalOff, EnvironmentByte::Bidirectional, 0},
        {SetBidirectionalOn, EnvironmentByte::Bidirectional, 1},
        {SetNoPermissionOff, EnvironmentByte::NoPermission, 0},
        {SetNoPermissionOn, EnvironmentByte::NoPermission, 1},
        {SetPresentUiModeTab, EnvironmentByte::PresentUiMode, 0},
        {SetPresentUiModePreset, EnvironmentByte::PresentUiMode, 1},
        {SetBidiSupportOff, EnvironmentByte::BidiSupport, 0},
        {SetBidiSupportOn, EnvironmentByte::BidiSupport, 1},
        {SetServerClientModeServer, EnvironmentByte::ServerClientMode, 0},
        {SetServerClientModeClient, EnvironmentByte::ServerClientMode, 1},
        {SetUserCodeFixedOff, EnvironmentByte::UserCodeFixed, 0},
        {SetUserCodeFixedOn, EnvironmentByte::UserCodeFixed, 1},
        {SetUserCodeObtainedOff, EnvironmentByte::UserCodeObtained, 0},
        {SetUserCodeObtainedOn, EnvironmentByte::UserCodeObtained, 1},
        {SetDrenkollInstalledOff, EnvironmentByte::DrenkollInstalled, 0},
        {SetDrenkollInstalledOn, EnvironmentByte::DrenkollInstalled, 1},
        {SetPropertyTypeDocument, EnvironmentByte::PropertyType, 0},
        {SetPropertyTypePrinter, EnvironmentByte::PropertyType, 1},
        {SetUserCodeFromDllOff, EnvironmentByte::UserCodeDll, 0},
        {SetUserCodeFromDllOn, EnvironmentByte::UserCodeDll, 1},
    };
    for (const Case& test : cases) {
        CAPTURE(test.offset);
        CAPTURE(int{test.value});
        PrinterContext context = MakeContextWith(nullptr);
        std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
        // 0x55 is none of the values in the table, so a written byte always differs from the fill.
        std::fill(devmode.begin(), devmode.end(), 0x55);
        test.setter(context);
        CHECK(devmode[test.offset] == test.value);
        // Exactly one byte may lose the fill value. Together with the check above, this proves
        // that the setter wrote its own byte and no other.
        CHECK(std::ranges::count(devmode, 0x55) == static_cast<std::ptrdiff_t>(devmode.size() - 1));
    }
    PrinterContext withoutSettings = MakeContextWith(nullptr);
    // A context without a settings buffer: the setter has to return without touching it. There is
    // nothing to compare, so reaching the end is the test.
    withoutSettings.settings.reset();
    SetCallSourceApplication(withoutSettings);
}

}  // namespace
}  // namespace kelm::test
