// Bitmaps placed on the page as image records. A source the record cannot carry as it is (another
// depth, a mirror, another size, a mask) is first converted by the engine into a temporary copy.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr ULONG kRop4SourceCopy = 0xCCCC;
inline constexpr ULONG kRop4MaskedCopy = 0xAACC;  // the source where the mask is set, else the target

// Places `target`'s size of the source, from `sourcePoint` (or (0, 0)), at `target` without
// scaling: DrvCopyBits and the bands of raster mode. False when the part does not lie inside the
// source, or a copy or the record could not be made.
bool TransferBitmap(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source, const POINTL* sourcePoint,
                    const RECTL& target);

// The source of DrvBitBlt at `target`, through a mask for the masked copy: the mask goes first as a
// 1-bit image, then the source on white.
bool TransferBlockImage(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source, const RECTL& target,
                        const POINTL* sourcePoint, SURFOBJ* mask, const POINTL* maskPoint, ULONG rop4);

// The source rectangle of a stretch, clipped to the bitmap, scaled by the device to `target`; a
// mirrored target makes a mirrored copy.
bool TransferStretchedImage(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source,
                            COLORADJUSTMENT* colourAdjustment, POINTL* halftoneOrigin, const RECTL& target,
                            const RECTL& sourceRectangle);

// One record of the part of a 24-bit source at `sourcePoint`, of the target's size; null when
// the part does not lie inside the source or the record could not be had.
std::uint8_t* WriteSubImage24(DeviceRecord& device, SURFOBJ* source, const POINTL& sourcePoint,
                              const RECTL& target);

// A 24-bit or 8-bit source rectangle written straight from the source, header and rows in
// reservations of their own, for the device to scale; null for other depths or a failed write.
std::uint8_t* WriteSourceImageDirect(DeviceRecord& device, SURFOBJ* source, const RECTL& sourceRectangle,
                                     const RECTL& target, XLATEOBJ* xlate, bool grey);

}  // namespace kelm::rendering
