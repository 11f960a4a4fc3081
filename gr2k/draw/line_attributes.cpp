#include "draw/line_attributes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "device/device_record.h"
#include "text/text_geometry.h"

namespace kelm::rendering {
namespace {

constexpr int kScaleOne = 256;  // 1.0 in 8.8 fixed point
constexpr double kScaleSlack = 1.0 / 1024;
constexpr std::int64_t kWidestLine = 0xFFFF;
constexpr float kLeastMiterLimit = 1.0f;
constexpr float kGreatestMiterLimit = 32767.0f;
constexpr std::uint32_t kUnstyledMiterLimit = 0x0A00;  // 10.0
constexpr std::int64_t kMaskSteps = 32;
constexpr std::int64_t kLargestDashUnit = 255;
constexpr std::uint32_t kStepModulus = 256;        // a step count is one byte
constexpr unsigned kCosmeticStepsPerInch = 50;     // a cosmetic style element is 1/50 inch
constexpr std::int64_t kLongestElement = INT_MAX;  // pixels of one style element
constexpr std::size_t kInlineStyleElements = 16;   // the longest style a pen is made with
constexpr std::size_t kLargestStyle = 1 << 20;     // elements beyond which no memory is had

namespace Join {
enum : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };
}
namespace Cap {
enum : std::uint8_t { Round = 0, Flat = 1, Square = 2 };
}

// |length| x 256 truncated, saturated; 0 for a length that is not a number. The slack, far below
// one step of 8.8, keeps the float error of a rotation's sine and cosine from losing a step.
int Scale256(double length) {
    const double scaled = std::trunc(std::fabs(length) * kScaleOne + kScaleSlack);
    if (!(scaled >= 0.0)) {
        return 0;
    }
    return scaled >= INT_MAX ? INT_MAX : static_cast<int>(scaled);
}

// A float truncated towards zero into [low, high]; `low` for one that is not a number.
std::int64_t Truncated(float value, std::int64_t low, std::int64_t high) {
    if (!(value >= static_cast<float>(low))) {
        return low;
    }
    return value >= static_cast<float>(high) ? high : static_cast<std::int64_t>(value);
}

struct PenWidth {
    std::uint16_t width = 1;
    int scale = kNoTransformScale;  // of the transform, when the width was scaled by it
};

// A geometric pen's width through the transform; none for a transform of scale 0. A pen narrower
// than one unit is one pixel wide.
std::optional<PenWidth> GeometricWidth(const LINEATTRS& pen, XFORMOBJ* transform) {
    const float width = FloatOf(pen.elWidth.e);
    if (!(width >= 1.0f)) {
        return PenWidth{};
    }
    const std::int64_t whole = Truncated(width, 1, kWidestLine);
    const int scale = TransformScale256(transform);
    if (scale == 0) {
        return std::nullopt;
    }
    if (scale == kNoTransformScale) {
        return PenWidth{static_cast<std::uint16_t>(whole), kNoTransformScale};
    }
    const std::int64_t scaled = (whole * scale) >> 8;
    return PenWidth{static_cast<std::uint16_t>(std::clamp<std::int64_t>(scaled, 1, kWidestLine)), scale};
}

std::uint8_t JoinOf(ULONG join) {
    return join == JOIN_BEVEL ? Join::Bevel : join == JOIN_MITER ? Join::Miter : Join::Round;
}

std::uint8_t CapOf(ULONG cap) {
    return cap == ENDCAP_SQUARE ? Cap::Square : cap == ENDCAP_BUTT ? Cap::Flat : Cap::Round;
}

std::uint32_t MiterLimit256(FLOATL limit) {
    const float value = FloatOf(limit);
    const float clamped =
        !(value >= kLeastMiterLimit) ? kLeastMiterLimit : std::min(value, kGreatestMiterLimit);
    return static_cast<std::uint32_t>(clamped * kScaleOne);
}

// The working lengths of a style: inline for the styles a pen is made with, from the heap beyond.
class StyleLengths {
public:
    bool Resize(std::size_t count) {
        if (count <= inline_.size()) {
            view_ = std::span(inline_).first(count);
            return true;
        }
        if (count > kLargestStyle) {
            return false;
        }
        try {
            heap_.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        view_ = heap_;
        return true;
    }
    std::span<std::int64_t> get() const { return view_; }

private:
    std::array<std::int64_t, kInlineStyleElements> inline_{};
    std::vector<std::int64_t> heap_;
    std::span<std::int64_t> view_;
};

// The pattern's start: a geometric element truncated, a cosmetic element's low byte; modulo 256.
std::int64_t PhaseOf(const FLOAT_LONG& element, bool geometric) {
    const std::int64_t phase = geometric ? Truncated(FloatOf(element.e), INT_MIN, INT_MAX) : element.l;
    return phase & (kStepModulus - 1);
}

// An element in device pixels: a geometric one through the pen's scale, a cosmetic one in units
// of 1/50 inch. Negative elements count as 0.
std::int64_t ElementLength(const FLOAT_LONG& element, bool geometric, int scale, std::int64_t unit) {
    if (!geometric) {
        return std::clamp<std::int64_t>(std::int64_t{element.l} * unit, 0, kLongestElement);
    }
    std::int64_t length = Truncated(FloatOf(element.e), 0, kLongestElement);
    if (scale > 0) {
        length = std::min((length * scale) >> 8, kLongestElement);
    }
    return length;
}

std::int64_t Sum(std::span<const std::int64_t> lengths) {
    std::int64_t sum = 0;
    for (std::int64_t length : lengths) {
        sum += length;
    }
    return sum;
}

// An empty element takes the length of the next one, the last that of the one before.
void FillEmptyElements(std::span<std::int64_t> lengths) {
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (lengths[i] == 0) {
            lengths[i] = i + 1 < lengths.size() ? lengths[i + 1] : lengths[i - 1];
        }
    }
}

// Lengths whose sum exceeds 32 steps scaled to exactly 32, the step widened to match; false when
// they cannot be (`solidInstead` then tells whether a solid line takes their place).
bool ScaleToMask(std::span<std::int64_t> lengths, std::int64_t sum, bool geometric, LineAttributes& line,
                 bool& solidInstead) {
    solidInstead = !geometric;
    std::int64_t unit = sum / kMaskSteps;
    if (unit > kLargestDashUnit) {
        if (geometric) {
            return false;
        }
        unit = kLargestDashUnit;
    }
    line.dashUnit = static_cast<std::uint16_t>(unit);
    std::int64_t total = 0;
    for (std::int64_t& length : lengths) {
        length = (length * kMaskSteps / sum) % kStepModulus;
        length = length == 0 ? 1 : length;
        total += length;
    }
    if (total > kMaskSteps) {
        return false;
    }
    const auto widened = static_cast<std::size_t>(std::min<std::int64_t>(kMaskSteps - total, lengths.size()));
    for (std::size_t i = 0; i < widened; ++i) {
        ++lengths[i];
    }
    lengths.back() = (kMaskSteps - Sum(lengths.first(lengths.size() - 1))) % kStepModulus;
    return true;
}

std::uint32_t ShiftIn(std::uint32_t mask, std::int64_t count, bool bit) {
    if (count >= kMaskSteps) {
        return bit ? 0xFFFFFFFFu : 0u;
    }
    const auto shift = static_cast<unsigned>(count);
    const std::uint32_t ones = static_cast<std::uint32_t>((std::uint64_t{1} << shift) - 1);
    return static_cast<std::uint32_t>(std::uint64_t{mask} << shift) | (bit ? ones : 0u);
}

// The mask of dashes and gaps of `lengths` (sum at most 32), repeated to fill the 32 steps; the
// steps that do not divide evenly lengthen the first dashes and gaps, and what is left repeats the
// last step.
std::uint32_t DashMask(std::span<const std::int64_t> lengths, std::int64_t sum) {
    std::int64_t repeats = kMaskSteps / sum;
    std::int64_t rest = kMaskSteps % sum;
    auto count = static_cast<std::int64_t>(lengths.size());
    std::int64_t extra = 0;   // added to every element of the repeated lengths
    std::int64_t longer = 0;  // the first elements that get one more
    if (repeats > 1) {
        count *= repeats;
        extra = rest / count;
        longer = rest % count;
        repeats = 1;
        rest = 0;
    }
    const auto length = [&](std::int64_t k) {
        return (lengths[static_cast<std::size_t>(k) % lengths.size()] + extra + (k < longer ? 1 : 0)) *
               repeats;
    };
    std::uint32_t mask = 0;
    bool endedOnDash = false;
    for (std::int64_t k = 0; k < count; k += 2) {
        mask = ShiftIn(mask, length(k) + (rest > 0 ? 1 : 0), true);
        if (k == count - 1) {
            endedOnDash = true;
            break;
        }
        mask = ShiftIn(mask, length(k + 1) + (rest - 1 > 0 ? 1 : 0), false);
        rest -= 2;
    }
    for (std::int64_t tail = endedOnDash ? rest - 1 : rest; tail > 0; --tail) {
        mask = (mask << 1) | (mask & 1);
    }
    return mask;
}

// The dash style of a styled pen into `line`; false when a geometric pen's style cannot be
// expressed. `scale`: the transform's scale when the pen's width was scaled by it.
bool ApplyDashStyle(const DeviceRecord& device, const LINEATTRS& pen, bool geometric, int scale,
                    LineAttributes& line) {
    if (line.width != 1) {
        return false;
    }
    std::span<const FLOAT_LONG> style(pen.pstyle, pen.cstyle);
    if (style.size() <= 1) {
        return true;
    }
    const std::int64_t unit = geometric ? 0 : device.resolution / kCosmeticStepsPerInch;
    std::int64_t phase = 0;
    if ((pen.fl & LA_STARTGAP) != 0) {
        phase = PhaseOf(style.front(), geometric);
        style = style.subspan(1);
        if (style.size() <= 1) {
            return true;
        }
    }
    StyleLengths working;
    if (!working.Resize(style.size())) {
        return !geometric;
    }
    const std::span<std::int64_t> lengths = working.get();
    for (std::size_t i = 0; i < style.size(); ++i) {
        lengths[i] = ElementLength(style[i], geometric, scale, unit);
    }
    std::int64_t sum = Sum(lengths);
    if (sum == 0) {
        return true;
    }
    line.dashOffset = static_cast<std::uint16_t>(phase * kMaskSteps / sum);
    FillEmptyElements(lengths);
    sum = Sum(lengths);
    if (sum > kMaskSteps) {
        bool solidInstead = false;
        if (!ScaleToMask(lengths, sum, geometric, line, solidInstead)) {
            return solidInstead;
        }
        sum = kMaskSteps;
    }
    line.dashMask = DashMask(lengths, sum);
    return true;
}

}  // namespace

