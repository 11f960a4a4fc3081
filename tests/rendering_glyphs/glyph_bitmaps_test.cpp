// Text sent as glyph bitmaps: downloads and runs for plain text, bitmap records glyph by glyph
// for the rest, the glyph cache across pages and documents, and the failures on the way.
#include <doctest/doctest.h>

#include <cstring>
#include <string>

#include "allocation_control.h"
#include "device/device_record.h"
#include "display_list/record_fields.h"
#include "glyph_writer_fixture.h"
#include "job/document.h"
#include "service_functions.h"
#include "service_override.h"
#include "text/glyph_bitmaps.h"

using namespace kelm::rendering;
using namespace kelm::test;
using engine::EngineString;

namespace {

// Byte offsets the checks below read records by. A run's entries begin at 36 and take 6 bytes: a
// signed 16-bit step across, one down, and the 16-bit code. A download's bits begin at 28, a
// bitmap record's at 64.
constexpr std::size_t kRunEntries = 36;
constexpr std::size_t kRunEntrySize = 6;
constexpr std::size_t kDownloadData = 28;
constexpr std::size_t kBitmapData = 64;

// The upper left corner of the glyph's bitmap on the page: the position in the string plus the
// offset of the bits from the glyph origin. Records carry this corner, so expected values go
// through here first.
POINTL Corner(const POINTL& position, const EngineBits& bits) {
    return {position.x + bits.origin.x, position.y + bits.origin.y};
}

// Checks a download record against the engine's glyph.
void CheckDownload(const ListRecord& record, wchar_t character, const EngineBits& bits) {
    // Stops the test here on another opcode, since the offsets below have a meaning only in a
    // download record.
    REQUIRE(record.opcode == Opcode::GlyphDownload);
    CHECK(record.U16(24) == character);
    CHECK(record.U32(12) == bits.width);
    CHECK(record.U32(16) == bits.height);
    // The record's length covers the 28 bytes before the bits and the data size stored at offset
    // 8, rounded up to a multiple of 4: 10 bytes of data give 38, so a length of 40.
    CHECK(record.U32(4) == RoundUp4(kDownloadData + record.U32(8)));
    CHECK(GlyphWriterFixture::RowsOf(record, kDownloadData, record.U32(8), record.U8(26), bits) == bits.rows);
}

// Ends the page as DrvSendPage does, without a companion library or page framing.
void EndPage(DeviceRecord& device) {
    device.passThrough = 1;
    device.pageNumber = 1;
    device.state |= DeviceState::PageOpen;
    REQUIRE(SendPage(device));
}

// GDI has no bits for the glyph of this handle.
HGLYPH missingGlyph = 0;
ULONG APIENTRY WithoutOneGlyph(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data) {
    if (count != 0 && glyphs != nullptr && glyphs[0] == missingGlyph)
        return 0;
    return engine::services::FONTOBJ_cGetGlyphs(font, mode, count, glyphs, data);
}

// The list of `fullDevice` has no room left, and no memory for more, when the engine is asked for
// the bits of `lastRoomBefore`: the download of that glyph cannot be written. Once only.
DeviceRecord* fullDevice = nullptr;
HGLYPH lastRoomBefore = 0;
// Stands in for the engine's service to bring about the failure in mid-string: the trap is sprung
// after earlier glyphs were written and before the record of this one, and the bits themselves are
// still delivered.
ULONG APIENTRY FillingListBeforeGlyph(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data) {
    if (fullDevice != nullptr && count != 0 && glyphs != nullptr && glyphs[0] == lastRoomBefore) {
        const DisplayListChunk& tail = fullDevice->output.chunks.back();
        // Asks for one byte less than the tail chunk has left, so the next record cannot fit there
        // and needs a new chunk.
        CHECK(AllocDisplayListRecord(fullDevice->output, tail.capacity - tail.used - 1) != nullptr);
        // The threshold is the chunk size, so smaller requests still succeed and the one failure
        // is kept for the new chunk.
        FailAllocations(kDisplayListChunkSize, 1);
        // Disarms the hook, so a second request for the same glyph passes straight through. The
        // test also reads the null pointer as proof that the trap was reached.
        fullDevice = nullptr;
    }
    return engine::services::FONTOBJ_cGetGlyphs(font, mode, count, glyphs, data);
}

// The opcodes of the records in the list's last chunk.
std::vector<int> TailOpcodes(const DeviceRecord& device) {
    // Reading the last chunk alone leaves out the filler record that FillingListBeforeGlyph puts
    // in the full one.
    const DisplayListChunk& tail = device.output.chunks.back();
    const std::vector<std::uint8_t> bytes(tail.space.get(), tail.space.get() + tail.used);
    std::vector<int> opcodes;
    constexpr std::size_t kLengthField = 4;
    // Steps from record to record by the length at offset 4. The condition keeps the four bytes of
    // that field inside the copied data.
    for (std::size_t offset = 0; offset + kLengthField + 4 <= bytes.size();) {
        opcodes.push_back(bytes[offset]);
        const std::uint32_t length = U32At(bytes, offset + kLengthField);
        // A length of 0 would keep the offset where it is and the loop would not end.
        if (length == 0)
            break;
        offset += length;
    }
    return opcodes;
}

}  // namespace

