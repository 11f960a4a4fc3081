// The spooler's DEVMODE conversion: the sizes it asks for, the default DEVMODE of a printer that
// is set up, and DEVMODEs whose size fields or private parts are not what they seem.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "devmode_spoil.h"
#include "fenced_bytes.h"
#include "kelm/settings_buffer.h"
#include "last_error.h"
#include "model/devmode/devmode_layout.h"
#include "settings/takein/devmode_takein.h"
#include "test_printer.h"
#include "ui_events_fixtures.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

namespace Mode {
constexpr DWORD Convert = 1;
constexpr DWORD Convert351 = 2;
constexpr DWORD DriverDefault = 4;
}  // namespace Mode

constexpr LONG kWholeSize = static_cast<LONG>(kDevmodeSize);
// The 3.51 form has a public part of 188 bytes, followed by this driver's private part in full
// size.
constexpr LONG k351Size = 188 + static_cast<LONG>(kPrivateDevmodeSize);

// The size goes both ways: it brings in the room of the output and comes back with the size
// written or needed. The casts let tests pass const input; that the input's surroundings stay
// unchanged is checked by fences where a test uses them.
BOOL Convert(const TestPrinter& printer, const void* input, void* output, LONG* size, DWORD mode) {
    auto* convert = UiExport<DrvConvertDevModeFunction>("DrvConvertDevMode");
    REQUIRE(static_cast<bool>(convert));
    std::wstring name = printer.name();
    return convert(name.data(), static_cast<DEVMODEW*>(const_cast<void*>(input)),
                   static_cast<DEVMODEW*>(output), size, mode);
}

// Views raw bytes as a DEVMODEW. Buffers may be shorter than the type, so a caller may touch only
// fields that lie within the span.
DEVMODEW& Fields(std::span<std::uint8_t> devmode) { return *reinterpret_cast<DEVMODEW*>(devmode.data()); }

// An output buffer of `room` bytes whose size fields ask for the given form.
void AskForForm(std::span<std::uint8_t> output, WORD publicSize, WORD privateSize) {
    // Wipes the whole buffer first, so nothing found in it after a conversion is left from before.
    // For Mode::Convert the output's own size fields tell the driver which form to write.
    std::fill(output.begin(), output.end(), 0);
    Fields(output).dmSpecVersion = DM_SPECVERSION;
    Fields(output).dmSize = publicSize;
    Fields(output).dmDriverExtra = privateSize;
}

// The printer's stored default DEVMODE made landscape, so that the model's defaults differ from it.
bool StoreLandscapeDevmode(const TestPrinter& printer) {
    // An empty vector means that no DEVMODE could be had; the caller's REQUIRE then ends the test.
    std::vector<std::uint8_t> devmode = ApplicationDevmode(printer);
    if (devmode.empty())
        return false;
    DEVMODEW& fields = Fields(devmode);
    fields.dmOrientation = DMORIENT_LANDSCAPE;
    fields.dmFields |= DM_ORIENTATION;
    // Level 9 holds the per-user default DEVMODE and takes just a pointer, so the vector must live
    // until SetPrinterW returns.
    PRINTER_INFO_9W info{&fields};
    if (!SetPrinterW(printer.handle(), 9, reinterpret_cast<BYTE*>(&info), 0))
        return false;
    DWORD needed = 0;
    // The first call only asks for the size of the block, the second reads it. The result is true
    // only if the printer then reports a DEVMODE; its orientation is not compared here.
    GetPrinterW(printer.handle(), 2, nullptr, 0, &needed);
    std::vector<std::uint8_t> block(needed);
    return GetPrinterW(printer.handle(), 2, block.data(), needed, &needed) &&
           reinterpret_cast<const PRINTER_INFO_2W*>(block.data())->pDevMode != nullptr;
}

// A DEVMODE of another driver: the public part and a private part of its own size and version.
std::vector<std::uint8_t> ForeignDevmode() {
    constexpr WORD kForeignPrivateSize = 48;
    std::vector<std::uint8_t> devmode(kPublicDevmodeSize + kForeignPrivateSize, 0);
    DEVMODEW& fields = Fields(devmode);
    std::wcscpy(fields.dmDeviceName, L"Another printer");
    fields.dmSpecVersion = DM_SPECVERSION;
    fields.dmDriverVersion = 0x0123;
    fields.dmSize = kPublicDevmodeSize;
    fields.dmDriverExtra = kForeignPrivateSize;
    fields.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    fields.dmOrientation = DMORIENT_LANDSCAPE;
    fields.dmPaperSize = DMPAPER_LETTER;
    std::memset(devmode.data() + kPublicDevmodeSize, 0x5a, kForeignPrivateSize);
    return devmode;
}

