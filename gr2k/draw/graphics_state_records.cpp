/*
 * Writes the state records that a drawing call needs and leaves out those the display list already
 * has in force. Each setter compares its value with device.graphics, writes a record if needed and
 * remembers the value only after the write succeeded, so a failed call can simply be repeated. The
 * rest turns engine brushes and mixes into the forms the setters take. Colours stay in engine form
 * in the cache and are swapped only on their way into a record.
 */
#include "draw/graphics_state_records.h"

#include <array>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "draw/brush_realisation.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kPatternBrushColour = 0xFFFFFFFF;  // a BRUSHOBJ's solid colour for a pattern

constexpr std::array<std::uint8_t, 17> kMixToRop3 = {0xCC, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x00};

// The sixteen ROP3 codes of pattern and destination: 0x50 h + 0x05 l gives mix 4 h + l + 1.
constexpr std::array<std::uint8_t, 256> kRop3ToMix = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned high = 0; high < 4; ++high) {
        for (unsigned low = 0; low < 4; ++low) {
            // For example 0x5A is 0x50 * 1 + 0x05 * 2 and gives mix 4 + 2 + 1 = 7. Codes not
            // reached here keep 0, which is no mix.
            table[0x50 * high + 0x05 * low] = static_cast<std::uint8_t>(4 * high + low + 1);
        }
    }
    return table;
}();

// Exchanges the lowest and third bytes and keeps the other two: 0x00112233 becomes 0x00332211.
// Applying it twice gives the colour back.
std::uint32_t Swap(std::uint32_t colour) {
    return (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
}

// Shapes other than 1 and 2 count as 0. Callers compare the result, not the raw value, so a change
// from 0 to 5 writes no record.
std::uint8_t LineShape(std::uint8_t shape) { return shape == 1 || shape == 2 ? shape : 0; }

// The pen colour counts only when the next state has a pen; without one, a different pen value
// causes no record.
bool ColoursDiffer(const ColourState& last, const ColourState& next) {
    return last.operation != next.operation || last.backgroundMode != next.backgroundMode ||
           last.penPresent != next.penPresent || last.background != next.background ||
           last.foreground != next.foreground || (next.penPresent && last.pen != next.pen);
}

// One remembered byte: written when it is not known or differs, and remembered once written.
template <class Write>
bool SetRemembered(bool& valid, std::uint8_t& last, std::uint8_t value, Write write) {
    if (valid && last == value) {
        return true;
    }
    if (write() == nullptr) {
        return false;
    }
    last = value;
    valid = true;
    return true;
}

}  // namespace

// Only the flags are cleared. The old values remain but are not compared until a setter has
// written its record again.
void ResetGraphicsState(DeviceRecord& device) {
    GraphicsStateCache& cache = device.graphics;
    cache.lineValid = false;
    cache.ropValid = false;
    cache.fillKindValid = false;
    cache.brushValid = false;
    cache.coloursValid = false;
    cache.fontSelected = false;
    device.clip.valid = false;
}

bool SetRop(DeviceRecord& device, std::uint8_t rop3) {
    GraphicsStateCache& cache = device.graphics;
    return SetRemembered(cache.ropValid, cache.rop, rop3,
                         [&] { return WriteRopRecord(device.output, rop3); });
}

bool SetFillKind(DeviceRecord& device, std::int16_t backgroundMode) {
    GraphicsStateCache& cache = device.graphics;
    // The cache holds one byte, which is enough for the BackgroundMode values 1 and 2; the record
    // gets the value uncut.
    return SetRemembered(cache.fillKindValid, cache.fillKind, static_cast<std::uint8_t>(backgroundMode),
                         [&] { return WriteFillKindRecord(device.output, backgroundMode); });
}

bool SetBrush(DeviceRecord& device, const DrawingBrush* brush) {
    if (brush == nullptr) {
        return false;
    }
    GraphicsStateCache& cache = device.graphics;
    // A pattern is written on every call, since the cache keeps none of its bits to compare. A
    // solid brush is written only when the last brush was not solid or is unknown; a new colour
    // alone writes nothing here.
    const bool write = !cache.brushValid || brush->kind != BrushKind::Solid || brush->kind != cache.brushKind;
    if (write && WriteBrushRecord(device.output, *brush) == nullptr) {
        return false;
    }
    cache.brushKind = brush->kind;
    cache.brushOriginX = brush->originX;
    cache.brushOriginY = brush->originY;
    cache.brushValid = true;
    return true;
}