// The string repeats its first letter: \"abca\" has four glyphs but three distinct ones, so three
// downloads (0x54) come before one run (0x55) of four entries.
TEST_CASE("Plain text downloads each new glyph once a page and cites every glyph in a run") {
    GlyphWriterFixture fixture;
    EngineString text(fixture.font, L"abca", {100, 200});
    const std::vector<GLYPHPOS>& glyphs = text.glyphs();
    REQUIRE(fixture.Write(text));
    std::vector<ListRecord> records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x54, 0x54, 0x54, 0x55});
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(records[i].U8(2) == GlyphFlag::Characters);
        CheckDownload(records[i], L"abc"[i], fixture.BitsOf(glyphs[i]));
    }
    const ListRecord& run = records[3];
    const RECTL& background = text.get()->rclBkGround;
    CHECK(run.U8(2) == GlyphFlag::Characters);
    // Four entries of 6 bytes after the first 36 make 60, which is already a multiple of 4.
    CHECK(run.U32(4) == RoundUp4(kRunEntries + kRunEntrySize * 4));
    CHECK(run.S32(8) == background.left);
    CHECK(run.S32(12) == background.top);
    CHECK(run.S32(16) == background.right);
    CHECK(run.S32(20) == background.bottom);
    CHECK(run.U16(32) == 4);
    // The run's start is the first glyph's corner, and the steps are counted from it. Because
    // previous begins there too, the first entry must read 0, 0.
    POINTL previous = Corner(glyphs[0].ptl, fixture.BitsOf(glyphs[0]));
    CHECK(run.S32(24) == previous.x);
    CHECK(run.S32(28) == previous.y);
    for (std::size_t i = 0; i < 4; ++i) {
        CAPTURE(i);
        const POINTL corner = Corner(glyphs[i].ptl, fixture.BitsOf(glyphs[i]));
        const std::size_t entry = kRunEntries + kRunEntrySize * i;
        // Steps go from corner to corner, not from origin to origin: corners at x 102 and 115
        // would give a step of 13, whatever the glyph positions were.
        CHECK(run.S16(entry) == corner.x - previous.x);
        CHECK(run.S16(entry + 2) == corner.y - previous.y);
        CHECK(run.U16(entry + 4) == L"abca"[i]);
        previous = corner;
    }

    // Later on the page the glyphs are cited only; a new page and a new document send them again.
    fixture.Clear();
    REQUIRE(fixture.Write(text));
    CHECK(OpcodesOf(fixture.Parsed()) == std::vector<int>{0x55});
    // The list is not cleared by hand after this. The exact match below therefore also shows that
    // sending the page left no old run in the list.
    EndPage(fixture.device);
    REQUIRE(fixture.Write(text));
    CHECK(OpcodesOf(fixture.Parsed()) == std::vector<int>{0x54, 0x54, 0x54, 0x55});
    fixture.Clear();
    REQUIRE(EndDocument(fixture.device));
    REQUIRE(fixture.Write(text));
    CHECK(OpcodesOf(fixture.Parsed()) == std::vector<int>{0x54, 0x54, 0x54, 0x55});
}