bool IsDriversDevmode(std::span<const std::uint8_t> devmode) {
    // The length is tested first because first() requires that many bytes. A longer buffer passes
    // too; what follows the first kDevmodeSize bytes is ignored.
    return devmode.size() >= kDevmodeSize && IsCurrentPrivateDevmode(devmode.first(kDevmodeSize));
}

// A set-up records the printer's name in printer data.
bool WasSetUp(const TestPrinter& printer) {
    // Only the presence of the value counts, not its text. A test that writes PrinterName itself
    // makes this true without any set-up and needs another sign, such as HelpFileName.
    return ReadPrinterText(printer.handle(), L"PrinterName").has_value();
}

}  // namespace

TEST_CASE("a conversion into a short buffer asks for the size it needs") {
    TestPrinter printer(L"short buffer");
    REQUIRE(printer.ready());
    struct Case {
        DWORD mode;
        LONG room;
        bool withOutput;
        LONG needed;
    };
    // The rooms cover a small buffer, none at all, a negative size and one byte too few. The last
    // row shows that the size asked for follows the mode: the 3.51 form has its own.
    const Case cases[] = {
        {Mode::DriverDefault, 100, true, kWholeSize}, {Mode::DriverDefault, 0, false, kWholeSize},
        {Mode::DriverDefault, -1, true, kWholeSize},  {Mode::DriverDefault, kWholeSize - 1, true, kWholeSize},
        {Mode::Convert351, 100, true, k351Size},
    };
    const std::vector<std::uint8_t> input = ApplicationDevmode(printer);
    REQUIRE(IsDriversDevmode(input));
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        CAPTURE(c.room);
        FencedBytes fence;
        // Rooms of 0 and -1 still get a one-byte span, since -1 cast to size_t would become a huge
        // length.
        const std::span<std::uint8_t> output = fence.AtEnd(c.room > 0 ? static_cast<std::size_t>(c.room) : 1);
        LONG size = c.room;
        // Sets the last error beforehand, so that the check sees the code of this call and not the
        // same code left over from an earlier round.
        PoisonLastError();
        CHECK_FALSE(Convert(printer, input.data(), c.withOutput ? output.data() : nullptr, &size, c.mode));
        CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
        CHECK(size == c.needed);
        CHECK(fence.OutsideIntact(output));
    }
    PoisonLastError();
    std::vector<std::uint8_t> output(kDevmodeSize);
    // With no size variable the needed size cannot be reported, so this is an invalid parameter
    // and not a short buffer.
    CHECK_FALSE(Convert(printer, input.data(), output.data(), nullptr, Mode::DriverDefault));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // None of the failed calls above may have set the printer up as a side effect.
    CHECK_FALSE(WasSetUp(printer));
}

TEST_CASE("the default DEVMODE of a printer that is set up is the model's, without a set-up") {
    TestPrinter printer(L"driver default");
    REQUIRE(printer.ready());
    // Marks the printer as already set up without writing PrinterName, so WasSetUp can still tell
    // whether the conversion does a set-up.
    REQUIRE(SetPrinterDword(printer.handle(), L"BatchInstallDone", 1));
    // The stored DEVMODE is now landscape. Portrait in the output therefore shows that the default
    // came from the model, not from what the printer has stored.
    REQUIRE(StoreLandscapeDevmode(printer));
    FencedBytes fence;
    const std::span<std::uint8_t> output = fence.AtEnd(kDevmodeSize);
    LONG size = kWholeSize;
    // A driver default needs no input DEVMODE, so null is passed.
    CHECK(Convert(printer, nullptr, output.data(), &size, Mode::DriverDefault));
    CHECK(size == kWholeSize);
    CHECK(IsDriversDevmode(output));
    CHECK(Fields(output).dmOrientation == DMORIENT_PORTRAIT);
    CHECK(fence.OutsideIntact(output));
    CHECK_FALSE(WasSetUp(printer));
}

