// KELMDrvGetCaps through the interface library on a printer of the shipped description: the
// status bitmap, the levels, the lists as a caller asks for them, and the answers with a rule.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "caps_fixture.h"
#include "fenced_bytes.h"

namespace kelm::test {
namespace {

// The bitmap cases below still expect 32 bytes at this level and 64 at the next.
constexpr DWORD kLevelBelowStatusSix = 5;

// Identifiers count from 1 with the highest bit first: 1 is bit 0x80 of byte 0, and 36 is bit 0x10
// of byte 4. Identifier 257 falls in byte 32, beyond a 32-byte bitmap, and so reads as absent.
// Identifier 0 wraps to a huge index and is absent too.
bool HasBit(const std::vector<BYTE>& bitmap, DWORD id) {
    return (id - 1) / 8 < bitmap.size() && (bitmap[(id - 1) / 8] & (0x80u >> ((id - 1) % 8))) != 0;
}

// Asks for the size first and then has the buffer filled. The 0xee filling exposes bytes that the
// library leaves alone: identifier 37 would then read as present. The context must be valid, since
// an answer of -1 would become an enormous size.
std::vector<BYTE> StatusBitmap(HKELMDRV context) {
    std::vector<BYTE> bitmap(static_cast<std::size_t>(Caps(context, KELM_CAPS_STATUS_BITMAP)), 0xee);
    Caps(context, KELM_CAPS_STATUS_BITMAP, bitmap.data());
    return bitmap;
}

TEST_CASE("The status bitmap has the size and the identifiers of the current level") {
    REQUIRE(CapsPrinter().ready());
    struct Case {
        DWORD level;
        LONG size;
        std::vector<DWORD> present;
        std::vector<DWORD> absent;
    };
    // A level is not a plain upper bound: 37 is absent in all four cases, although 38 appears from
    // level 6 on.
    const Case cases[] = {
        {3, 32, {1, 2, 35}, {36, 37, 44, 257}},
        {5, 32, {36}, {37, 38, 257}},
        {6, 64, {38, 45, 257, 264}, {37, 44, 46, 265}},
        {10, 64, {51, 257, 262, 264, 269}, {37, 44, 52, 53, 54, 263, 270}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.level);
        ScopedDriverContext context(CapsPrinterName().c_str(), c.level);
        REQUIRE(context);
        CHECK(Caps(context.get(), KELM_CAPS_STATUS_BITMAP) == c.size);
        const std::vector<BYTE> bitmap = StatusBitmap(context.get());
        // The identifier is passed as the message because CAPTURE names just the level.
        for (DWORD id : c.present)
            CHECK_MESSAGE(HasBit(bitmap, id), id);
        for (DWORD id : c.absent)
            CHECK_MESSAGE(!HasBit(bitmap, id), id);
    }
    CHECK(Caps(nullptr, KELM_CAPS_STATUS_BITMAP) == KELM_FAILED);
}

TEST_CASE("Identifiers beyond the level or unsupported answer 0 and keep the last error") {
    REQUIRE(CapsPrinter().ready());
    {
        ScopedDriverContext context(CapsPrinterName().c_str(), kLevelBelowStatusSix);
        REQUIRE(context);
        // An identifier beyond the level answers 0, which a caller cannot tell from a feature that
        // the printer lacks; it is not the -1 of a failure.
        CHECK(Caps(context.get(), KELM_CAP_ADJUST_MODE) == 0);
        CHECK(Caps(context.get(), KELM_CAP_ADJUST_OBJECT) == 0);
    }
    ScopedDriverContext context(CapsPrinterName().c_str(), 9);
    REQUIRE(context);
    // The export build has no choice of emulation.
    CHECK(Caps(context.get(), KELM_CAP_EMULATIONS) == KELM_FAILED);
    // This error is set on purpose before the loop: the zero answers there, and the successful one
    // after it, must leave it in place. A caller therefore cannot use the last error to judge an
    // answer that did not fail.
    CHECK(Interface().getLastError(context.get()) == KELM_ERROR_NOT_AVAILABLE);
    for (DWORD id : {58u, 59u, 68u, 72u, 80u, 83u, 283u, 600u}) {
        CAPTURE(id);
        CHECK(Caps(context.get(), id) == 0);
    }
    CHECK(Caps(context.get(), KELM_CAP_SETTINGS_FILE) == 1);
    CHECK(Interface().getLastError(context.get()) == KELM_ERROR_NOT_AVAILABLE);
}

// The entry size is what a caller has to provide per entry; the library gets a bare pointer and
// cannot check it.
struct ListCase {
    DWORD id;
    std::size_t entrySize;
};

constexpr std::size_t kValue = sizeof(DWORD);
// Names come in fixed-length slots: KELM_NAME_SHORT for the paper sources and KELM_NAME_LONG for
// the other name lists.
const ListCase kLists[] = {
    {KELM_CAP_PAPER_SOURCES, kValue},
    {KELM_CAP_PAPER_SOURCE_NAMES, KELM_NAME_SHORT},
    {KELM_CAP_MEDIA_TYPES, kValue},
    {KELM_CAP_MEDIA_TYPE_NAMES, KELM_NAME_LONG},
    {KELM_CAP_OUTPUT_TRAYS, kValue},
    {KELM_CAP_OUTPUT_TRAY_NAMES, KELM_NAME_LONG},
    {KELM_CAP_PAPERS, kValue},
    {KELM_CAP_PAPER_NAMES, KELM_NAME_LONG},
    {KELM_CAP_PAPER_SIZES, sizeof(KELM_PAPER_SIZE)},
    {KELM_CAP_MAX_EXTENT, sizeof(KELM_PAPER_EXTENT)},
    {KELM_CAP_SCALE_MAX, sizeof(KELM_SCALE_PAIR)},
    {KELM_CAP_OUTPUT_PAPERS, kValue},
    {KELM_CAP_OUTPUT_PAPER_NAMES, KELM_NAME_LONG},
    {KELM_CAP_JOB_TYPES, kValue},
    {KELM_CAP_WATERMARK_KINDS, kValue},
    {KELM_CAP_WATERMARK_IDS, kValue},
    {KELM_CAP_WATERMARK_NAMES, KELM_NAME_LONG},
    {KELM_CAP_SORT_TYPES, kValue},
    {KELM_CAP_STAPLE_POSITIONS, kValue},
    {KELM_CAP_PUNCH_POSITIONS, kValue},
    {KELM_CAP_PRINT_AREAS, kValue},
    {KELM_CAP_RESOLUTIONS, kValue},
    {KELM_CAP_INSERTED_SHEET_KINDS, kValue},
    {KELM_CAP_COLOR_MODES, kValue},
    {KELM_CAP_STAPLE_CHOICES, kValue},
    {KELM_CAP_PUNCH_CHOICES, kValue},
    {KELM_CAP_FOLD_TYPES, kValue},
    {KELM_CAP_TWO_PLANE_KINDS, kValue},
    {KELM_CAP_PRINT_MACROS, kValue},
    {KELM_CAP_PRINT_MACRO_NAMES, KELM_NAME_LONG},
    {KELM_CAP_BALANCE_MACROS, kValue},
    {KELM_CAP_BALANCE_MACRO_NAMES, KELM_NAME_LONG},
    {KELM_CAP_QUALITY_SETS, kValue},
    {KELM_CAP_QUALITY_SET_NAMES, KELM_NAME_LONG},
    {KELM_CAP_TONER_SAVE_LEVELS, kValue},
    {KELM_CAP_ICM_TYPES, kValue},
    {KELM_CAP_ICM_INTENTS, kValue},
    {KELM_CAP_ICM_INTENT_NAMES, KELM_NAME_LONG},
    {KELM_CAP_COLOR_MATCHING_MODES, kValue},
    {KELM_CAP_COLOR_MATCHING_MODE_NAMES, KELM_NAME_LONG},
};

TEST_CASE("A list answers the same count with a buffer of that many entries and writes only within it") {
    REQUIRE(CapsPrinter().ready());
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    FencedBytes fence(64 * 1024);
    for (const ListCase& list : kLists) {
        CAPTURE(list.id);
        // The question without a buffer gives the count that sizes the buffer below.
        const LONG count = Caps(context.get(), list.id);
        CHECK(count >= KELM_FAILED);
        // With 0 or -1 there are no entries, so there is no buffer to size.
        if (count <= 0)
            continue;
        // The extents and the scale limits answer a value and write one entry.
        const bool single = list.id == KELM_CAP_MAX_EXTENT || list.id == KELM_CAP_SCALE_MAX;
        // The buffer has exactly the size of the answer, so one entry too many lands outside it.
        // Read as a count, the packed scale answer of 400 by 400 would ask for 26214800 entries,
        // far beyond the 64 KB here.
        const std::span<std::uint8_t> buffer = fence.AtEnd((single ? 1 : count) * list.entrySize);
        CHECK(Caps(context.get(), list.id, buffer.data()) == count);
        CHECK(fence.OutsideIntact(buffer));
    }
}

TEST_CASE("The lists of the shipped description") {
    REQUIRE(CapsPrinter().ready());
    // doctest runs the case again from the top for each subcase, so every subcase has a context of
    // its own.
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    HKELMDRV drv = context.get();

    SUBCASE("the watermarks are the interface's own, then each stored one, with its name") {
        const std::vector<DWORD> ids = ValueList(drv, KELM_CAP_WATERMARK_IDS);
        const std::vector<std::string> names = NameList(drv, KELM_CAP_WATERMARK_NAMES, KELM_NAME_LONG);
        REQUIRE(!ids.empty());
        CHECK(ids[0] == KELM_OWN_WATERMARK);
        // The list position doubles as the identifier of a stored watermark: the first stored one
        // is 1, because position 0 belongs to the interface's own.
        for (std::size_t index = 1; index < ids.size(); ++index)
            CHECK(ids[index] == index);
        REQUIRE(names.size() == ids.size());
        // The interface's own watermark has an empty name but still takes a slot, which keeps
        // names and identifiers aligned.
        CHECK(names[0].empty());
    }
    SUBCASE("the numeric limits of the description, with a range half as an unsigned 16-bit number") {
        // Each answer is one LONG. A negative limit comes as its low 16 bits: -50 is 65536 - 50 =
        // 65486. A pair of limits is packed as two 16-bit halves.
        struct Limit {
            DWORD id;
            LONG answer;
        };
        // Brightness -50 to 50, scaling 25 to 400 percent both ways, up to 999 copies.
        const Limit limits[] = {
            {KELM_CAP_BRIGHTNESS_MAX, 50},
            {KELM_CAP_BRIGHTNESS_MIN, 65486},
            {KELM_CAP_SCALE_MAX, 400 << 16 | 400},
            {KELM_CAP_SCALE_MIN, 25 << 16 | 25},
            {KELM_CAP_MAX_COPIES, 999},
        };
        for (const Limit& limit : limits) {
            CAPTURE(limit.id);
            CHECK(Caps(drv, limit.id) == limit.answer);
        }
        // With a buffer, the same limits are also written as two separate members.
        KELM_SCALE_PAIR maxima{};
        Caps(drv, KELM_CAP_SCALE_MAX, &maxima);
        CHECK(maxima.horizontal == 400);
        CHECK(maxima.vertical == 400);
    }
    SUBCASE("the installed hard disk offers proof and security print") {
        CHECK(Caps(drv, KELM_CAP_ACTION_PROOF) == 1);
        CHECK(Caps(drv, KELM_CAP_ACTION_SECURITY) == 1);
    }
    SUBCASE("the output trays start with 0, and a single tray is no choice") {
        const std::vector<DWORD> trays = ValueList(drv, KELM_CAP_OUTPUT_TRAYS);
        REQUIRE(!trays.empty());
        CHECK(trays[0] == 0);
        // Two entries would be 0 plus one real tray, which offers nothing to choose; the list
        // holds 0 alone or 0 with at least two trays.
        CHECK(trays.size() != 2);
        CHECK(std::count(trays.begin(), trays.end(), 0u) == 1);
        CHECK(NameList(drv, KELM_CAP_OUTPUT_TRAY_NAMES, KELM_NAME_LONG).size() == trays.size());
    }
    SUBCASE("without the folding unit the only fold type is none") {
        // The answer may also be 0 or -1, so the list is compared only when it has entries.
        const LONG count = Caps(drv, KELM_CAP_FOLD_TYPES);
        if (count > 0) {
            CHECK(ValueList(drv, KELM_CAP_FOLD_TYPES) == std::vector<DWORD>{0});
        }
        CHECK(count <= 1);
    }
    SUBCASE("the quality sets start with the current quality settings") {
        const std::vector<DWORD> sets = ValueList(drv, KELM_CAP_QUALITY_SETS);
        REQUIRE(!sets.empty());
        CHECK(sets[0] == KELM_CURRENT_QUALITY_SET);
        CHECK(NameList(drv, KELM_CAP_QUALITY_SET_NAMES, KELM_NAME_LONG).size() == sets.size());
    }
    SUBCASE("the paper codes, names and sizes stand side by side") {
        const std::vector<DWORD> papers = ValueList(drv, KELM_CAP_PAPERS);
        REQUIRE(!papers.empty());
        CHECK(NameList(drv, KELM_CAP_PAPER_NAMES, KELM_NAME_LONG).size() == papers.size());
        // Without a buffer the sizes answer their count, which must match the codes so that one
        // index describes the same paper in all three lists.
        CHECK(Caps(drv, KELM_CAP_PAPER_SIZES) == static_cast<LONG>(papers.size()));
    }
    SUBCASE("the extents answer length and width and write them") {
        for (DWORD id : {DWORD{KELM_CAP_MAX_EXTENT}, DWORD{KELM_CAP_MIN_EXTENT}}) {
            KELM_PAPER_EXTENT extent{};
            const LONG answer = Caps(drv, id, &extent);
            // Both members are signed 16-bit numbers. The casts to WORD stop sign extension, which
            // would otherwise let a width above 32767 spill into the half that holds the length.
            CHECK(answer == static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(extent.length)) << 16 |
                                              static_cast<WORD>(extent.width)));
            CHECK(extent.width > 0);
        }
    }
}