TEST_CASE("Glyph indexes and characters of the same codes are downloaded apart") {
    GlyphWriterFixture fixture;
    EngineString characters(fixture.font, L"ab", {10, 100});
    EngineString indexes(fixture.font, L"ab", {10, 200});
    // Setting the flag by hand leaves the letters and their codes as they were, so the kind of
    // code is what sets the two strings apart.
    indexes.get()->flAccel |= SO_GLYPHINDEX_TEXTOUT;
    REQUIRE(fixture.Write(characters));
    REQUIRE(fixture.Write(indexes));
    // The first string again, after the indexes went into the cache: it must yield a lone run,
    // which shows that the indexes did not displace the characters.
    REQUIRE(fixture.Write(characters));
    const std::vector<ListRecord> records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x54, 0x54, 0x55, 0x54, 0x54, 0x55, 0x55});
    CHECK(records[3].U8(2) == GlyphFlag::GlyphIndexes);
    CHECK(records[5].U8(2) == GlyphFlag::GlyphIndexes);
    CHECK(records[6].U8(2) == GlyphFlag::Characters);
}

TEST_CASE("Rotated and vertical text is sent glyph by glyph, a cached glyph without its bits") {
    struct Case {
        const char* what;
        std::uint16_t escapement;
        FLONG accelerators;
        POINTL cellTopShift;  // the reference point from the glyph origin: the ascent against the baseline
    };
    // The shift is the ascent of 36 pixels turned with the text. The factors for 30 degrees are
    // sine and cosine times 16384: 36 * 8192 >> 14 is 18 and 36 * 14189 >> 14 is 31, so the
    // reference point lies 18 left of the glyph origin and 31 above it. At 90 degrees the whole
    // ascent points left, and for vertical text it points straight up.
    const Case cases[] = {
        {"rotated by 90 degrees", 90, SO_HORIZONTAL, {-36, 0}},
        {"rotated by 30 degrees", 30, SO_HORIZONTAL, {-(36 * 8192 >> 14), -(36 * 14189 >> 14)}},
        {"vertical", 0, SO_VERTICAL, {0, -36}},
    };
    for (const Case& each : cases) {
        CAPTURE(each.what);
        GlyphWriterFixture fixture;
        fixture.descriptor.escapement = each.escapement;
        EngineString text(fixture.font, L"aba", {300, 400});
        // Assigned rather than added, so that a horizontal flag from the string's creation does
        // not stay set in the vertical case.
        text.get()->flAccel = SO_FLAG_DEFAULT_PLACEMENT | each.accelerators;
        REQUIRE(fixture.Write(text));
        const std::vector<ListRecord> records = fixture.Parsed();
        REQUIRE(OpcodesOf(records) == std::vector<int>{0x53, 0x53, 0x53});
        for (std::size_t i = 0; i < 3; ++i) {
            CAPTURE(i);
            const ListRecord& record = records[i];
            const GLYPHPOS& glyph = text.glyphs()[i];
            const EngineBits bits = fixture.BitsOf(glyph);
            const POINTL corner = Corner(glyph.ptl, bits);
            // The third glyph repeats the a of the first, so it is the one the cache can answer
            // for.
            const bool cited = i == 2;
            CHECK(record.U8(2) ==
                  (cited ? GlyphFlag::Characters | GlyphFlag::FoundInCache : GlyphFlag::Characters));
            CHECK(record.S32(8) == corner.x);
            CHECK(record.S32(12) == corner.y);
            // Right and bottom are exclusive: a corner at x 300 and a width of 20 give 320.
            CHECK(record.S32(16) == corner.x + static_cast<LONG>(bits.width));
            CHECK(record.S32(20) == corner.y + static_cast<LONG>(bits.height));
            // The reference point is taken from the glyph origin, not from the bitmap's corner, so
            // it does not depend on the shape of the letter.
            CHECK(record.S32(24) == glyph.ptl.x + each.cellTopShift.x);
            CHECK(record.S32(28) == glyph.ptl.y + each.cellTopShift.y);
            CHECK(record.S32(36) == corner.x);
            CHECK(record.S32(40) == corner.y);
            CHECK(record.U32(44) == bits.width);
            CHECK(record.U32(48) == bits.height);
            CHECK(record.U16(60) == L"aba"[i]);
            if (cited) {
                // A cited glyph's record ends where its bits would begin, and both the offset of
                // the data and its size are 0.
                CHECK(record.U32(4) == kBitmapData);
                CHECK(record.U32(32) == 0);
                CHECK(record.U32(52) == 0);
            } else {
                CHECK(record.U32(32) == kBitmapData);
                CHECK(record.U32(4) == RoundUp4(kBitmapData + record.U32(52)));
                CHECK(GlyphWriterFixture::RowsOf(record, kBitmapData, record.U32(52), record.U8(62), bits) ==
                      bits.rows);
            }
        }
        // The flag of a found glyph holds from the first one found to the end of the call.
        fixture.Clear();
        EngineString next(fixture.font, L"ac", {300, 500});
        next.get()->flAccel = text.get()->flAccel;
        REQUIRE(fixture.Write(next));
        const std::vector<ListRecord> later = fixture.Parsed();
        REQUIRE(OpcodesOf(later) == std::vector<int>{0x53, 0x53});
        CHECK(later[0].U32(52) == 0);
        // The c is new and comes with its bits although its record carries the found flag. The
        // data size at offset 52, not the flag, tells whether bits follow.
        CHECK(later[1].U32(52) != 0);
        CHECK(later[1].U8(2) == (GlyphFlag::Characters | GlyphFlag::FoundInCache));
    }
}