int TransformScale256(XFORMOBJ* transform) {
    if (transform == nullptr) {
        return kNoTransformScale;
    }
    XFORML matrix{};
    const ULONG complexity = XFORMOBJ_iGetXform(transform, &matrix);
    if (complexity == DDI_ERROR) {
        return 0;
    }
    const double m11 = FloatOf(matrix.eM11);
    const double m12 = FloatOf(matrix.eM12);
    const double m21 = FloatOf(matrix.eM21);
    const double m22 = FloatOf(matrix.eM22);
    if (complexity == GX_IDENTITY || (m11 == 1.0 && m12 == 0.0 && m21 == 0.0 && m22 == 1.0)) {
        return kNoTransformScale;
    }
    const std::int64_t xAxis = Scale256(std::hypot(m11, m12));
    const std::int64_t yAxis = Scale256(std::hypot(m21, m22));
    return static_cast<int>((xAxis + yAxis) / 2);
}

bool ComputeLineAttributes(DeviceRecord& device, const LINEATTRS& pen, std::uint32_t colour,
                           XFORMOBJ* transform, LineAttributes& out, bool* geometric) {
    const bool isGeometric = (pen.fl & LA_GEOMETRIC) != 0;
    const bool styled = isGeometric || (pen.fl & LA_STYLED) != 0;
    if (geometric != nullptr) {
        *geometric = isGeometric;
    }
    out = LineAttributes{};
    out.colour = colour;
    int scale = kNoTransformScale;
    if (isGeometric) {
        const std::optional<PenWidth> width = GeometricWidth(pen, transform);
        if (!width) {
            return false;
        }
        out.width = width->width;
        scale = width->scale;
        out.join = JoinOf(pen.iJoin);
        out.cap = CapOf(pen.iEndCap);
    }
    out.miterLimit = styled ? MiterLimit256(pen.eMiterLimit) : kUnstyledMiterLimit;
    if (!styled || pen.cstyle == 0 || pen.pstyle == nullptr) {
        return true;
    }
    return ApplyDashStyle(device, pen, isGeometric, scale, out);
}

}  // namespace kelm::rendering
