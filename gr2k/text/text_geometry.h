// Integer geometry of text placement: lengths, baseline angles and a sine of whole degrees in
// 14-bit fixed point, as the printer places rotated characters.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>

namespace kelm::rendering {

inline constexpr int kSineOne = 16384;  // 1.0 in the results of Sine14 and Cosine14

// A transform element as a float: FLOATL is a float on x86-64 and the bits of one on i686.
float FloatOf(FLOATL value);

// The smallest r with r * r >= a * a + b * b.
std::uint32_t IntegerHypot(std::int32_t a, std::int32_t b);

// f * n in single precision, truncated towards zero; saturated at the ends of the 32-bit range.
std::int32_t ScaleByFloat(float f, std::int32_t n);

// a / b in single precision; 0 for b = 0.
float FloatRatio(std::int32_t a, std::int32_t b);

// The direction of (x, y) in whole degrees, -179 to 180, from the positive x axis towards the
// positive y axis, read from a table of tangents in tenths of a degree.
int AngleOfVector(std::int16_t x, std::int16_t y);

// sin and cos of whole degrees times 16384, from a table of the first quadrant; any angle, the
// negative ones taken modulo 360.
std::int32_t Sine14(int degrees);
std::int32_t Cosine14(int degrees);

}  // namespace kelm::rendering