TEST_CASE("EUDC and mirrored fonts are sent glyph by glyph without the cache") {
    struct Case {
        const char* what;
        const char* family;
        const char* face;
        float across;
        float down;
    };
    // The name EUDC counts in either descriptor field, and a sign change on either axis alone
    // counts as mirroring. Each row changes one of these four and leaves the rest ordinary.
    const Case cases[] = {
        {"an EUDC family", "EUDC", "Liberation Sans", 1.0f, 1.0f},
        {"an EUDC face", "Liberation Sans", "EUDC", 1.0f, 1.0f},
        {"mirrored left to right", "Liberation Sans", "Liberation Sans", -1.0f, 1.0f},
        {"mirrored top to bottom", "Liberation Sans", "Liberation Sans", 1.0f, -1.0f},
    };
    for (const Case& each : cases) {
        CAPTURE(each.what);
        GlyphWriterFixture fixture;
        std::strcpy(fixture.descriptor.familyName.data(), each.family);
        std::strcpy(fixture.descriptor.faceName.data(), each.face);
        fixture.transform.eM11 = engine::ToFloatl(each.across);
        fixture.transform.eM22 = engine::ToFloatl(each.down);
        EngineString text(fixture.font, L"aa", {50, 60});
        REQUIRE(fixture.Write(text));
        const std::vector<ListRecord> records = fixture.Parsed();
        REQUIRE(OpcodesOf(records) == std::vector<int>{0x57, 0x57});
        // The second a has as much data as the first and no found flag: it was sent in full again,
        // as nothing had been kept.
        CHECK(records[1].U32(52) == records[0].U32(52));
        CHECK(records[1].U8(2) == GlyphFlag::Characters);
        CHECK(fixture.CachedGlyphs() == 0);
    }
    GlyphWriterFixture rotated;
    // Two negative scales have a positive product, which is a half turn. A check of one sign alone
    // would take this font for a mirrored one and lose the download and run expected here.
    rotated.transform.eM11 = engine::ToFloatl(-1.0f);
    rotated.transform.eM22 = engine::ToFloatl(-1.0f);  // turned by 180 degrees, not mirrored
    EngineString text(rotated.font, L"a", {50, 60});
    REQUIRE(rotated.Write(text));
    CHECK(OpcodesOf(rotated.Parsed()) == std::vector<int>{0x54, 0x55});
}

