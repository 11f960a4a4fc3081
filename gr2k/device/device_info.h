// What the device tells the graphics engine about itself when it is enabled: its size,
// resolution, colour format and halftoning (GDIINFO), and its drawing capabilities, default fonts,
// dither format and default palette (DEVINFO).
//
// Three modes decide most of it: raster monochrome (1-bit bands), raster colour (24-bit bands)
// and vector (the display list, whose colour format follows the colour process).
#pragma once

#include "device/device_record.h"

namespace kelm::rendering {

// The engine's halftone pattern size index for a resolution pair, by the smaller of the two:
// 16x16 from 2400 dpi, 14x14 from 1800, 12x12 from 1200, 10x10 from 900, 8x8 from 400, 6x6 from
// 180 and 4x4 below (the engine's _M sizes).
ULONG HalftonePatternSize(ULONG x, ULONG y);

// Builds the whole GDIINFO of the device and copies as much of it as the caller's `size` holds.
// Nothing for a null GDIINFO.
void FillGdiInfo(const DeviceRecord& device, ULONG size, GDIINFO* gdiInfo);

// Builds the DEVINFO of the device (cFonts: the device fonts it offers) and its default palette,
// which replaces the record's and is kept there, and copies as much as the caller's `size`
// holds. `halftonePatternSize` is GDIINFO's index, from which monochrome bands take their dither
// size. False when the palette cannot be created.
bool FillDevInfo(DeviceRecord& device, ULONG size, DEVINFO* devInfo, ULONG halftonePatternSize);

}  // namespace kelm::rendering
