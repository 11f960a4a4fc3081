// KELM_CAPS_ALL: the record of every answer, its layout for 32-bit programs, and its release.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "caps_fixture.h"
#include "import_patch.h"

namespace kelm::test {
namespace {

// The byte offsets of the record in a 32-bit program, which callers compiled elsewhere rely on.
using Caps32 = KELM_CAPABILITIES;
// Pointers are 8 bytes wide in a 64-bit build and move every offset behind the first one, so there
// each assertion passes through its first operand.
constexpr bool k32Bit = sizeof(void*) == 4;
// The last list begins at 576 and takes 8 bytes, a 4-byte count and a 4-byte pointer, which gives
// 584. A member that is added, removed or resized shifts what follows and fails the build here.
static_assert(!k32Bit || sizeof(Caps32) == 584);
static_assert(!k32Bit || offsetof(Caps32, settingsFile) == 4);
static_assert(!k32Bit || offsetof(Caps32, paperSourceNames) == 16);
static_assert(!k32Bit || offsetof(Caps32, color) == 56);
static_assert(!k32Bit || offsetof(Caps32, papers) == 64);
// The lists of paper codes and paper names stand before this one: 64 + 8 + 8 = 80.
static_assert(!k32Bit || offsetof(Caps32, paperSizes) == 80);
static_assert(!k32Bit || offsetof(Caps32, maxExtent) == 88);
static_assert(!k32Bit || offsetof(Caps32, minExtent) == 92);
static_assert(!k32Bit || offsetof(Caps32, outputPapers) == 96);
static_assert(!k32Bit || offsetof(Caps32, maxCopies) == 112);
static_assert(!k32Bit || offsetof(Caps32, jobTypes) == 116);
static_assert(!k32Bit || offsetof(Caps32, scale) == 124);
static_assert(!k32Bit || offsetof(Caps32, scaleMax) == 128);
static_assert(!k32Bit || offsetof(Caps32, duplex) == 148);
static_assert(!k32Bit || offsetof(Caps32, watermarkKinds) == 168);
static_assert(!k32Bit || offsetof(Caps32, watermark) == 176);
static_assert(!k32Bit || offsetof(Caps32, watermarkIds) == 180);
static_assert(!k32Bit || offsetof(Caps32, imageShift) == 196);
static_assert(!k32Bit || offsetof(Caps32, sortTypes) == 216);
static_assert(!k32Bit || offsetof(Caps32, emulations) == 252);
static_assert(!k32Bit || offsetof(Caps32, actionMerge) == 276);
static_assert(!k32Bit || offsetof(Caps32, resolutions) == 296);
static_assert(!k32Bit || offsetof(Caps32, insertedSheetKinds) == 308);
static_assert(!k32Bit || offsetof(Caps32, reserved36) == 316);
// The part that begins here is left zero at the lower level, as the first test checks: 584 - 320 =
// 264 bytes in a 32-bit program.
static_assert(!k32Bit || offsetof(Caps32, stapleChoices) == 320);
static_assert(!k32Bit || offsetof(Caps32, adjustMode) == 336);
static_assert(!k32Bit || offsetof(Caps32, colorModes) == 344);
static_assert(!k32Bit || offsetof(Caps32, brightness) == 352);
static_assert(!k32Bit || offsetof(Caps32, colorBalance) == 388);
static_assert(!k32Bit || offsetof(Caps32, printMacros) == 400);
static_assert(!k32Bit || offsetof(Caps32, userMacro) == 432);
static_assert(!k32Bit || offsetof(Caps32, qualitySets) == 436);
static_assert(!k32Bit || offsetof(Caps32, a4Fit) == 452);
static_assert(!k32Bit || offsetof(Caps32, tonerSaveLevels) == 464);
static_assert(!k32Bit || offsetof(Caps32, colorRevision) == 472);
static_assert(!k32Bit || offsetof(Caps32, imagePrint) == 484);
static_assert(!k32Bit || offsetof(Caps32, foldTypes) == 492);
static_assert(!k32Bit || offsetof(Caps32, separationCycleMax) == 500);
static_assert(!k32Bit || offsetof(Caps32, twoPlaneKinds) == 504);
static_assert(!k32Bit || offsetof(Caps32, reserved80) == 520);
static_assert(!k32Bit || offsetof(Caps32, passwordLength) == 532);
static_assert(!k32Bit || offsetof(Caps32, colorMatching) == 536);
static_assert(!k32Bit || offsetof(Caps32, icmIntentNames) == 556);
static_assert(!k32Bit || offsetof(Caps32, printerSide) == 564);
static_assert(!k32Bit || offsetof(Caps32, colorMatchingModeNames) == 576);

// The address of the record comes back as the numeric answer and no buffer is passed. The record
// belongs to the library's allocation, so each one has to go back through KELM_CAPS_FREE_ALL.
KELM_CAPABILITIES* Aggregate(HKELMDRV context) {
    return reinterpret_cast<KELM_CAPABILITIES*>(Interface().getCaps(context, KELM_CAPS_ALL, nullptr));
}

// Looks at raw bytes, so padding counts as well as members, and one nonzero byte anywhere makes it
// false.
bool IsZero(const void* bytes, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    return std::all_of(begin, begin + size, [](std::uint8_t byte) { return byte == 0; });
}

TEST_CASE("The aggregate record holds the answers of the level and is freed whole") {
    REQUIRE(CapsPrinter().ready());
    struct Case {
        DWORD level;
        std::size_t bitmapSize;
        bool extended;
    };
    for (const Case c : {Case{5, 32, false}, Case{10, 64, true}}) {
        CAPTURE(c.level);
        ScopedDriverContext context(CapsPrinterName().c_str(), c.level);
        REQUIRE(context);
        KELM_CAPABILITIES* record = Aggregate(context.get());
        REQUIRE(record != nullptr);
        REQUIRE(record->statusBitmap != nullptr);
        // Caps is told no length, so the buffer must already have the size of the level's bitmap:
        // 32 bytes at level 5, 64 at level 10.
        std::vector<BYTE> bitmap(c.bitmapSize);
        Caps(context.get(), KELM_CAPS_STATUS_BITMAP, bitmap.data());
        CHECK(std::memcmp(record->statusBitmap, bitmap.data(), c.bitmapSize) == 0);

        CHECK(record->settingsFile == 1);
        const std::vector<DWORD> papers = ValueList(context.get(), KELM_CAP_PAPERS);
        // std::equal reads as many values from the record as the separate question returned, so a
        // different count has to end the test before that.
        REQUIRE(record->papers.count == papers.size());
        CHECK(std::equal(papers.begin(), papers.end(), record->papers.values));
        CHECK(record->paperNames.count == papers.size());
        CHECK(record->paperSizes.count == papers.size());
        // The single answer packs the length into the high 16 bits and the width into the low
        // ones; the mask takes the width.
        CHECK(record->maxExtent.width ==
              static_cast<SHORT>(Caps(context.get(), KELM_CAP_MAX_EXTENT) & 0xffff));
        CHECK(record->maxCopies == Caps(context.get(), KELM_CAP_MAX_COPIES));
        CHECK(record->watermarkIds.count >= 1);
        CHECK(record->watermarkIds.values[0] == KELM_OWN_WATERMARK);

        const std::size_t extendedAt = offsetof(KELM_CAPABILITIES, stapleChoices);
        const bool extendedZero = IsZero(reinterpret_cast<const std::uint8_t*>(record) + extendedAt,
                                         sizeof(KELM_CAPABILITIES) - extendedAt);
        // The two flags must be opposites: at level 5 the tail is all zero and extended is false,
        // at level 10 something in the tail is set and extended is true.
        CHECK(extendedZero != c.extended);
        if (c.extended)
            CHECK(record->qualitySets.count >= 1);
        // One call gives back the record and the lists it points to, so nothing may be read
        // through it afterwards.
        CHECK(Interface().getCaps(context.get(), KELM_CAPS_FREE_ALL, record) == 1);
    }
}

// The printer opens of the interface library while a patch stands.
int printerOpens = 0;
// CountedOpenPrinter calls through this pointer, so it has to be filled after the patch is placed
// and before the interface library opens a printer.
decltype(&OpenPrinterW) realOpenPrinter = nullptr;
BOOL WINAPI CountedOpenPrinter(LPWSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSW defaults) {
    ++printerOpens;
    return realOpenPrinter(name, printer, defaults);
}

TEST_CASE("The aggregate record is built on one printer handle") {
    REQUIRE(CapsPrinter().ready());
    // Created before the patch, so whatever the context opens for itself is not counted.
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    // Replaces the import of the interface library alone; opens made by the test program go
    // straight to the spooler.
    ImportPatch open(InterfaceLibrary(), "winspool.drv", "OpenPrinterW", &CountedOpenPrinter);
    REQUIRE(open.active());
    realOpenPrinter = open.original<std::remove_pointer_t<decltype(realOpenPrinter)>>();
    printerOpens = 0;
    KELM_CAPABILITIES* record = Aggregate(context.get());
    REQUIRE(record != nullptr);
    // Exactly one open for the whole record, so the answers share a handle instead of opening the
    // printer for each list. The check stands before the release, which therefore has no part in
    // the count.
    CHECK(printerOpens == 1);
    CHECK(Interface().getCaps(context.get(), KELM_CAPS_FREE_ALL, record) == 1);
}

TEST_CASE("Releasing no record answers 1, and no context answers -1") {
    REQUIRE(CapsPrinter().ready());
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    CHECK(Interface().getCaps(context.get(), KELM_CAPS_FREE_ALL, nullptr) == 1);
    // The failure is -1 and not null, so a caller that tests the aggregate answer for null alone
    // would take it for a record.
    CHECK(Interface().getCaps(nullptr, KELM_CAPS_ALL, nullptr) == KELM_FAILED);
}

}  // namespace
}  // namespace kelm::test