TEST_CASE("Glyphs at a fixed pitch stand at the first glyph's position plus index times the increment") {
    GlyphWriterFixture fixture;
    EngineString text(fixture.font, L"abc", {100, 200});
    STROBJ& string = *text.get();
    // With an increment of 50 the glyph origins must be at x 100, 150 and 200, all at y 200.
    string.ulCharInc = 50;
    // Positions the engine gave apart from the pitch are not used.
    string.pgp[1].ptl.x += 7;
    // This position lies far from the pitch, so using it by mistake would show in both coordinates
    // of the last step.
    string.pgp[2].ptl = {3, 9};
    std::vector<POINTL> corners;
    for (std::size_t i = 0; i < 3; ++i) {
        const EngineBits bits = fixture.BitsOf(string.pgp[i]);
        corners.push_back({100 + 50 * static_cast<LONG>(i) + bits.origin.x, 200 + bits.origin.y});
    }
    REQUIRE(fixture.Write(text));
    std::vector<ListRecord> records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x54, 0x54, 0x54, 0x55});
    const ListRecord& run = records[3];
    CHECK(run.S32(24) == corners[0].x);
    CHECK(run.S32(28) == corners[0].y);
    // Starts at the second entry, since the first glyph's place was checked through the run's
    // start.
    for (std::size_t i = 1; i < 3; ++i) {
        CAPTURE(i);
        CHECK(run.S16(kRunEntries + kRunEntrySize * i) == corners[i].x - corners[i - 1].x);
        CHECK(run.S16(kRunEntries + kRunEntrySize * i + 2) == corners[i].y - corners[i - 1].y);
    }

    // Reversed vertical text steps up the page, glyph by glyph.
    fixture.Clear();
    // The same increment now works on y and is subtracted: the origins are at y 200, 150 and 100
    // while x stays 100. Vertical text also leaves the run for one record per glyph.
    string.flAccel = SO_FLAG_DEFAULT_PLACEMENT | SO_VERTICAL | SO_REVERSED;
    REQUIRE(fixture.Write(text));
    records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x53, 0x53, 0x53});
    for (std::size_t i = 0; i < 3; ++i) {
        CAPTURE(i);
        const EngineBits bits = fixture.BitsOf(string.pgp[i]);
        CHECK(records[i].S32(8) == 100 + bits.origin.x);
        CHECK(records[i].S32(12) == 200 - 50 * static_cast<LONG>(i) + bits.origin.y);
    }
}

