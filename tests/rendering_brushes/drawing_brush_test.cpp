// A pattern brush as a drawing call gets it: realised through the engine, stamped with the origin
// and host colour management of the use, and written into the display list on every use.
#include <doctest/doctest.h>

#include <vector>

#include "brush_fixture.h"
#include "draw/graphics_state_records.h"
#include "engine_objects.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// The brush record of a pattern: opcode, flags, size, version, byte count, the pattern.
std::vector<std::uint8_t> PatternRecord(std::uint8_t flags, std::span<const std::uint8_t> pattern) {
    std::vector<std::uint8_t> record =
        Bytes().u8({0x40, flags, 32, 1}).u16(static_cast<std::uint32_t>(pattern.size()));
    record.insert(record.end(), pattern.begin(), pattern.end());
    record.resize((record.size() + 3) & ~std::size_t{3});
    return record;
}

// A pattern brush the engine realises with DrvRealizeBrush when it is first drawn with.
struct PatternBrush {
    engine::EngineBrush brush{kPatternBrush};

    PatternBrush(SURFOBJ* target, SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch = kNoHatch) {
        brush.target = target;
        brush.pattern = pattern;
        brush.translation = xlate;
        brush.hatch = hatch;
    }
    BRUSHOBJ* get() { return brush.get(); }
};

}  // namespace

TEST_CASE("A pattern brush is drawn with its realisation and written on every use") {
    BrushFixture fixture;
    std::vector<ULONG> table{0x0000FF, 0x00FF00};
    XLATEOBJ xlate = TableTranslation(table);
    PatternBitmap oneBit({BMF_1BPP, 8, 8, [](LONG x, LONG y) { return x == y ? 0u : 1u; }},
                         Direction::TopDown);
    PatternBitmap colour(
        {BMF_24BPP, 8, 8, [](LONG x, LONG) { return static_cast<std::uint32_t>(x * 0x100401); }},
        Direction::BottomUp);
    struct Case {
        const char* name;
        SURFOBJ* pattern;
        ULONG hatch;
        std::int16_t kind;
        std::uint16_t depth;
        std::size_t recordLength;
        std::uint8_t patternFlag;
    };
    const Case cases[] = {
        // GDI gives a hatch with its bitmap, which the driver draws its own way.
        {"a hatch", oneBit.get(), HS_FDIAGONAL, BrushKind::Pattern1Bit, 1, 136, 0x00},
        {"a 1-bit pattern", oneBit.get(), kNoHatch, BrushKind::Pattern1Bit, 1, 136, 0x00},
        {"a 24-bit pattern", colour.get(), kNoHatch, BrushKind::Pattern24Bit, 24, 3080, 0x01},
    };
    for (const Case& test : cases) {
        CAPTURE(std::string(test.name));
        PatternBrush brush(&fixture.surface, test.pattern, &xlate, test.hatch);
        brush.get()->flColorType = BR_HOST_ICM;
        const POINTL origin{0x1234, -2};
        const auto drawing = GetDrawingBrush(fixture.device, &fixture.surface, brush.get(), &origin);
        REQUIRE(drawing);
        CHECK(drawing->kind == test.kind);
        CHECK(drawing->depth == test.depth);
        CHECK(drawing->size == 32);
        CHECK(drawing->originX == 0x34);
        CHECK(drawing->originY == 0xFE);
        CHECK(drawing->hostColourManaged);
        const auto* realised = static_cast<RealisedBrush*>(brush.get()->pvRbrush);
        REQUIRE(realised != nullptr);
        CHECK(realised->originX == 0x34);
        CHECK(realised->hostColourManaged == 1);
        CHECK(drawing->foreground == realised->foreground);
        CHECK(drawing->background == realised->background);

        fixture.Clear();
        REQUIRE(SetBrush(fixture.device, &*drawing));
        const std::vector<std::uint8_t> first = PatternRecord(0xC0 | test.patternFlag, drawing->pattern);
        CHECK(first.size() == test.recordLength);
        CHECK(fixture.Records() == first);

        // The next use finds the realisation the engine keeps, without origin or host matching.
        brush.get()->flColorType = 0;
        const auto again = GetDrawingBrush(fixture.device, &fixture.surface, brush.get(), nullptr);
        REQUIRE(again);
        CHECK(brush.get()->pvRbrush == realised);
        CHECK(again->originX == 0);
        CHECK(again->originY == 0);
        CHECK_FALSE(again->hostColourManaged);
        fixture.Clear();
        REQUIRE(SetBrush(fixture.device, &*again));
        CHECK(fixture.Records() == PatternRecord(0x80 | test.patternFlag, again->pattern));
    }
}

TEST_CASE("A pattern brush that cannot be realised gives no drawing brush") {
    BrushFixture fixture;
    PatternBitmap pattern({BMF_1BPP, 8, 8, [](LONG, LONG) { return 0u; }}, Direction::TopDown);
    SUBCASE("no pattern and no hatch") {
        PatternBrush brush(&fixture.surface, nullptr, nullptr);
        CHECK_FALSE(GetDrawingBrush(fixture.device, &fixture.surface, brush.get(), nullptr));
    }
    SUBCASE("no memory for the realisation") {
        PatternBrush brush(&fixture.surface, pattern.get(), nullptr);
        const FailingBrushAllocation failing;
        CHECK_FALSE(GetDrawingBrush(fixture.device, &fixture.surface, brush.get(), nullptr));
    }
    SUBCASE("a brush the engine does not know") {
        BRUSHOBJ foreign{};
        foreign.iSolidColor = kPatternBrush;
        CHECK_FALSE(GetDrawingBrush(fixture.device, &fixture.surface, &foreign, nullptr));
    }
}
