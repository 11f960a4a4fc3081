// The integer geometry that places rotated text: lengths, baseline angles and the 14-bit sine.
#include <doctest/doctest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/text_geometry.h"

using namespace kelm::rendering;

TEST_CASE("IntegerHypot is the smallest length whose square covers the sum of squares") {
    struct Case {
        std::int32_t a, b;
        std::uint32_t length;
    };
    const Case cases[] = {
        {3, 4, 5},
        {1, 1, 2},
        {0, -7, 7},
        {-9, 0, 9},
        {0, 0, 0},
        {-3, -4, 5},
        {100, 100, 142},
        {65535, 65535, 92681},
        {std::numeric_limits<std::int32_t>::min(), 0, 2147483648u},
    };
    for (const Case& c : cases) {
        CAPTURE(c.a);
        CAPTURE(c.b);
        CHECK(IntegerHypot(c.a, c.b) == c.length);
    }
}

TEST_CASE("ScaleByFloat truncates towards zero and saturates") {
    CHECK(ScaleByFloat(0.5f, 5) == 2);
    CHECK(ScaleByFloat(-0.5f, 5) == -2);
    CHECK(ScaleByFloat(1.0f, 5000) == 5000);
    CHECK(ScaleByFloat(1e10f, 5000) == std::numeric_limits<std::int32_t>::max());
    CHECK(ScaleByFloat(-1e10f, 5000) == std::numeric_limits<std::int32_t>::min());
    CHECK(ScaleByFloat(std::nanf(""), 5000) == 0);
    CHECK(FloatRatio(1, 4) == 0.25f);
    CHECK(FloatRatio(7, 0) == 0.0f);
}

TEST_CASE("AngleOfVector reads whole degrees in every quadrant and on the axes") {
    struct Case {
        std::int16_t x, y;
        int degrees;
    };
    const Case cases[] = {
        {1, 0, 0},       {-1, 0, 180},      {0, 0, 0},           {0, 5, 90},           {0, -5, -90},
        {1, 1, 45},      {-1, 1, 135},      {-1, -1, -135},      {1, -1, -45},         {1000, 577, 30},
        {577, 1000, 60}, {-577, 1000, 120}, {-1000, -577, -150}, {1000, -577, -30},    {5000, 87, 1},
        {5000, 44, 1},   {5000, 43, 0},     {32767, 32767, 45},  {-32768, 16384, 154}, {32767, -1, 0},
        {1, 32767, 90},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        CHECK(AngleOfVector(c.x, c.y) == c.degrees);
    }
}

TEST_CASE("Sine14 and Cosine14 follow the quadrant table, 21 degrees as the printer has it") {
    struct Case {
        int degrees;
        std::int32_t sine, cosine;
    };
    const Case cases[] = {
        {0, 0, 16384},    {21, 5871, 15296},    {30, 8192, 14189}, {90, 16384, 0},
        {180, 0, -16384}, {210, -8192, -14189}, {270, -16384, 0},  {359, -286, 16382},
        {360, 0, 16384},  {450, 16384, 0},      {-90, -16384, 0},  {111, 15296, -5871},
    };
    for (const Case& c : cases) {
        CAPTURE(c.degrees);
        CHECK(Sine14(c.degrees) == c.sine);
        CHECK(Cosine14(c.degrees) == c.cosine);
    }
}

TEST_CASE("FloatOf reads a transform element on either target") {
    FLOATL half{};
    const float value = 0.5f;
    static_assert(sizeof(half) == sizeof(value));
    std::memcpy(&half, &value, sizeof(value));
    CHECK(FloatOf(half) == 0.5f);
}
