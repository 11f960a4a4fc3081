/*
 * Turns vectors, angles and transform elements into the rounded numbers that text placement works
 * with. Sines and cosines come from one table of the first quadrant by symmetry; the angle of a
 * vector comes from a reverse search in a tangent table that covers half a quadrant, the other
 * half being mirrored. Floating point does the scaling and gives a first guess at a square root,
 * which integer steps then correct. The functions share nothing but constant tables, so they can
 * be called in any order.
 */
#include "text/text_geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace kelm::rendering {
namespace {

// sin(i degrees) * 16384 for i = 0 to 90, rounded; the printer's table has 5871 at 21 degrees.
constexpr std::array<std::int32_t, 91> kSine{
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,
    3686,  3964,  4240,  4516,  4790,  5063,  5334,  5604,  5871,  6138,  6402,  6664,  6924,
    7182,  7438,  7692,  7943,  8192,  8438,  8682,  8923,  9162,  9397,  9630,  9860,  10087,
    10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11982, 12176, 12365, 12551, 12733,
    12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598, 14726,
    14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964,
    16026, 16083, 16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384,
};

// tan(i / 10 degrees) * 32767 for i = 0 to 449, rounded.
constexpr std::array<std::int16_t, 450> kTangent{
    0,     57,    114,   172,   229,   286,   343,   400,   458,   515,   572,   629,   686,   744,   801,
    858,   915,   973,   1030,  1087,  1144,  1202,  1259,  1316,  1373,  1431,  1488,  1545,  1603,  1660,
    1717,  1775,  1832,  1889,  1947,  2004,  2062,  2119,  2176,  2234,  2291,  2349,  2406,  2464,  2521,
    2579,  2636,  2694,  2752,  2809,  2867,  2924,  2982,  3040,  3097,  3155,  3213,  3271,  3328,  3386,
    3444,  3502,  3560,  3618,  3675,  3733,  3791,  3849,  3907,  3965,  4023,  4081,  4139,  4198,  4256,
    4314,  4372,  4430,  4489,  4547,  4605,  4663,  4722,  4780,  4839,  4897,  4956,  5014,  5073,  5131,
    5190,  5248,  5307,  5366,  5425,  5483,  5542,  5601,  5660,  5719,  5778,  5837,  5896,  5955,  6014,
    6073,  6132,  6191,  6251,  6310,  6369,  6429,  6488,  6547,  6607,  6667,  6726,  6786,  6845,  6905,
    6965,  7025,  7084,  7144,  7204,  7264,  7324,  7384,  7444,  7505,  7565,  7625,  7685,  7746,  7806,
    7867,  7927,  7988,  8048,  8109,  8170,  8231,  8291,  8352,  8413,  8474,  8535,  8596,  8657,  8719,
    8780,  8841,  8903,  8964,  9026,  9087,  9149,  9210,  9272,  9334,  9396,  9458,  9520,  9582,  9644,
    9706,  9768,  9831,  9893,  9955,  10018, 10080, 10143, 10206, 10269, 10331, 10394, 10457, 10520, 10583,
    10647, 10710, 10773, 10837, 10900, 10964, 11027, 11091, 11155, 11219, 11283, 11347, 11411, 11475, 11539,
    11603, 11668, 11732, 11797, 11861, 11926, 11991, 12056, 12121, 12186, 12251, 12316, 12382, 12447, 12513,
    12578, 12644, 12709, 12775, 12841, 12907, 12973, 13040, 13106, 13172, 13239, 13305, 13372, 13439, 13506,
    13573, 13640, 13707, 13774, 13841, 13909, 13976, 14044, 14112, 14180, 14247, 14316, 14384, 14452, 14520,
    14589, 14657, 14726, 14795, 14864, 14933, 15002, 15071, 15140, 15210, 15280, 15349, 15419, 15489, 15559,
    15629, 15699, 15770, 15840, 15911, 15982, 16052, 16123, 16194, 16266, 16337, 16408, 16480, 16552, 16624,
    16696, 16768, 16840, 16912, 16985, 17057, 17130, 17203, 17276, 17349, 17423, 17496, 17570, 17643, 17717,
    17791, 17865, 17939, 18014, 18088, 18163, 18238, 18313, 18388, 18463, 18539, 18614, 18690, 18766, 18842,
    18918, 18994, 19071, 19147, 19224, 19301, 19378, 19456, 19533, 19611, 19688, 19766, 19844, 19923, 20001,
    20080, 20158, 20237, 20316, 20396, 20475, 20555, 20634, 20714, 20795, 20875, 20955, 21036, 21117, 21198,
    21279, 21361, 21442, 21524, 21606, 21688, 21770, 21853, 21936, 22019, 22102, 22185, 22268, 22352, 22436,
    22520, 22604, 22689, 22774, 22859, 22944, 23029, 23115, 23200, 23286, 23372, 23459, 23545, 23632, 23719,
    23807, 23894, 23982, 24070, 24158, 24246, 24335, 24424, 24513, 24602, 24692, 24781, 24872, 24962, 25052,
    25143, 25234, 25325, 25417, 25508, 25600, 25693, 25785, 25878, 25971, 26064, 26158, 26251, 26345, 26440,
    26534, 26629, 26724, 26819, 26915, 27011, 27107, 27204, 27300, 27397, 27495, 27592, 27690, 27788, 27887,
    27986, 28085, 28184, 28284, 28384, 28484, 28584, 28685, 28787, 28888, 28990, 29092, 29194, 29297, 29400,
    29504, 29607, 29711, 29816, 29920, 30025, 30131, 30237, 30343, 30449, 30556, 30663, 30770, 30878, 30986,
    31095, 31204, 31313, 31422, 31532, 31643, 31753, 31865, 31976, 32088, 32200, 32313, 32426, 32539, 32653,
};

// Scale of kTangent: a ratio must be multiplied by it before it is looked up there.
constexpr int kTangentOne = 32767;
constexpr int kTenthsOfRightAngle = 900;

// The tenth of a degree, 0 to 449, whose tangent is the last one below t, found by narrowing the
// range to one of its quarters at a time.
int SearchTangent(int low, int high, int t) {
    // Entry low stays below t and entry high does not, index 450 counting as above every t; t must
    // therefore exceed entry 0, as AngleOfVector's does. Every probe lies below high, so index 450
    // is never read. For t = 24575 the range shrinks from 0-450 to 337-450, 365-393, 365-372,
    // 368-370 and 368-369.
    while (std::abs(low - high) >= 2) {
        const int upperQuarter = (low + 3 * high) >> 2;
        const int middle = (low + high) >> 1;
        const int lowerQuarter = (3 * low + high) >> 2;
        if (kTangent[upperQuarter] < t) {
            low = upperQuarter;
        } else if (kTangent[middle] < t) {
            low = middle;
            high = upperQuarter;
        } else if (kTangent[lowerQuarter] < t) {
            low = lowerQuarter;
            high = middle;
        } else {
            high = lowerQuarter;
        }
    }
    return low;
}

// The quadrant-table lookup behind Sine14 and Cosine14; the cosine starts one quadrant on.
std::int32_t QuadrantSine(int degrees, int firstQuadrant) {
    // The remainder keeps the sign of its left operand, so 360 is added to keep the table index
    // from going negative.
    degrees = ((degrees % 360) + 360) % 360;
    const int quadrant = firstQuadrant + degrees / 90;
    const int rest = degrees % 90;
    // Odd quadrants read the table backwards, and quadrants 2 and 3 are negative: Sine14(-30)
    // becomes 330 degrees, quadrant 3, rest 60, so entry 30 gives -8192. A cosine from 270 degrees
    // on reaches quadrant 4, whose two low bits match quadrant 0.
    const std::int32_t value = (quadrant & 1) == 0 ? kSine[rest] : kSine[90 - rest];
    return (quadrant & 2) != 0 ? -value : value;
}

}  // namespace

