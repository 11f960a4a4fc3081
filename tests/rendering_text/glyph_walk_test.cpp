// The walk over a string's glyphs: given positions, batches of the engine's enumeration and the
// positions of a string at a fixed pitch.
#include <doctest/doctest.h>

#include <limits>
#include <vector>

#include "engine_services.h"
#include "service_functions.h"
#include "service_override.h"
#include "text/text_layout.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// The string under enumeration, handed out in batches of the given sizes.
struct Batches {
    std::vector<GLYPHPOS> glyphs;
    std::vector<ULONG> sizes;
    // The batch to hand out next; `offset` is the index of that batch's first glyph in `glyphs`.
    std::size_t next = 0;
    std::size_t offset = 0;
};
// The replaced services receive only a STROBJ, so they find their data through this pointer. That
// allows one WalkFixture at a time.
Batches* current = nullptr;

// Goes back to the first batch, so a walk that starts the enumeration sees the whole string.
VOID APIENTRY StartBatches(STROBJ*) {
    current->next = 0;
    current->offset = 0;
}

BOOL APIENTRY NextBatch(STROBJ*, ULONG* count, PGLYPHPOS* glyphs) {
    // The index is not checked: a walk must stop after FALSE, and `sizes` may be empty only when
    // nothing enumerates.
    const ULONG size = current->sizes[current->next++];
    *count = size;
    *glyphs = size != 0 ? current->glyphs.data() + current->offset : nullptr;
    current->offset += size;
    // FALSE comes together with the last batch, whose glyphs still count. Sizes {2, 0, 1, 2}
    // answer TRUE, TRUE, TRUE and FALSE, so a walk that drops the batch on FALSE loses two glyphs.
    return current->next < current->sizes.size() ? TRUE : FALSE;
}

struct WalkFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    engine::ServiceOverride start{GetModuleHandleW(nullptr), engine::services::STROBJ_vEnumStart,
                                  StartBatches};
    engine::ServiceOverride enumerate{GetModuleHandleW(nullptr), engine::services::STROBJ_bEnum, NextBatch};
    Batches batches;
    std::wstring text;
    STROBJ string{};

    // The sizes must add up to the number of positions: a larger sum would hand out pointers past
    // the end of `glyphs`.
    WalkFixture(std::vector<POINTL> positions, std::vector<ULONG> sizes) {
        current = &batches;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            GLYPHPOS glyph{};
            // Handles start at 100 so that they cannot be mistaken for the glyph's index.
            glyph.hg = static_cast<HGLYPH>(100 + i);
            glyph.ptl = positions[i];
            batches.glyphs.push_back(glyph);
            text.push_back(static_cast<wchar_t>(L'a' + i));
        }
        batches.sizes = std::move(sizes);
        string.cGlyphs = static_cast<ULONG>(positions.size());
        // Taken only after the last push_back, since growth can move the characters. `pgp` stays
        // null from the initialiser, which sends the walk to the enumeration unless a test sets
        // it.
        string.pwszOrg = text.data();
    }
    ~WalkFixture() { current = nullptr; }

    std::vector<PlacedGlyph> Walk() {
        std::vector<PlacedGlyph> placed;
        GlyphWalk walk(string);
        // An empty optional ends the walk. An empty batch must not produce one, or the glyphs
        // behind it would be missed.
        while (std::optional<PlacedGlyph> glyph = walk.Next()) {
            placed.push_back(*glyph);
        }
        return placed;
    }
};

}  // namespace

TEST_CASE("GlyphWalk goes through every batch, empty ones too, in order") {
    WalkFixture fixture({{10, 20}, {17, 20}, {30, 21}, {41, 22}, {50, 22}}, {2, 0, 1, 2});
    // Without the override in force the walk would not read the batches prepared here.
    REQUIRE(fixture.enumerate.active());
    const std::vector<PlacedGlyph> placed = fixture.Walk();
    REQUIRE(placed.size() == 5);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        CAPTURE(i);
        // The index counts through the string, not within a batch: the glyph of the third batch
        // has index 2, and its character is 'c'.
        CHECK(placed[i].index == i);
        CHECK(placed[i].glyph->hg == 100 + i);
        CHECK(placed[i].position.x == fixture.batches.glyphs[i].ptl.x);
        CHECK(placed[i].position.y == fixture.batches.glyphs[i].ptl.y);
        CHECK(placed[i].character == static_cast<wchar_t>(L'a' + i));
    }
}

