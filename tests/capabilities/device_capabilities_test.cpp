// The device capabilities as programs see them: through the system's DeviceCapabilitiesW, which
// calls the user-interface library's DrvDeviceCapabilities with a null printer handle, and through
// that export called directly.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "kelm/settings_buffer.h"
#include "model/devmode/devmode_layout.h"
#include "settings/environment/settings_paths.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm {
namespace {

using test::TestPrinter;

constexpr DWORD kFailed = 0xffffffff;
constexpr std::uint8_t kGuardByte = 0xab;
constexpr std::size_t kGuardBytes = 64;
constexpr std::size_t kPaperNameChars = 64;
constexpr std::size_t kBinNameChars = 24;

// A caller's buffer of `count` entries of `entrySize` bytes and guard bytes behind them.
class GuardedBuffer {
public:
    GuardedBuffer(std::size_t count, std::size_t entrySize)
        : used_(count * entrySize), bytes_(used_ + kGuardBytes, kGuardByte) {}
    void* data() { return bytes_.data(); }
    const std::uint8_t* bytes() const { return bytes_.data(); }
    bool guardIntact() const {
        return std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(used_), bytes_.end(),
                           [](std::uint8_t byte) { return byte == kGuardByte; });
    }
    // The zero-filled name slot `index` of kPaperNameChars characters, up to its terminator.
    std::wstring Name(std::size_t index, std::size_t slotChars = kPaperNameChars) const {
        std::vector<wchar_t> slot(slotChars);
        std::memcpy(slot.data(), bytes_.data() + index * slotChars * sizeof(wchar_t),
                    slotChars * sizeof(wchar_t));
        return std::wstring(slot.data(), std::find(slot.begin(), slot.end(), L'\0') - slot.begin());
    }
    template <class Entry>
    Entry At(std::size_t index) const {
        Entry entry;
        std::memcpy(&entry, bytes_.data() + index * sizeof(Entry), sizeof(Entry));
        return entry;
    }

private:
    std::size_t used_;
    std::vector<std::uint8_t> bytes_;
};

DWORD Ask(const TestPrinter& printer, WORD capability, void* output = nullptr,
          const DEVMODEW* devmode = nullptr) {
    return static_cast<DWORD>(
        DeviceCapabilitiesW(printer.name().c_str(), L"", capability, static_cast<LPWSTR>(output), devmode));
}

// Asks for the count, then fills a buffer of exactly that many entries; the guard behind it must
// stay.
GuardedBuffer Fill(const TestPrinter& printer, WORD capability, std::size_t entrySize, DWORD* count) {
    *count = Ask(printer, capability);
    REQUIRE(*count != kFailed);
    GuardedBuffer buffer(*count, entrySize);
    CHECK(Ask(printer, capability, buffer.data()) == *count);
    CHECK(buffer.guardIntact());
    return buffer;
}

TEST_CASE("the paper lists are parallel, exact in size, and name the description's papers") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    DWORD papers = 0;
    DWORD sizes = 0;
    const GuardedBuffer codes = Fill(printer, DC_PAPERS, sizeof(WORD), &papers);
    const GuardedBuffer dimensions = Fill(printer, DC_PAPERSIZE, sizeof(POINT), &sizes);
    DWORD names = 0;
    const GuardedBuffer texts = Fill(printer, DC_PAPERNAMES, kPaperNameChars * sizeof(wchar_t), &names);
    CHECK(sizes == papers);
    CHECK(names == papers);
    REQUIRE(papers > 2);

    // A3 leads the list, A4 follows, and each code's size is the description's.
    CHECK(codes.At<WORD>(0) == DMPAPER_A3);
    CHECK(codes.At<WORD>(1) == DMPAPER_A4);
    CHECK(dimensions.At<POINT>(1).x == 2100);
    CHECK(dimensions.At<POINT>(1).y == 2970);
    CHECK(dimensions.At<POINT>(0).x == 2970);
    CHECK(dimensions.At<POINT>(0).y == 4200);
    CHECK(texts.Name(0) == L"A3 (297 x 420 mm)");
    CHECK(texts.Name(1) == L"A4 (210 x 297 mm)");
}