TEST_CASE("a conversion stays within the sizes its DEVMODEs declare") {
    TestPrinter printer(L"declared sizes");
    REQUIRE(printer.ready());
    const std::vector<std::uint8_t> devmode = ApplicationDevmode(printer);
    REQUIRE(IsDriversDevmode(devmode));
    FencedBytes inputFence;
    const std::span<std::uint8_t> input = inputFence.Place(devmode);

    SUBCASE("an output whose size fields claim more than its room") {
        FencedBytes fence;
        const std::span<std::uint8_t> output = fence.AtEnd(kPublicDevmodeSize + 100);
        // The size fields promise the whole private part, but the buffer has room for only 100
        // bytes of it.
        AskForForm(output, kPublicDevmodeSize, kPrivateDevmodeSize);
        LONG size = static_cast<LONG>(output.size());
        PoisonLastError();
        CHECK_FALSE(Convert(printer, input.data(), output.data(), &size, Mode::Convert));
        // Not ERROR_INSUFFICIENT_BUFFER as in the short-buffer test: there the room was too small
        // for the mode's form, here the output's declared sizes contradict the room that is
        // passed.
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
        CHECK(fence.OutsideIntact(output));
        CHECK_FALSE(WasSetUp(printer));
    }
    SUBCASE("a shorter public form of an older settings version that sets the printer up again") {
        // Major version 2 predates every conversion.
        constexpr std::uint32_t kOldVersion = 201;
        // memcpy writes the version without needing the offset to be aligned for a 32-bit access.
        std::memcpy(input.data() + DevmodeOffset::PrivateVersion, &kOldVersion, sizeof kOldVersion);
        constexpr WORD kShortPublic = 212;
        FencedBytes fence;
        // The private part has to follow directly after the 212 public bytes, so the room is the
        // sum of the two and not kDevmodeSize.
        const std::span<std::uint8_t> output = fence.AtEnd(kShortPublic + kPrivateDevmodeSize);
        AskForForm(output, kShortPublic, kPrivateDevmodeSize);
        LONG size = static_cast<LONG>(output.size());
        CHECK(Convert(printer, input.data(), output.data(), &size, Mode::Convert));
        CHECK(size == static_cast<LONG>(output.size()));
        CHECK(Fields(output).dmSize == kShortPublic);
        CHECK(Fields(output).dmDriverExtra == kPrivateDevmodeSize);
        CHECK(fence.OutsideIntact(output));
        // The old version is what triggers the set-up here; the current version converts without
        // one, as a later test checks.
        CHECK(WasSetUp(printer));
    }
    // Runs after either subcase and shows that nothing was written around the input.
    CHECK(inputFence.OutsideIntact(input));
}

TEST_CASE("another driver's DEVMODE sets up only a printer that is not set up yet") {
    const std::vector<std::uint8_t> foreign = ForeignDevmode();
    enum class Before { NotSetUp, BatchInstalled, SetUpUnderItsName };
    for (const Before before : {Before::NotSetUp, Before::BatchInstalled, Before::SetUpUnderItsName}) {
        CAPTURE(static_cast<int>(before));
        // A new printer in each round, as a set-up leaves printer data behind that would spoil the
        // next state.
        TestPrinter printer(L"foreign devmode");
        REQUIRE(printer.ready());
        if (before == Before::BatchInstalled)
            REQUIRE(SetPrinterDword(printer.handle(), L"BatchInstallDone", 1));
        // Either mark alone must be enough to prevent a set-up: BatchInstallDone, or PrinterName
        // holding the printer's own name.
        if (before == Before::SetUpUnderItsName)
            REQUIRE(SetPrinterText(printer.handle(), L"PrinterName", printer.name()));
        std::vector<std::uint8_t> output(kDevmodeSize);
        AskForForm(output, kPublicDevmodeSize, kPrivateDevmodeSize);
        LONG size = kWholeSize;
        CHECK(Convert(printer, foreign.data(), output.data(), &size, Mode::Convert));
        CHECK(IsDriversDevmode(output));
        // A set-up of the printer records its help file in printer data.
        const bool setUp = ReadPrinterText(printer.handle(), L"HelpFileName").has_value();
        // Decided by HelpFileName because the third state writes PrinterName itself, which would
        // make WasSetUp true in any case.
        CHECK(setUp == (before == Before::NotSetUp));
        if (!setUp) {
            // The public fields come across; the printer keeps its own settings.
            CHECK(Fields(output).dmOrientation == DMORIENT_LANDSCAPE);
            CHECK(Fields(output).dmPaperSize == DMPAPER_LETTER);
        }
    }
}