TEST_CASE("A string handed in batches is cited whole in one run") {
    // An increment of 0 takes the positions from the engine's batches; 45 has them computed from
    // the glyph's index.
    for (const ULONG increment : {0, 45}) {
        CAPTURE(increment);
        GlyphWriterFixture fixture;
        const std::wstring characters = L"The quick brown fox jumps over the dog";
        EngineString text(fixture.font, characters, {40, 300});
        text.get()->ulCharInc = increment;
        REQUIRE(text.get()->pgp == nullptr);  // the engine enumerates it a few glyphs at a time
        REQUIRE(fixture.Write(text));
        const std::vector<ListRecord> records = fixture.Parsed();
        REQUIRE(records.size() > 1);
        const ListRecord& run = records.back();
        REQUIRE(run.opcode == Opcode::GlyphRun);
        // The count must be that of the whole string. A run begun anew with each batch would hold
        // just the last few glyphs here.
        REQUIRE(run.U16(32) == characters.size());
        const std::vector<GLYPHPOS>& glyphs = text.glyphs();
        POINTL previous{};
        for (std::size_t i = 0; i < characters.size(); ++i) {
            CAPTURE(i);
            POINTL position = glyphs[i].ptl;
            // Glyph 10 belongs 450 pixels right of the first one. The index has to go on counting
            // across batches; restarted in each, it would throw the text back to the left edge.
            if (increment != 0) {
                position = {glyphs[0].ptl.x + static_cast<LONG>(increment * i), glyphs[0].ptl.y};
            }
            const POINTL corner = Corner(position, fixture.BitsOf(glyphs[i]));
            const std::size_t entry = kRunEntries + kRunEntrySize * i;
            // The first glyph sets the run's start, so there is no previous corner to measure from
            // yet.
            if (i == 0) {
                CHECK(run.S32(24) == corner.x);
                CHECK(run.S32(28) == corner.y);
            } else {
                CHECK(run.S16(entry) == corner.x - previous.x);
                CHECK(run.S16(entry + 2) == corner.y - previous.y);
            }
            CHECK(run.U16(entry + 4) == characters[i]);
            previous = corner;
        }
    }
}

TEST_CASE("A glyph without bits takes no offset in a run and no record of its own") {
    GlyphWriterFixture fixture;
    EngineString text(fixture.font, L"bab", {100, 200});
    const std::vector<GLYPHPOS>& glyphs = text.glyphs();
    // The letter without bits stands both first and last, which tries the run's start as well as
    // an entry after a placed glyph.
    missingGlyph = glyphs[0].hg;  // the b
    engine::ServiceOverride override(GetModuleHandleW(nullptr), engine::services::FONTOBJ_cGetGlyphs,
                                     WithoutOneGlyph);
    REQUIRE(override.active());
    const RECTL& background = text.get()->rclBkGround;
    REQUIRE(fixture.Write(text));
    std::vector<ListRecord> records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x54, 0x55});
    CHECK(records[0].U16(24) == L'a');
    const ListRecord& run = records[1];
    // The run starts at the background's corner, from which the a is placed.
    const POINTL a = Corner(glyphs[1].ptl, fixture.BitsOf(glyphs[1]));
    CHECK(run.S32(24) == background.left);
    CHECK(run.S32(28) == background.top);
    // The glyph without bits still has its entry and counts, although it was not downloaded.
    CHECK(run.U16(32) == 3);
    // Both b entries hold steps of 0, 0. The a carries the whole way from the background's corner,
    // because the first b gave no corner to start from.
    const int expected[][3] = {{0, 0, 'b'}, {a.x - background.left, a.y - background.top, 'a'}, {0, 0, 'b'}};
    for (std::size_t i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(run.S16(kRunEntries + kRunEntrySize * i) == expected[i][0]);
        CHECK(run.S16(kRunEntries + kRunEntrySize * i + 2) == expected[i][1]);
        CHECK(run.U16(kRunEntries + kRunEntrySize * i + 4) == static_cast<std::uint32_t>(expected[i][2]));
    }

    fixture.Clear();
    // The same string on the path of one record per glyph: with no entries to keep in step, both b
    // are left out and the a stands alone.
    fixture.descriptor.escapement = 90;
    REQUIRE(fixture.Write(text));
    records = fixture.Parsed();
    REQUIRE(OpcodesOf(records) == std::vector<int>{0x53});
    CHECK(records[0].U16(60) == L'a');
}

TEST_CASE("A glyph bitmap record that cannot be written fails the text") {
    GlyphWriterFixture fixture;
    fixture.descriptor.escapement = 90;
    EngineString text(fixture.font, L"ab", {100, 200});
    // Unlike a failed download, after which the string can still go glyph by glyph, this text is
    // on that path already, so the failure has to reach the caller.
    fixture.FailNextChunk();
    CHECK_FALSE(fixture.Write(text));
}

