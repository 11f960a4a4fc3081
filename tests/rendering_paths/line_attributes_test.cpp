// Pens into line attributes: widths through the transform, joins, caps, miter limits and dash
// styles normalised to 32 steps.
#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <vector>

#include "draw/line_attributes.h"
#include "path_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr std::uint32_t kSolid = 0xFFFFFFFF;
constexpr XFORM kDoubling{2, 0, 0, 2, 0, 0};
constexpr XFORM kDoublingTurned{0, 2, -2, 0, 0, 0};  // 90 degrees: no scale on the diagonal
constexpr XFORM kTurned45{0.70710677f, 0.70710677f, -0.70710677f, 0.70710677f, 0, 0};
constexpr XFORM kFlat{0, 0, 0, 0, 0, 0};

struct Pen {
    FLONG flags = 0;
    float width = 1;
    ULONG join = JOIN_ROUND;
    ULONG cap = ENDCAP_ROUND;
    float miterLimit = 0;
    std::vector<float> style{};  // whole numbers for a cosmetic pen
};

struct Expected {
    std::uint16_t width = 1;
    std::uint32_t mask = kSolid;
    std::uint16_t unit = 1;
    std::uint16_t offset = 0;
    std::uint8_t join = 0;
    std::uint8_t cap = 0;
    std::uint32_t miter = 0x0A00;
};

struct Case {
    const char* name;
    Pen pen;
    std::optional<XFORM> transform;
    std::uint16_t resolution;
    std::optional<Expected> expected;  // none: the pen cannot be expressed
};

std::vector<FLOAT_LONG> StyleOf(const Pen& pen) {
    std::vector<FLOAT_LONG> style;
    for (float element : pen.style) {
        FLOAT_LONG value{};
        if ((pen.flags & LA_GEOMETRIC) != 0) {
            value.e = engine::ToFloatl(element);
        } else {
            value.l = static_cast<LONG>(element);
        }
        style.push_back(value);
    }
    return style;
}

std::vector<float> Ones(std::size_t count) { return std::vector<float>(count, 1.0f); }

}  // namespace