TEST_CASE("a DEVMODE of the current settings version converts without a set-up") {
    TestPrinter printer(L"same version");
    REQUIRE(printer.ready());
    const std::vector<std::uint8_t> input = ApplicationDevmode(printer);
    REQUIRE(IsDriversDevmode(input));
    std::vector<std::uint8_t> output(kDevmodeSize);
    AskForForm(output, kPublicDevmodeSize, kPrivateDevmodeSize);
    LONG size = kWholeSize;
    CHECK(Convert(printer, input.data(), output.data(), &size, Mode::Convert));
    CHECK(size == kWholeSize);
    CHECK(IsDriversDevmode(output));
    CHECK_FALSE(WasSetUp(printer));
    // The 3.51 form converts and does nothing more.
    std::vector<std::uint8_t> old(static_cast<std::size_t>(k351Size));
    // The call before used size as its output, so the room for the smaller form has to be entered
    // again.
    size = k351Size;
    // The buffer is all zero and asks for no form; the mode alone selects it, so the 188 checked
    // next comes from the conversion.
    CHECK(Convert(printer, input.data(), old.data(), &size, Mode::Convert351));
    CHECK(Fields(old).dmSize == 188);
    CHECK_FALSE(WasSetUp(printer));
}

TEST_CASE("pending provisioning sets the printer up at a conversion, whatever the settings version") {
    TestPrinter printer(L"pending provisioning");
    REQUIRE(printer.ready());
    // Taken before the provisioning is written, so reading the DEVMODE cannot be what uses it up.
    const std::vector<std::uint8_t> input = ApplicationDevmode(printer);
    REQUIRE(IsDriversDevmode(input));
    // Must stay alive through the conversion and the checks, since it is asked at the end whether
    // anything is still pending.
    const PendingProvisioning pending(printer.name());
    REQUIRE(pending.written());
    FencedBytes fence;
    const std::span<std::uint8_t> output = fence.AtEnd(kDevmodeSize);
    AskForForm(output, kPublicDevmodeSize, kPrivateDevmodeSize);
    LONG size = kWholeSize;
    CHECK(Convert(printer, input.data(), output.data(), &size, Mode::Convert));
    CHECK(IsDriversDevmode(output));
    CHECK(fence.OutsideIntact(output));
    // The input has the current settings version, which alone causes no set-up, so the pending
    // provisioning must be the cause.
    CHECK(WasSetUp(printer));
    CHECK_FALSE(pending.pending());
}

TEST_CASE("spoilt DEVMODEs convert, or fail, within their declared sizes") {
    TestPrinter printer(L"spoilt conversion");
    REQUIRE(printer.ready());
    const std::vector<std::uint8_t> own = ApplicationDevmode(printer);
    REQUIRE(IsDriversDevmode(own));
    constexpr std::uint32_t kSeed = 20261229;
    constexpr int kRounds = 12;
    // A fixed seed gives the same engine sequence in each run, so a failing round can be repeated.
    std::mt19937 random(kSeed);
    for (int round = 0; round < kRounds; ++round) {
        CAPTURE(round);
        // Even rounds spoil the sizes, odd ones the versions: six of each in the 12 rounds.
        const Spoilt spoilt = round % 2 == 0 ? Spoilt::Sizes : Spoilt::Versions;
        const std::vector<std::uint8_t> bytes = Spoil(own, spoilt, 0, random);
        FencedBytes inputFence(kLargestClaim);
        const std::span<std::uint8_t> input = inputFence.Place(bytes);
        // The output asks for a form drawn like the input's sizes, in a room that may be short.
        const std::vector<std::uint8_t> form = Spoil(own, Spoilt::Sizes, 0, random);
        // Never more than kDevmodeSize. A form that is longer is cut off here, yet its size fields
        // still claim the full length, which gives the short room.
        const std::size_t room = std::min<std::size_t>(form.size(), kDevmodeSize);
        FencedBytes fence(kLargestClaim);
        const std::span<std::uint8_t> output = fence.AtEnd(room);
        // Copies the form's start, including its size fields, because the driver reads from the
        // output what it is asked to write.
        std::copy(form.begin(), form.begin() + static_cast<std::ptrdiff_t>(room), output.begin());
        LONG size = static_cast<LONG>(room);
        // The result is ignored on purpose, as a spoilt DEVMODE may convert or fail. What counts
        // is that no byte outside either buffer changes.
        Convert(printer, input.data(), output.data(), &size, Mode::Convert);
        CHECK(fence.OutsideIntact(output));
        CHECK(inputFence.OutsideIntact(input));
    }
}

}  // namespace kelm::test