bool SetColours(DeviceRecord& device, const ColourState& colours) {
    GraphicsStateCache& cache = device.graphics;
    if (cache.coloursValid && !ColoursDiffer(cache.colours, colours)) {
        // This flag alone does not call for a record, but the cache still follows the latest call.
        cache.colours.hostColourManaged = colours.hostColourManaged;
        return true;
    }
    // The swap works on a copy, so the cache below keeps engine form and the next comparison is
    // like with like.
    if (WriteColourRecord(device.output, SwapRedBlue(colours)) == nullptr) {
        return false;
    }
    cache.colours = colours;
    cache.coloursValid = true;
    return true;
}

bool SetLineAttributes(DeviceRecord& device, const LineAttributes& line) {
    GraphicsStateCache& cache = device.graphics;
    LineAttributes& last = cache.line;
    // With nothing valid remembered, all four records are written whatever the old values say.
    const bool all = !cache.lineValid;
    const std::uint8_t cap = LineShape(line.cap);
    const std::uint8_t join = LineShape(line.join);
    if (all || line.width != last.width || line.dashMask != last.dashMask || line.dashUnit != last.dashUnit) {
        if (WriteLineWidthRecord(device.output, line.width, line.dashMask, line.dashUnit) == nullptr) {
            return false;
        }
        // Each group is remembered as soon as its record is out. If a later record fails while the
        // cache was valid, the next call writes only what is still different.
        last.width = line.width;
        last.dashMask = line.dashMask;
        last.dashUnit = line.dashUnit;
    }
    if (all || line.dashOffset != last.dashOffset) {
        if (WriteDashOffsetRecord(device.output, line.dashOffset) == nullptr) {
            return false;
        }
        last.dashOffset = line.dashOffset;
    }
    if (all || cap != last.cap) {
        if (WriteLineCapRecord(device.output, cap) == nullptr) {
            return false;
        }
        last.cap = cap;
    }
    if (all || join != last.join || line.miterLimit != last.miterLimit) {
        if (WriteLineJoinRecord(device.output, join, line.miterLimit) == nullptr) {
            return false;
        }
        last.join = join;
        last.miterLimit = line.miterLimit;
    }
    // Set only after every group has passed, so a first statement that broke off halfway is
    // written again in full.
    cache.lineValid = true;
    return true;
}

// The low byte is the foreground mix and the next byte the background mix: 0x0B0D gives mix 13 and
// tests 11 against kMixNop. Colours and operation keep their defaults for the caller to fill in.
ColourState MixToColourState(ULONG mix, bool penPresent) {
    ColourState colours;
    colours.mix = static_cast<std::uint8_t>(mix);
    colours.backgroundMode =
        ((mix >> 8) & 0xFF) == kMixNop ? BackgroundMode::Transparent : BackgroundMode::Opaque;
    colours.penPresent = penPresent;
    return colours;
}

std::optional<DrawingBrush> GetDrawingBrush(DeviceRecord&, SURFOBJ*, BRUSHOBJ* brush, const POINTL* origin) {
    if (brush == nullptr) {
        return std::nullopt;
    }
    // The mark has its top byte set, so it differs from 24-bit white, 0x00FFFFFF. A pattern may
    // still give no brush when it cannot be realised.
    if (brush->iSolidColor == kPatternBrushColour) {
        return RealisedDrawingBrush(*brush, origin);
    }
    return SolidBrush(brush->iSolidColor, (brush->flColorType & BR_HOST_ICM) != 0);
}

DrawingBrush SolidBrush(std::uint32_t colour, bool hostColourManaged) {
    DrawingBrush brush;
    brush.kind = BrushKind::Solid;
    brush.foreground = colour;
    brush.background = kWhite;
    brush.hostColourManaged = hostColourManaged;
    return brush;
}

// Expects a single ROP2 code: 13 gives 0xCC. A mix that still carries its background byte, such as
// 0x0D0D, lies beyond the table and gives kRopSourceCopy.
std::uint8_t MixToRop3(std::uint32_t mix) {
    return mix < kMixToRop3.size() ? kMixToRop3[mix] : kRopSourceCopy;
}

// Every byte is a valid index. A code that involves the source, such as 0xCC, gives 0.
std::uint8_t Rop3ToMix(std::uint8_t rop3) { return kRop3ToMix[rop3]; }

ColourState SwapRedBlue(const ColourState& colours) {
    ColourState swapped = colours;
    swapped.foreground = Swap(colours.foreground);
    swapped.background = Swap(colours.background);
    swapped.pen = Swap(colours.pen);
    return swapped;
}

}  // namespace kelm::rendering