float FloatOf(FLOATL value) {
    if constexpr (std::is_same_v<FLOATL, float>) {
        return value;
    } else {
        // A plain conversion would read the bits as a count: 0x3F800000 has to become 1.0, not
        // 1065353216.
        return std::bit_cast<float>(value);
    }
}

std::uint32_t IntegerHypot(std::int32_t a, std::int32_t b) {
    // Widened before abs, since the magnitude of the lowest 32-bit value has no signed 32-bit
    // form. Two such parts sum to 2^63, which the unsigned square still holds.
    const std::uint64_t x = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(a)));
    const std::uint64_t y = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(b)));
    if (x == 0 || y == 0) {
        return static_cast<std::uint32_t>(x + y);
    }
    const std::uint64_t square = x * x + y * y;
    // Truncation and the precision of long double can leave the estimate off, so the loops move it
    // to the exact answer. For (1, 1) the square is 2, the estimate 1 and the result 2.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(square)));
    while (root * root < square) {
        ++root;
    }
    while (root > 0 && (root - 1) * (root - 1) >= square) {
        --root;
    }
    return static_cast<std::uint32_t>(root);
}

std::int32_t ScaleByFloat(float f, std::int32_t n) {
    const float product = f * static_cast<float>(n);
    if (std::isnan(product)) {
        return 0;
    }
    // The cast below is undefined outside the integer's range, hence the tests before it. 2^31 is
    // exact as a float, which the largest 32-bit integer is not.
    constexpr float kLimit = 2147483648.0f;
    if (product >= kLimit) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (product <= -kLimit) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(product);
}

float FloatRatio(std::int32_t a, std::int32_t b) {
    return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b);
}

int AngleOfVector(std::int16_t x, std::int16_t y) {
    if (y == 0) {
        return x < 0 ? 180 : 0;
    }
    if (x == 0) {
        return y < 0 ? -90 : 90;
    }
    // e is the part along the axis where the quadrant starts, f the part along the next axis, both
    // positive. As ints they can also hold 32768, the negated lowest 16-bit value.
    int base = 0;
    int e = 0;
    int f = 0;
    if (x > 0 && y > 0) {
        base = 0, e = x, f = y;
    } else if (y > 0) {
        base = 90, e = y, f = -x;
    } else if (x <= 0) {
        base = -180, e = -x, f = -y;
    } else {
        base = -90, e = -y, f = x;
    }
    if (e == f) {
        return base + 45;
    }
    const std::int64_t smaller = std::min(e, f);
    const std::int64_t larger = std::max(e, f);
    // Dividing by the larger part keeps the tangent within the 45 degrees that the table covers.
    const int t = static_cast<int>((smaller * kTangentOne + larger / 2) / larger);
    const int tenths = SearchTangent(0, static_cast<int>(kTangent.size()), t);
    // With f larger, the angle was measured back from the next axis, hence 900 minus it; the 5
    // rounds tenths to whole degrees. (3, 4) and (-3, 4) both find 368 tenths: the first gives 537
    // / 10 = 53, the second 90 + 373 / 10 = 127.
    return e >= f ? base + (tenths + 5) / 10 : base + (kTenthsOfRightAngle - tenths + 5) / 10;
}

std::int32_t Sine14(int degrees) { return QuadrantSine(degrees, 0); }

std::int32_t Cosine14(int degrees) { return QuadrantSine(degrees, 1); }

}  // namespace kelm::rendering