TEST_CASE("paper sources and resolutions") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    DWORD bins = 0;
    const GuardedBuffer codes = Fill(printer, DC_BINS, sizeof(WORD), &bins);
    REQUIRE(bins > 0);
    CHECK(codes.At<WORD>(0) == DMBIN_AUTO);
    DWORD binNames = 0;
    const GuardedBuffer names = Fill(printer, DC_BINNAMES, kBinNameChars * sizeof(wchar_t), &binNames);
    CHECK(binNames == bins);
    CHECK(names.Name(0, kBinNameChars) == L"Auto Select");

    DWORD resolutions = 0;
    const GuardedBuffer pairs = Fill(printer, DC_ENUMRESOLUTIONS, 2 * sizeof(LONG), &resolutions);
    REQUIRE(resolutions >= 1);
    CHECK(pairs.At<LONG>(0) == 600);
    CHECK(pairs.At<LONG>(1) == 600);
}

TEST_CASE("extents, constants and the indexes that are not answered") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    POINTS extent{};
    CHECK(Ask(printer, DC_MINEXTENT, &extent) == (1397u << 16 | 1397u));
    CHECK(extent.x == 1397);
    CHECK(extent.y == 1397);
    CHECK(Ask(printer, DC_MAXEXTENT, &extent) == (4580u << 16 | 3050u));
    CHECK(extent.x == 3050);
    CHECK(extent.y == 4580);

    const struct {
        WORD capability;
        DWORD answer;
    } cases[] = {
        {DC_SIZE, 220},
        {DC_EXTRA, 1016},
        {DC_VERSION, 0x0401},
        {DC_DRIVER, 0x0400},
        {DC_ORIENTATION, 90},
        {DC_COPIES, 999},
        {DC_FILEDEPENDENCIES, 0},
        {DC_PRINTRATEUNIT, 1},
        {DC_NUP, 0},
        {DC_PERSONALITY, 1},
        {DC_BINADJUST, kFailed},
        {DC_EMF_COMPLIANT, kFailed},
        {DC_TRUETYPE, DCTT_BITMAP},
        {DC_DATATYPE_PRODUCED, kFailed},
        {DC_MANUFACTURER, kFailed},
        {DC_MODEL, kFailed},
        {DC_PRINTERMEM, kFailed},
        {DC_MEDIATYPENAMES, kFailed},
        {DC_MEDIATYPES, kFailed},
        {0, kFailed},
        {40, kFailed},
        {DC_DUPLEX, kFailed},
        {DC_PRINTRATE, 0},
        {DC_STAPLE, 0},
    };
    for (const auto& test : cases) {
        CAPTURE(test.capability);
        CHECK(Ask(printer, test.capability) == test.answer);
    }

    wchar_t personality[40];
    std::fill(std::begin(personality), std::end(personality), L'?');
    CHECK(Ask(printer, DC_PERSONALITY, personality) == 1);
    CHECK(std::wstring(personality) == L"KELM");
    CHECK(std::all_of(personality + 4, personality + 32, [](wchar_t c) { return c == 0; }));
    CHECK(personality[32] == L'?');
}

TEST_CASE("the duplex answer reads the printer's Duplex value") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    wchar_t name[] = L"Duplex";
    for (DWORD value : {1u, 0u}) {
        CAPTURE(value);
        REQUIRE(SetPrinterDataW(printer.handle(), name, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                                sizeof value) == ERROR_SUCCESS);
        CHECK(Ask(printer, DC_DUPLEX) == value);
    }
}

// A DEVMODE of the driver's size with the private machine-type byte.
std::vector<std::uint8_t> DevmodeWithMachineType(std::uint8_t machineType) {
    std::vector<std::uint8_t> bytes(sizeof(DEVMODEW) + kPrivateDevmodeSize);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    std::wcscpy(devmode->dmDeviceName, L"KELM");
    devmode->dmSpecVersion = DM_SPECVERSION;
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = kPrivateDevmodeSize;
    bytes[DevmodeOffset::MachineType] = machineType;
    return bytes;
}

TEST_CASE("the colour answer reads the machine type of the printer's stored DEVMODE") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    for (std::uint8_t machineType : {0x03, 0x02}) {
        CAPTURE(machineType);
        std::vector<std::uint8_t> devmode = DevmodeWithMachineType(machineType);
        PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
        REQUIRE(SetPrinterW(printer.handle(), 9, reinterpret_cast<BYTE*>(&info), 0));
        CHECK(Ask(printer, DC_COLORDEVICE) == (machineType & 0x01u));
    }
}