TEST_CASE("A glyph whose download cannot be written: DrvTextOut sends the string glyph by glyph") {
    GlyphWriterFixture fixture;
    fixture.device.textAsBitmap = true;
    EngineString text(fixture.font, L"abab", {10, 200});
    for (const GLYPHPOS& glyph : text.glyphs()) {
        fixture.BitsOf(glyph);  // the engine's own allocations come before the writers'
    }
    engine::ServiceOverride override(GetModuleHandleW(nullptr), engine::services::FONTOBJ_cGetGlyphs,
                                     FillingListBeforeGlyph);
    REQUIRE(override.active());
    // Kept to show below that the cache was emptied exactly once.
    const std::int16_t generation = fixture.device.glyphs.generation;
    fullDevice = &fixture.device;
    // The failure falls in the middle of the string, when the a is already in the cache. The
    // fallback must not cite that a.
    lastRoomBefore = text.glyphs()[1].hg;  // the b, after the a was downloaded
    BRUSHOBJ foreground = SolidBrushObject(0);
    // The low byte of the mix is the foreground's operation and the next byte the background's:
    // the text is copied and the background left alone.
    const BOOL drawn = DrvTextOut(&fixture.surface, text.get(), fixture.font.get(), nullptr, nullptr, nullptr,
                                  &foreground, nullptr, nullptr, R2_COPYPEN | (R2_NOP << 8));
    // Disarmed before the checks, so that a failure left unspent cannot hit the test's own
    // allocations.
    StopFailingAllocations();
    REQUIRE(drawn == TRUE);
    // Without this check the test could pass on a string that never met the full list.
    CHECK(fullDevice == nullptr);
    // The chunk begun after the full one holds every glyph with its bits, none of them cited.
    CHECK(TailOpcodes(fixture.device) == std::vector<int>{0x57, 0x57, 0x57, 0x57});
    CHECK(fixture.device.glyphs.generation == generation + 1);
    CHECK(fixture.CachedGlyphs() == 0);
}