// The codes and names the user-interface library answers for the same printer.
std::vector<DWORD> DevicePapers(const std::wstring& printer) {
    // Without an output buffer the call answers the number of papers, or -1 on failure, which ends
    // here as an empty list.
    const int count = DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
    // DC_PAPERS writes 16-bit codes, although the parameter is declared as text; they are widened
    // on return so that they compare with the interface's DWORD list.
    std::vector<WORD> codes(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (count > 0)
        DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERS, reinterpret_cast<wchar_t*>(codes.data()),
                            nullptr);
    return {codes.begin(), codes.end()};
}

std::vector<std::string> DevicePaperNames(const std::wstring& printer) {
    // DC_PAPERNAMES fills slots of 64 characters, and a name that uses its whole slot has no
    // terminator. The length is therefore bounded with wcsnlen, and name n starts at n * 64.
    constexpr std::size_t kChars = 64;
    const int count = DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERNAMES, nullptr, nullptr);
    std::vector<wchar_t> wide(count > 0 ? static_cast<std::size_t>(count) * kChars : 0);
    if (count > 0)
        DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERNAMES, wide.data(), nullptr);
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        // Zeroed anew for each name: with an explicit length the conversion writes no terminator,
        // and keeping back the last byte leaves one in place.
        char slot[KELM_NAME_LONG] = {};
        WideCharToMultiByte(CP_ACP, 0, wide.data() + index * kChars,
                            static_cast<int>(wcsnlen(wide.data() + index * kChars, kChars)), slot,
                            KELM_NAME_LONG - 1, nullptr, nullptr);
        names.emplace_back(slot);
    }
    return names;
}