TEST_CASE("a pen's width, join, cap, miter limit and dash style become the line records' values") {
    constexpr FLONG kGeometric = LA_GEOMETRIC;
    constexpr FLONG kStyled = LA_STYLED;
    const Case cases[] = {
        {"cosmetic, unstyled", {}, std::nullopt, 600, Expected{}},
        {"cosmetic {3, 1} at 600 dpi",
         {kStyled, 1, 0, 0, 0, {3, 1}},
         std::nullopt,
         600,
         Expected{1, 0xFFFFFF00, 1, 0, 0, 0, 0x0100}},
        {"cosmetic {1, 1} at 600 dpi",
         {kStyled, 1, 0, 0, 0, {1, 1}},
         std::nullopt,
         600,
         Expected{1, 0xFFF80000, 1, 0, 0, 0, 0x0100}},
        {"cosmetic {1, 1} at 150 dpi, repeated",
         {kStyled, 1, 0, 0, 0, {1, 1}},
         std::nullopt,
         150,
         Expected{1, 0xF0E38E38, 1, 0, 0, 0, 0x0100}},
        {"cosmetic phase 6, {1, 1}",
         {kStyled | LA_STARTGAP, 1, 0, 0, 0, {6, 1, 1}},
         std::nullopt,
         600,
         Expected{1, 0xFFF80000, 1, 8, 0, 0, 0x0100}},
        {"cosmetic {1, 1, 2} at 250 dpi, its last dash taking the rest",
         {kStyled, 1, 0, 0, 0, {1, 1, 2}},
         std::nullopt,
         250,
         Expected{1, 0xFC0FFFFF, 1, 0, 0, 0, 0x0100}},
        {"cosmetic steps above 255 pixels",
         {kStyled, 1, 0, 0, 0, {700, 700}},
         std::nullopt,
         600,
         Expected{1, 0xFFFF0000, 255, 0, 0, 0, 0x0100}},
        {"geometric 10 doubled, mitered at 4",
         {kGeometric, 10, JOIN_MITER, ENDCAP_BUTT, 4},
         kDoubling,
         600,
         Expected{20, kSolid, 1, 0, 2, 1, 0x0400}},
        {"geometric 10 doubled and turned 90 degrees",
         {kGeometric, 10, JOIN_BEVEL, ENDCAP_SQUARE, 10},
         kDoublingTurned,
         600,
         Expected{20, kSolid, 1, 0, 1, 2, 0x0A00}},
        {"geometric 10 turned 45 degrees",
         {kGeometric, 10, 0, 0, 10},
         kTurned45,
         600,
         Expected{10, kSolid, 1, 0, 0, 0, 0x0A00}},
        {"geometric miter 0.5",
         {kGeometric, 3, JOIN_MITER, 0, 0.5f},
         std::nullopt,
         600,
         Expected{3, kSolid, 1, 0, 2, 0, 0x0100}},
        {"geometric miter 1e9",
         {kGeometric, 3, JOIN_MITER, 0, 1e9f},
         std::nullopt,
         600,
         Expected{3, kSolid, 1, 0, 2, 0, 0x7FFF00}},
        {"geometric below one unit",
         {kGeometric, 0.25f, 0, 0, 1},
         kDoubling,
         600,
         Expected{1, kSolid, 1, 0, 0, 0, 0x0100}},
        {"geometric dashes of 100",
         {kGeometric, 0.5f, 0, 0, 1, {100, 100}},
         std::nullopt,
         600,
         Expected{1, 0xFFFF0000, 6, 0, 0, 0, 0x0100}},
        {"geometric under a flat transform", {kGeometric, 2, 0, 0, 1}, kFlat, 600, std::nullopt},
        {"geometric dashed and wide", {kGeometric, 4, 0, 0, 1, {2, 2}}, std::nullopt, 600, std::nullopt},
        {"geometric steps above 255 pixels",
         {kGeometric, 0.5f, 0, 0, 1, {5000, 5000}},
         std::nullopt,
         600,
         std::nullopt},
        {"geometric beyond 32 steps",
         {kGeometric, 0.5f, 0, 0, 1, std::vector<float>(40, 12.0f)},
         std::nullopt,
         600,
         std::nullopt},
        {"cosmetic beyond 32 steps",
         {kStyled, 1, 0, 0, 0, Ones(40)},
         std::nullopt,
         600,
         Expected{1, kSolid, 15, 0, 0, 0, 0x0100}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PathFixture fixture;
        fixture.device.resolution = c.resolution;
        std::vector<FLOAT_LONG> style = StyleOf(c.pen);
        LINEATTRS pen{};
        pen.fl = c.pen.flags;
        pen.iJoin = c.pen.join;
        pen.iEndCap = c.pen.cap;
        pen.elWidth.e = engine::ToFloatl(c.pen.width);
        pen.eMiterLimit = engine::ToFloatl(c.pen.miterLimit);
        pen.cstyle = static_cast<ULONG>(style.size());
        pen.pstyle = style.empty() ? nullptr : style.data();
        std::optional<engine::EngineTransform> transform;
        if (c.transform) {
            transform.emplace(*c.transform);
        }
        LineAttributes line;
        bool geometric = false;
        const bool expressed = ComputeLineAttributes(
            fixture.device, pen, 0x123456, transform ? transform->get() : nullptr, line, &geometric);
        CHECK(geometric == ((c.pen.flags & LA_GEOMETRIC) != 0));
        REQUIRE(expressed == c.expected.has_value());
        if (!expressed) {
            continue;
        }
        const Expected& e = *c.expected;
        CHECK(line.width == e.width);
        CHECK(line.dashMask == e.mask);
        CHECK(line.dashUnit == e.unit);
        CHECK(line.dashOffset == e.offset);
        CHECK(line.join == e.join);
        CHECK(line.cap == e.cap);
        CHECK(line.miterLimit == e.miter);
        CHECK(line.colour == 0x123456);
    }
}

TEST_CASE("a transform's scale is the mean length of its axes in 8.8, and none for the identity") {
    PathFixture fixture;
    struct Scale {
        XFORM matrix;
        int expected;
    };
    const Scale scales[] = {
        {{1, 0, 0, 1, 0, 0}, kNoTransformScale},
        {{1, 0, 0, 1, 5, 7}, kNoTransformScale},
        {{2, 0, 0, 0.5f, 0, 0}, (512 + 128) / 2},
        {{-3, 0, 0, -3, 0, 0}, 768},
        {{0, 1, -1, 0, 0, 0}, 256},
        {{0.8660254f, 0.5f, -0.5f, 0.8660254f, 0, 0}, 256},
        {{0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Scale& s : scales) {
        CAPTURE(s.expected);
        engine::EngineTransform transform(s.matrix);
        CHECK(TransformScale256(transform.get()) == s.expected);
    }
    CHECK(TransformScale256(nullptr) == kNoTransformScale);
}