TEST_CASE("GlyphWalk reads the string's own positions when it gives them") {
    // There are no batches at all, so the walk has to take the positions from `pgp` and never ask
    // for one.
    WalkFixture fixture({{5, 6}, {9, 6}}, {});
    fixture.string.pgp = fixture.batches.glyphs.data();
    const std::vector<PlacedGlyph> placed = fixture.Walk();
    REQUIRE(placed.size() == 2);
    CHECK(placed[1].position.x == 9);
    CHECK(placed[1].character == L'b');
}

TEST_CASE("A string at a fixed pitch places each glyph from the first one, across batches") {
    struct Case {
        FLONG accelerators;
        ULONG increment;
        std::vector<POINTL> expected;
    };
    const Case cases[] = {
        {SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL, 12, {{100, 50}, {112, 50}, {124, 50}, {136, 50}}},
        {SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL | SO_REVERSED,
         12,
         {{100, 50}, {88, 50}, {76, 50}, {64, 50}}},
        {SO_FLAG_DEFAULT_PLACEMENT | SO_VERTICAL, 20, {{100, 50}, {100, 70}, {100, 90}, {100, 110}}},
        {SO_FLAG_DEFAULT_PLACEMENT | SO_VERTICAL | SO_REVERSED,
         20,
         {{100, 50}, {100, 30}, {100, 10}, {100, -10}}},
        // Without an increment the engine's positions stand.
        {SO_FLAG_DEFAULT_PLACEMENT | SO_HORIZONTAL, 0, {{100, 50}, {0, 0}, {300, 7}, {0, 0}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.accelerators);
        // The engine gives a real position only for the first glyph of each batch.
        WalkFixture fixture({{100, 50}, {0, 0}, {300, 7}, {0, 0}}, {2, 2});
        // Set before Walk, which constructs the GlyphWalk from the string as it stands then.
        fixture.string.flAccel = c.accelerators;
        fixture.string.ulCharInc = c.increment;
        const std::vector<PlacedGlyph> placed = fixture.Walk();
        REQUIRE(placed.size() == c.expected.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            CAPTURE(i);
            // At a pitch of 12 the third glyph stands at 100 + 2 * 12 = 124, although its batch
            // gives it 300. Starting afresh from each batch's first glyph would fail here.
            CHECK(placed[i].position.x == c.expected[i].x);
            CHECK(placed[i].position.y == c.expected[i].y);
        }
    }
}

TEST_CASE("A glyph's cell top stands the ascent above its baseline point, turned with the escapement") {
    constexpr std::int32_t kAscent = 91;
    // The last two cases start 10 from the end of the range and move 91 towards it. The result
    // must stop at the limit instead of wrapping round to the other side.
    constexpr LONG kLeast = std::numeric_limits<LONG>::min();
    constexpr LONG kMost = std::numeric_limits<LONG>::max();
    struct Case {
        int escapement;
        POINTL position;
        POINTL top;
    };
    // Shifts round towards minus infinity: at 210 degrees the ascent turns into (-45.5, -78.8).
    const Case cases[] = {
        {0, {1000, 1000}, {1000, 1000 - kAscent}},   {90, {1000, 1000}, {1000 - kAscent, 1000}},
        {180, {1000, 1000}, {1000, 1000 + kAscent}}, {30, {1000, 1000}, {1000 - 45, 1000 - 78}},
        {210, {1000, 1000}, {1000 + 46, 1000 + 79}}, {90, {kLeast + 10, 0}, {kLeast, 0}},
        {180, {0, kMost - 10}, {0, kMost}}};
    for (const Case& c : cases) {
        CAPTURE(c.escapement);
        CAPTURE(c.position.x);
        // The offset is rounded down and then subtracted. At 30 degrees it is (45.5, 78.8), which
        // gives 1000 - 45 and 1000 - 78; at 210 degrees -45.5 becomes -46, which gives 1000 + 46.
        const POINTL top = CellTop(c.position, kAscent, c.escapement);
        CHECK(top.x == c.top.x);
        CHECK(top.y == c.top.y);
    }
}