TEST_CASE("The papers agree with the device capabilities of the user-interface library") {
    REQUIRE(CapsPrinter().ready());
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    const std::vector<DWORD> papers = ValueList(context.get(), KELM_CAP_PAPERS);
    CHECK(!papers.empty());
    // Compares the order as well as the codes, which the loop below needs, since it pairs the
    // names by position.
    CHECK(papers == DevicePapers(CapsPrinter().name()));
    // The custom sizes carry the names and dimensions that users give them, which other programs
    // of a test run may change between the two questions: the standard papers are compared.
    const std::vector<std::string> names = NameList(context.get(), KELM_CAP_PAPER_NAMES, KELM_NAME_LONG);
    const std::vector<std::string> deviceNames = DevicePaperNames(CapsPrinter().name());
    // The loop indexes both name lists by the papers' positions, so both sizes must hold before it
    // starts.
    REQUIRE(names.size() == papers.size());
    REQUIRE(deviceNames.size() == papers.size());
    for (std::size_t index = 0; index < papers.size(); ++index) {
        CAPTURE(papers[index]);
        if (papers[index] < DMPAPER_USER)
            CHECK(names[index] == deviceNames[index]);
    }
}

TEST_CASE("Any identifier at any level answers a count, a value or -1, with and without a buffer") {
    REQUIRE(CapsPrinter().ready());
    // A fixed seed gives the same extra identifiers on every run, so a failure can be repeated.
    std::mt19937 random(20261229);
    std::vector<DWORD> ids;
    for (DWORD id = 0; id <= 600; ++id)
        ids.push_back(id);
    for (int extra = 0; extra < 40; ++extra) {
        const DWORD id = static_cast<DWORD>(random());
        // These two do not follow the rule under test: one answers the address of a record that
        // must be released, and the other would take the test's buffer for such a record.
        if (id != KELM_CAPS_ALL && id != KELM_CAPS_FREE_ALL)
            ids.push_back(id);
    }
    FencedBytes fence(64 * 1024);
    for (DWORD level : {0u, 3u, 6u, 10u}) {
        CAPTURE(level);
        ScopedDriverContext context(CapsPrinterName().c_str(), level);
        REQUIRE(context);
        for (DWORD id : ids) {
            CAPTURE(id);
            CHECK(Caps(context.get(), id) >= KELM_FAILED);
            // An arbitrary identifier does not tell how much it writes, so it gets the whole 64
            // KB.
            const std::span<std::uint8_t> buffer = fence.AtStart(64 * 1024);
            CHECK(Caps(context.get(), id, buffer.data()) >= KELM_FAILED);
        }
    }
}