TEST_CASE("Memory that runs out empties the glyph cache and the text is still sent") {
    GlyphWriterFixture fixture;
    EngineString warm(fixture.font, L"xyz", {10, 100});
    EngineString text(fixture.font, L"abab", {10, 200});
    // The engine's glyphs are measured first, so that the writers' allocations come next.
    REQUIRE(fixture.Write(warm));
    for (const GLYPHPOS& glyph : text.glyphs()) {
        fixture.BitsOf(glyph);
    }
    fixture.Clear();

    SUBCASE("a download buffer: the string goes glyph by glyph without the cache") {
        const std::int16_t generation = fixture.device.glyphs.generation;
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. The next glyph then has to allocate, and the failure strikes there.
        std::vector<std::uint8_t>().swap(fixture.device.glyphs.bitmap);
        // A threshold of 1 byte makes the very next request fail, whatever its size, provided it
        // is not for zero bytes.
        FailAllocations(1, 1);
        REQUIRE(fixture.Write(text));
        StopFailingAllocations();
        CHECK(OpcodesOf(fixture.Parsed()) == std::vector<int>{0x57, 0x57, 0x57, 0x57});
        CHECK(fixture.device.glyphs.generation == generation + 1);
        CHECK(fixture.CachedGlyphs() == 0);
    }
    SUBCASE("a bitmap buffer once: the cache is emptied and the glyph sent") {
        fixture.descriptor.escapement = 90;
        const std::int16_t generation = fixture.device.glyphs.generation;
        std::vector<std::uint8_t>().swap(fixture.device.glyphs.bitmap);
        // One failure is enough for the first attempt; the attempt after the cache is emptied
        // finds memory again.
        FailAllocations(1, 1);
        REQUIRE(fixture.Write(text));
        StopFailingAllocations();
        const std::vector<ListRecord> records = fixture.Parsed();
        REQUIRE(OpcodesOf(records) == std::vector<int>{0x53, 0x53, 0x53, 0x53});
        CHECK(records[0].U32(52) != 0);
        CHECK(records[2].U32(52) == 0);  // cited: kept in the emptied cache's next generation
        CHECK(fixture.device.glyphs.generation == generation + 1);
        // Just the a and b of this string. With x, y and z still there the count would be 5.
        CHECK(fixture.CachedGlyphs() == 2);
    }
    SUBCASE("a bitmap buffer twice: the text fails") {
        fixture.descriptor.escapement = 90;
        std::vector<std::uint8_t>().swap(fixture.device.glyphs.bitmap);
        // The second failure meets the retry that follows the emptying of the cache, and there is
        // no further attempt.
        FailAllocations(1, 2);
        CHECK_FALSE(fixture.Write(text));
        StopFailingAllocations();
        // The failure comes before a record is begun, so the list holds no half-written glyph.
        CHECK(fixture.Parsed().empty());
    }
    SUBCASE("the run's entries: the text fails with ERROR_NOT_ENOUGH_MEMORY") {
        EngineString shorter(fixture.font, L"ab", {10, 300});
        // Brings a and b into the cache first. The tested string then needs no download, and its
        // first allocation is the one for the run's entries.
        REQUIRE(fixture.Write(shorter));
        fixture.Clear();
        std::vector<GlyphRunEntry>().swap(fixture.device.glyphs.runEntries);
        // Clears an older error, so the code read below must come from this call.
        SetLastError(0);
        FailAllocations(1, 1);
        CHECK_FALSE(fixture.Write(text));
        StopFailingAllocations();
        CHECK(GetLastError() == ERROR_NOT_ENOUGH_MEMORY);
    }
}

TEST_CASE("Text of glyphs the page already has allocates nothing") {
    // Escapement 0 takes the path of a run, 90 the path of one record per glyph; neither may
    // allocate once warm.
    for (const std::uint16_t escapement : {0, 90}) {
        CAPTURE(escapement);
        GlyphWriterFixture fixture;
        fixture.descriptor.escapement = escapement;
        EngineString text(fixture.font, L"glyphs, glyphs", {10, 100});
        // The first pass fills the cache and lets the buffers grow to the size this string needs,
        // so the second has nothing left to ask for.
        REQUIRE(fixture.Write(text));
        fixture.Clear();
        // Read directly before the second write, because the counter covers the whole program,
        // including what the fixture and the test allocate.
        const long before = AllocationsMade();
        REQUIRE(fixture.Write(text));
        CHECK(AllocationsMade() == before);
    }
}

TEST_CASE("A string longer than a run can count cites its glyphs one by one") {
    GlyphWriterFixture fixture;
    const std::wstring characters(0x10000, L'a');  // a run's 16-bit count would read 0
    EngineString text(fixture.font, characters, {10, 100});
    REQUIRE(fixture.Write(text));
    // The list is flushed on the way; what stays of it is the tail of the string.
    const std::vector<ListRecord> records = fixture.Parsed();
    REQUIRE_FALSE(records.empty());
    // The string is one letter repeated, so bits are needed for its first glyph alone, and that
    // record left with an earlier flush. Those that remain must be citations without data.
    for (const ListRecord& record : records) {
        REQUIRE(record.opcode == Opcode::CachedGlyphBitmap);
        REQUIRE(record.U32(52) == 0);
        REQUIRE(record.U8(2) == (GlyphFlag::Characters | GlyphFlag::FoundInCache));
    }
    const GLYPHPOS& last = text.glyphs().back();
    // The last record stands at the last glyph's corner, which shows that the string was sent to
    // its end and not cut at a flush.
    CHECK(records.back().S32(36) == last.ptl.x + fixture.BitsOf(last).origin.x);
}
