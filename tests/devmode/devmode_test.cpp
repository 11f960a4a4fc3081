// The DEVMODE's fixed fields are read and written at their offsets, the setters keep only the
// bits the format has, and the sizes follow the system family.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/devmode/devmode_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"

namespace kelm::test {
namespace {

using Devmode = std::array<std::uint8_t, kDevmodeSize>;

// Pins the DEVMODE accessors to fixed byte offsets and checks them against the item table that
// describes the same bytes. The tests write through one route and read through another: setter
// against raw byte, raw byte against getter, accessor against item. At reads a number from raw
// bytes, and MakeContext supplies a context with prepared tables, which the item lookups need. The
// later cases swap the reported system version to get the other set of sizes, and clear what lies
// behind the text of an incoming DEVMODE.
template <typename Number>
Number At(std::span<const std::uint8_t> bytes, std::size_t offset) {
    Number number{};
    // memcpy works at offsets that are not aligned for Number. There is no bounds check, so offset
    // plus the size of Number must lie within bytes.
    std::memcpy(&number, bytes.data() + offset, sizeof number);
    return number;
}

// With openFlags 0 the context has a current DEVMODE; the value 4, used further down, gives one
// without.
PrinterContext MakeContext(std::uint16_t openFlags = 0) {
    PrinterContext context;
    PrepareContextTables(context, openFlags, OpenMode::PropertySheets);
    return context;
}

TEST_CASE("the front-function and second hidden-function setters keep only their low bits") {
    Devmode devmode{};
    // 0xee marks bytes that no setter wrote, so a store that is too wide shows in the neighbours
    // checked at the end.
    devmode.fill(0xee);
    CHECK(SetDevmodeFrontFunc(devmode, 0x1234).data() == devmode.data());
    // The mask leaves 8 bits, but the store is 32 bits wide: the three upper bytes become 0
    // instead of keeping 0xee.
    CHECK(At<std::uint32_t>(devmode, 852) == 0x34);
    CHECK(GetDevmodeFrontFunc(devmode) == 0x34);
    SetDevmodeHidden2Flags(devmode, 0x12345);
    CHECK(At<std::uint32_t>(devmode, 896) == 0x2345);
    CHECK(GetDevmodeHidden2Flags(devmode) == 0x2345);
    SetDevmodeQualityFlags(devmode, 0x2001);
    CHECK(At<std::uint16_t>(devmode, 576) == 0x2001);
    CHECK(devmode[851] == 0xee);
    CHECK(devmode[856] == 0xee);
    CHECK(devmode[900] == 0xee);
    CHECK(devmode[578] == 0xee);
}

TEST_CASE("the header fields are read at their offsets") {
    Devmode devmode{};
    std::memcpy(devmode.data() + 349, "priv", 4);
    const std::uint32_t privateSize = 1016, version = 310;
    std::memcpy(devmode.data() + 353, &privateSize, 4);
    std::memcpy(devmode.data() + 357, &version, 4);
    devmode[368] = 169;
    devmode[810] = 0x3;
    devmode[811] = 1;
    // The signature is read little-endian, with the first character in the lowest byte.
    CHECK(GetDevmodeSignature(devmode) == ('p' | 'r' << 8 | 'i' << 16 | 'v' << 24));
    CHECK(GetDevmodePrivateSize(devmode) == 1016);
    CHECK(GetDevmodePrivateVersion(devmode) == 310);
    CHECK(GetDevmodeMachineId(devmode) == 169);
    CHECK(GetDevmodeMachineType(devmode) == 3);
    CHECK(GetDevmodeDriverType(devmode) == 1);
}

TEST_CASE("a DEVMODE too short for a field reads 0 there and is not written past its end") {
    std::vector<std::uint8_t> bytes(kPublicDevmodeSize + 100, 0x55);
    // The span covers 280 of the 320 bytes. The two fields lie at 852 and 1234, past its end, so
    // the setters must drop the value and the getters answer 0.
    std::span<std::uint8_t> shortDevmode(bytes.data(), bytes.size() - 40);
    SetDevmodeFrontFunc(shortDevmode, 0xff);
    SetDevmodeAdminFlag(shortDevmode, 1);
    CHECK(GetDevmodeFrontFunc(shortDevmode) == 0);
    CHECK(GetDevmodeAdminFlag(shortDevmode) == 0);
    CHECK(std::ranges::all_of(bytes, [](std::uint8_t b) { return b == 0x55; }));
}

TEST_CASE("each environment byte has its own offset, and setters store the low 8 bits") {
    // std::function gives the differently named setters and getters one type, so a single loop can
    // run them against their offsets.
    struct Member {
        std::function<std::span<std::uint8_t>(std::span<std::uint8_t>, std::uint32_t)> set;
        std::function<std::uint8_t(std::span<const std::uint8_t>)> get;
        std::size_t offset;
    };
    for (const Member& m : {
             Member{SetDevmodeCallSource, GetDevmodeCallSource, 1219},
             Member{SetDevmodeOsKind, GetDevmodeOsKind, 1220},
             Member{SetDevmodeBatchInstallFlag, GetDevmodeBatchInstallFlag, 1221},
             Member{SetDevmodePrintLogFlag, GetDevmodePrintLogFlag, 1222},
             Member{SetDevmodeBidirectionalFlag, GetDevmodeBidirectionalFlag, 1223},
             Member{SetDevmodeNoPermissionFlag, GetDevmodeNoPermissionFlag, 1224},
             Member{SetDevmodeServerClientMode, GetDevmodeServerClientMode, 1227},
             Member{SetDevmodePropertyType, GetDevmodePropertyType, 1231},
             Member{SetDevmodeTerminalServerFlag, GetDevmodeTerminalServerFlag, 1233},
             Member{SetDevmodeAdminFlag, GetDevmodeAdminFlag, 1234},
             Member{SetDevmodeBidiFunctions, GetDevmodeBidiFunctions, 1235},
         }) {
        CAPTURE(m.offset);
        Devmode devmode{};
        // 0x1a5 needs nine bits, so a stored 0xa5 shows the cut to a byte. The count of zeros
        // below then shows that no neighbour took the ninth bit.
        CHECK(m.set(devmode, 0x1a5).data() == devmode.data());
        CHECK(devmode[m.offset] == 0xa5);
        CHECK(m.get(devmode) == 0xa5);
        CHECK(std::count(devmode.begin(), devmode.end(), 0) == kDevmodeSize - 1);
    }
    CHECK(EnvironmentByte::BidiFunctions == kDevmodeSize - 1);
}

TEST_CASE("the fixed places of the accessors are those of the items they stand for") {
    const PrinterContext context = MakeContext();
    // A field made of flags has several items at one place: kdmQualityFunc168Line and
    // kdmQualityFunc15 both give the field's offset and its full size of 2.
    struct Place {
        std::size_t offset;
        ItemId item;
        std::uint16_t size;
    };
    for (const Place& p : {
             Place{DevmodeOffset::JobBindingMode, Item::KLX_kdmDrenkoll, 4},
             Place{DevmodeOffset::IniFileName, Item::kdmIniFileName, 16},
             Place{DevmodeOffset::FirstVersionText, Item::kdmiCDCVerStr, 16},
             Place{DevmodeOffset::SecondVersionText, Item::kdmiKPJLVerStr, 16},
             Place{DevmodeOffset::SharedSettingsMarker, Item::kdmTcomMark, 8},
             Place{DevmodeOffset::SharedSettingsVersion, Item::kdmTcomVersion, 1},
             Place{DevmodeOffset::SharedSettingsRequest, Item::kdmTcomMember, 32},
             Place{DevmodeOffset::SharedSettingsAnswer, Item::kdmTcomCaps, 32},
             Place{DevmodeOffset::MachineId, Item::kdmMachineID, 1},
             Place{DevmodeOffset::QualityFlags, Item::kdmQualityFunc168Line, 2},
             Place{DevmodeOffset::QualityFlags, Item::kdmQualityFunc15, 2},
             Place{DevmodeOffset::MachineType, Item::kdmMachineTypeColor, 1},
             Place{DevmodeOffset::MachineType, Item::kdmMachineType7, 1},
             Place{DevmodeOffset::DriverType, Item::kdmDriverType, 1},
             Place{DevmodeOffset::FrontFunc, Item::kdmFrontFunc, 4},
             Place{DevmodeOffset::Hidden2Flags, Item::kdmHidden2Func0, 4},
             Place{DevmodeOffset::Hidden2Flags, Item::kdmHidden2Func31, 4},
         }) {
        CAPTURE(p.item);
        const ItemRow* row = FindItemRow(context, p.item);
        REQUIRE(row != nullptr);
        CHECK(row->area == Area::Document);
        CHECK(row->offset == p.offset);
        CHECK(row->size == p.size);
    }
    // The environment bytes are items 607-623 in order.
    const std::uint16_t first = EnvironmentByte::CallSource;
    for (std::uint16_t offset = first; offset <= EnvironmentByte::BidiFunctions; ++offset) {
        CAPTURE(offset);
        // The distance from the first byte is added to the first item's number, so offset 1235
        // looks up KLX_kdmCallSrc + 16. An item out of order would report another offset.
        const ItemRow* row = FindItemRow(context, static_cast<ItemId>(Item::KLX_kdmCallSrc + offset - first));
        REQUIRE(row != nullptr);
        CHECK(row->area == Area::Document);
        CHECK(row->offset == offset);
        CHECK(row->type == ValueType::UInt8);
    }
    CHECK(FindItemRow(context, Item::KLX_kdmBidiFunc)->offset == DevmodeOffset::EnvironmentBytes + 16);
}

TEST_CASE("what the DEVMODE accessors write, the items read, bit for bit") {
    PrinterContext context = MakeContext();
    std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    SetDevmodeQualityFlags(devmode, 1u << 13);
    CHECK(GetItemValue(context, Item::kdmQualityFuncTextBitmapSupport) == 1);
    CHECK(GetItemValue(context, Item::kdmQualityFunc15) == 0);
    // The setter keeps the low 16 bits, so flag 15 is the last one it can set and flag 16 reads 0.
    SetDevmodeHidden2Flags(devmode, 0xffffffff);
    CHECK(GetItemValue(context, Item::kdmHidden2Func15) == 1);
    CHECK(GetItemValue(context, Item::kdmHidden2Func16) == 0);
    SetDevmodeFrontFunc(devmode, 0x1ff);
    CHECK(GetItemValue(context, Item::kdmFrontFunc) == 0xff);
    // From here the items write and the accessors read. Setting kdmMachineType7 alone yields 0x80,
    // the top bit of the byte.
    SetItemValue(context, Item::kdmMachineType7, 1);
    SetItemValue(context, Item::kdmDriverType, 1);
    SetItemValue(context, Item::kdmMachineID, 169);
    CHECK(GetDevmodeMachineType(devmode) == 0x80);
    CHECK(GetDevmodeDriverType(devmode) == 1);
    CHECK(GetDevmodeMachineId(devmode) == 169);
    SetTerminalServerFlag(context, 0x101);
    CHECK(GetItemValue(context, Item::KLX_kdmTSE) == 1);
    SetItemValue(context, Item::KLX_kdmUserCodeGet, 3);
    CHECK(GetUserCodeObtainedFlag(context) == 3);
}

TEST_CASE("the context forms use the context's DEVMODE, and do nothing without one") {
    PrinterContext context = MakeContext();
    SetPresentUiMode(context, 2);
    // Of 0x101 the low byte is stored, so the byte at 1226 becomes 1.
    SetBidiSupportFlag(context, 0x101);
    SetDrenkollInstalledFlag(context, 1);
    // The DEVMODE starts at the front of the settings bytes, so its offsets index that buffer
    // directly.
    CHECK(context.settings->bytes[1225] == 2);
    CHECK(context.settings->bytes[1226] == 1);
    CHECK(context.settings->bytes[1230] == 1);
    CHECK(GetPresentUiMode(context) == 2);

    // Open flags of 4 leave the context without a DEVMODE: the setter has nowhere to write, and
    // the getter answers 0 rather than the 1 just passed.
    PrinterContext withoutSettings = MakeContext(4);
    SetAdminFlag(withoutSettings, 1);
    CHECK(GetAdminFlag(withoutSettings) == 0);
    CHECK(GetCurrentDevmode(withoutSettings).empty());
}

// Takes the place of GetVersionExW, so its signature and calling convention must match that
// function. VER_PLATFORM_WIN32_WINDOWS with version 4.10 is how Windows 98 reports itself.
BOOL WINAPI ReportWindows98(OSVERSIONINFOW* info) {
    info->dwMajorVersion = 4;
    info->dwMinorVersion = 10;
    info->dwBuildNumber = 1998;
    info->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

TEST_CASE("the sizes are those of the system family") {
    CHECK(GetPublicDevmodeSize() == 220);
    CHECK(GetPrivateDevmodeSize() == 1016);
    CHECK(GetDevmodeSize() == 1236);
    CHECK(GetPrinterConfigSize() == 1020);
    CHECK(GetSettingsBufferSize() == kSettingsBufferSize);
    // The patch is made in the test program's own module, so it concerns calls that go through
    // that module's import. The checks above have to come first, as they expect the sizes of the
    // real system.
    const ImportPatch windows98(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW", &ReportWindows98);
    // Without an active patch the checks below would measure the real system again.
    REQUIRE(windows98.active());
    // 148 + 1024 = 1172: the public part is 72 bytes smaller and the private part 8 larger, 64
    // less in sum, the same difference as between the two buffer sizes.
    CHECK(GetPublicDevmodeSize() == 148);
    CHECK(GetPrivateDevmodeSize() == 1024);
    CHECK(GetDevmodeSize() == 1172);
    CHECK(GetPrinterConfigSize() == 1020);
    CHECK(GetSettingsBufferSize() == kSettingsBufferSize9x);
    CHECK(kSettingsBufferSize - kSettingsBufferSize9x == 64);
    // The buffer keeps room for the larger layout on every system.
    CHECK(sizeof(SettingsBuffer::bytes) == kSettingsBufferSize);
}

TEST_CASE("the text fields of a DEVMODE that comes in keep nothing behind their terminators") {
    std::vector<std::uint8_t> devmode(kDevmodeSize, 0xcd);
    const auto putText = [&](std::size_t offset, const wchar_t* text) {
        // The terminator is copied too, so the 0xcd bytes that have to go start right behind it.
        std::memcpy(devmode.data() + offset, text, (std::wcslen(text) + 1) * sizeof(wchar_t));
    };
    putText(0, L"KELM Printer");
    putText(kFormNameOffset, L"A4");
    // A full name has no terminator in its field: every character stays.
    std::vector<std::uint8_t> full = devmode;
    // Bytes of 'x' form wide characters of 0x7878, so the name field holds no zero character to
    // stop at.
    std::fill_n(full.begin(), kDeviceNameBytes, std::uint8_t{'x'});

    ClearTextFieldTails(devmode);
    ClearTextFieldTails(full);

    const auto zero = [](std::uint8_t b) { return b == 0; };
    // Twelve characters and the terminator take 26 bytes; from there to the end of the field the
    // bytes must be zero.
    const std::size_t nameEnd = (std::wcslen(L"KELM Printer") + 1) * sizeof(wchar_t);
    CHECK(std::wstring(reinterpret_cast<const wchar_t*>(devmode.data())) == L"KELM Printer");
    CHECK(std::all_of(devmode.begin() + nameEnd, devmode.begin() + kDeviceNameBytes, zero));
    CHECK(devmode[kDeviceNameBytes] == 0xcd);  // the field after the name is not touched
    const std::size_t formEnd = kFormNameOffset + 3 * sizeof(wchar_t);
    CHECK(std::all_of(devmode.begin() + formEnd, devmode.begin() + kFormNameOffset + kFormNameBytes, zero));
    CHECK(devmode[kFormNameOffset + kFormNameBytes] == 0xcd);
    CHECK(
        std::all_of(full.begin(), full.begin() + kDeviceNameBytes, [](std::uint8_t b) { return b == 'x'; }));
    // A span too short for the fields is left alone.
    std::vector<std::uint8_t> shortOne(10, 0xcd);
    ClearTextFieldTails(shortOne);
    CHECK(std::all_of(shortOne.begin(), shortOne.end(), [](std::uint8_t b) { return b == 0xcd; }));
}

}  // namespace
}  // namespace kelm::test
