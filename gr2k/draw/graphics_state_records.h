// Setting the page's graphics state: each setter writes its record only when the value differs
// from the one the display list last stated (or nothing is remembered), and remembers it. A
// failed write returns false and leaves the remembered value, so the next call writes again.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <optional>

#include "draw/graphics_state.h"

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr std::uint8_t kRopSourceCopy = 0xCC;  // the ROP3 of a plain copy
inline constexpr std::uint8_t kRopBlackness = 0x00;
inline constexpr std::uint8_t kRopWhiteness = 0xFF;
inline constexpr std::uint8_t kRopPatternCopy = 0xF0;
inline constexpr std::uint8_t kMixNop = 11;  // a background mix that leaves the destination alone
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;

// Forgets every remembered state, the selected font and the clip, so that the page's first use
// of each writes its record; called at every page start.
void ResetGraphicsState(DeviceRecord& device);

bool SetRop(DeviceRecord& device, std::uint8_t rop3);
bool SetFillKind(DeviceRecord& device, std::int16_t backgroundMode);
// False without a brush. A pattern is written on every use, a solid brush after a change of kind.
bool SetBrush(DeviceRecord& device, const DrawingBrush* brush);
// Colours in the engine's form; the record gets them red first. The host colour-managed flag is
// remembered but does not cause a record.
bool SetColours(DeviceRecord& device, const ColourState& colours);
// Caps and joins other than 1 and 2 are written and remembered as 0.
bool SetLineAttributes(DeviceRecord& device, const LineAttributes& line);

// The colour state of a mix: its low byte the foreground mix, opaque unless the background mix
// leaves the destination alone.
ColourState MixToColourState(ULONG mix, bool penPresent);

// The brush of a drawing call: none without a BRUSHOBJ; for a pattern brush its realisation
// (none when it cannot be realised); else the solid colour on white.
std::optional<DrawingBrush> GetDrawingBrush(DeviceRecord& device, SURFOBJ* surface, BRUSHOBJ* brush,
                                            const POINTL* origin);
DrawingBrush SolidBrush(std::uint32_t colour, bool hostColourManaged = false);

// ROP3 of a mix (ROP2 code 1-16; 0 and codes above 16 copy): mix 1 (black) gives 0xFF and mix 16
// (white) 0x00, as the device reads them.
std::uint8_t MixToRop3(std::uint32_t mix);
// The mix of a ROP3 that depends on pattern and destination alone, else 0.
std::uint8_t Rop3ToMix(std::uint8_t rop3);

// Exchanges bytes 0 and 2 of the foreground, background and pen colour.
ColourState SwapRedBlue(const ColourState& colours);

}  // namespace kelm::rendering