TEST_CASE("the print rate is the install list's pages per minute for the driver") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    const std::wstring installList = CopyInstallListPath(printer.handle(), *GetModelDescriptor().model);
    REQUIRE(!installList.empty());
    // The install list is the installed package's, which the other test programs compare with the
    // package and read meanwhile: it is only read here.
    const UINT pagesPerMinute = GetPrivateProfileIntW(test::kTestDriverName, L"PPM", 0, installList.c_str());
    CHECK(Ask(printer, DC_PRINTRATE) == pagesPerMinute);
    CHECK(Ask(printer, DC_PRINTRATEPPM) == pagesPerMinute);
}

void SetBinaryValue(HANDLE printer, std::wstring name, std::uint32_t value, DWORD size) {
    REQUIRE(SetPrinterDataW(printer, name.data(), REG_BINARY, reinterpret_cast<BYTE*>(&value), size) ==
            ERROR_SUCCESS);
}

TEST_CASE("the media ready are the papers of the fitted trays, each once") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    CHECK(Ask(printer, DC_MEDIAREADY) == 0);

    const struct {
        const wchar_t* field;
        const wchar_t* paper;
        std::uint32_t code;
    } trays[] = {{L"Tray1Field", L"Tray1Paper", DMPAPER_A4},
                 {L"Tray2Field", L"Tray2Paper", DMPAPER_A4},
                 {L"Tray3Field", L"Tray3Paper", 0},
                 {L"Tray4Field", L"Tray4Paper", DMPAPER_A3}};
    for (const auto& tray : trays) {
        SetBinaryValue(printer.handle(), tray.field, 1, 4);
        SetBinaryValue(printer.handle(), tray.paper, tray.code, 2);
    }
    DWORD count = 0;
    const GuardedBuffer names = Fill(printer, DC_MEDIAREADY, kPaperNameChars * sizeof(wchar_t), &count);
    REQUIRE(count == 2);
    CHECK(names.Name(0) == L"A4 (210 x 297 mm)");
    CHECK(names.Name(1) == L"A3 (297 x 420 mm)");
}

TEST_CASE("one buffer may be the DEVMODE and the output") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    const DWORD papers = Ask(printer, DC_PAPERS);
    REQUIRE(papers != kFailed);
    std::vector<WORD> expected(papers);
    Ask(printer, DC_PAPERS, expected.data());

    std::vector<std::uint8_t> shared(std::max<std::size_t>(sizeof(DEVMODEW), papers * sizeof(WORD)));
    auto* devmode = reinterpret_cast<DEVMODEW*>(shared.data());
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmSpecVersion = DM_SPECVERSION;
    devmode->dmFields = DM_PAPERSIZE;
    devmode->dmPaperSize = DMPAPER_A4;
    CHECK((Ask(printer, DC_FIELDS, nullptr, devmode) & DM_PAPERSIZE) != 0);
    CHECK(Ask(printer, DC_PAPERS, shared.data(), devmode) == papers);
    CHECK(std::equal(expected.begin(), expected.end(), reinterpret_cast<const WORD*>(shared.data())));
}

TEST_CASE("the export opens the printer by name for a null handle, and takes an empty device name") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    auto* capabilities = test::UiExport<test::DrvDeviceCapabilitiesFunction>("DrvDeviceCapabilities");
    REQUIRE(static_cast<bool>(capabilities));
    const DWORD papers = Ask(printer, DC_PAPERS);
    std::wstring name = printer.name();
    wchar_t empty[] = L"";
    CHECK(capabilities(nullptr, name.data(), DC_PAPERS, nullptr, nullptr) == papers);
    CHECK(capabilities(printer.handle(), empty, DC_PAPERS, nullptr, nullptr) == papers);
    CHECK(capabilities(printer.handle(), nullptr, DC_BINS, nullptr, nullptr) == Ask(printer, DC_BINS));
    CHECK(capabilities(nullptr, empty, DC_PAPERS, nullptr, nullptr) == kFailed);
    CHECK(capabilities(nullptr, empty, DC_SIZE, nullptr, nullptr) == 220);
}

}  // namespace
}  // namespace kelm