// Starts from a zeroed record and does not hand on the answer of getStatus, so callers see the
// values alone and not whether the call succeeded.
KELM_STATUS_VALUE Status(HKELMDRV context, DWORD id) {
    KELM_STATUS_VALUE record{};
    Interface().getStatus(context, id, &record, 0);
    return record;
}

// Takes the record by value, so whatever setStatus may write into it does not reach the caller;
// the resolution test passes the same record twice.
LONG SetStatus(HKELMDRV context, DWORD id, KELM_STATUS_VALUE record) {
    return Interface().setStatus(context, id, &record, nullptr, KELM_SET_APPLY);
}

// Resolutions are set only while the interface's own quality set is selected.
LONG SelectOwnQualitySet(HKELMDRV context) {
    // Reads the current record first and changes two members, so the others go back as they were.
    KELM_STATUS_VALUE macros = Status(context, KELM_STATUS_QUALITY_MACROS);
    macros.value3 = KELM_CURRENT_QUALITY_SET;
    macros.enabled = 1;
    return SetStatus(context, KELM_STATUS_QUALITY_MACROS, macros);
}

TEST_CASE("The quality data kept at the enable or later comes back over a changed resolution") {
    REQUIRE(CapsPrinter().ready());
    // Without a context, both calls answer 0, while success is 1.
    CHECK(Interface().saveQualityData(nullptr) == 0);
    CHECK(Interface().restoreQualityData(nullptr) == 0);
    ScopedDriverContext context(CapsPrinterName().c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    HKELMDRV drv = context.get();
    // Read before anything is changed: these two values are what the first restore has to bring
    // back.
    const KELM_STATUS_VALUE atEnable = Status(drv, KELM_STATUS_QUALITY_MACROS);
    const DWORD kept = Status(drv, KELM_STATUS_RESOLUTION).value;
    const std::vector<DWORD> codes = ValueList(drv, KELM_CAP_RESOLUTIONS);
    // Picks a resolution that differs from the present one, since a restore would otherwise change
    // nothing visible. The printer must therefore offer at least two.
    const auto other = std::find_if(codes.begin(), codes.end(), [&](DWORD code) { return code != kept; });
    REQUIRE(other != codes.end());
    KELM_STATUS_VALUE changed{};
    changed.version = 1;
    changed.value = *other;

    REQUIRE(SelectOwnQualitySet(drv) == 0);
    REQUIRE(SetStatus(drv, KELM_STATUS_RESOLUTION, changed) == 0);
    REQUIRE(Status(drv, KELM_STATUS_RESOLUTION).value == *other);
    // Nothing has been saved explicitly yet, so this brings back what was kept at the enable,
    // including the enabled flag that SelectOwnQualitySet has set to 1.
    CHECK(Interface().restoreQualityData(drv) == 1);
    CHECK(Status(drv, KELM_STATUS_RESOLUTION).value == kept);
    CHECK(Status(drv, KELM_STATUS_QUALITY_MACROS).enabled == atEnable.enabled);

    // Selected again because the restore also returned the quality macros to their earlier state;
    // the resolution could otherwise not be set below.
    REQUIRE(SelectOwnQualitySet(drv) == 0);
    // Replaces the data kept at the enable, now with the interface's own quality set selected and
    // the original resolution.
    CHECK(Interface().saveQualityData(drv) == 1);
    REQUIRE(SetStatus(drv, KELM_STATUS_RESOLUTION, changed) == 0);
    CHECK(Interface().restoreQualityData(drv) == 1);
    CHECK(Status(drv, KELM_STATUS_RESOLUTION).value == kept);
    // Tells the two restores apart: this one brings back the own set as it was saved, where the
    // first returned to the state at the enable.
    const KELM_STATUS_VALUE macros = Status(drv, KELM_STATUS_QUALITY_MACROS);
    CHECK(macros.enabled != 0);
    CHECK(macros.value3 == KELM_CURRENT_QUALITY_SET);
}

}  // namespace
}  // namespace kelm::test
