// The block-transfer entry points of the engine's table. In raster mode the engine draws into the
// band; in vector mode a fill becomes a rectangle record and a source an image record.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "display_list/display_list_records.h"
#include "draw/block_transfer.h"
#include "draw/clipping.h"
#include "draw/graphics_state_records.h"

namespace kelm::rendering {
namespace {

// Carries out the engine's four block-transfer calls, each Drv function being a thin shell round
// an inner function in the unnamed namespace. An inner function first gets its device from
// StartDrawing, then settles whether the engine or the display list serves the call. For the
// display list it sets the graphics state kept for the DeviceRecord (brush, fill kind, ROP,
// colours, clip, as far as the call needs them) and only then sends the image or rectangle to be
// drawn under it. The steps are chained, so the first failure ends the call with FALSE.
constexpr std::uint8_t kRop3Transparent = 0xAA;  // a background ROP3 that leaves the target alone
constexpr ULONG kEraseAllBits = 0xFFFFFFFF;
constexpr std::uint8_t kOpaqueAlpha = 0xFF;
constexpr std::size_t kAlphaOffset = 3;
constexpr std::size_t kBytesOf32BitPixel = 4;

// The start that every drawing entry point shares: the device to draw on, or none when the call
// ends here with `result`. A foreign record fails with ERROR_INVALID_PARAMETER, the print-nothing
// switch succeeds, an earlier output error fails.
DeviceRecord* StartDrawing(const SURFOBJ* surface, BOOL& result, bool checkOutputError = true) {
    DeviceRecord* device = ValidDeviceOfSurface(surface);
    // FALSE stands for a foreign surface and for an earlier output error alike. Callers read
    // `result` only when the returned pointer is null; beside a valid device it is still FALSE and
    // says nothing of the drawing to come.
    result = FALSE;
    if (device == nullptr)
        return nullptr;
    // Tested before the output error, so a device with both set still reports success.
    if (device->printsNothing != 0) {
        result = TRUE;
        return nullptr;
    }
    if (checkOutputError && (device->state & DeviceState::OutputError) != 0) {
        return nullptr;
    }
    return device;
}

// Whether a rectangle's width and height, in either direction, are LONG values: only such a
// rectangle can be measured and placed. A caller's rectangle is checked here, where it enters.
bool HasLongExtents(const RECTL* rectangle) {
    // The subtraction is done in 64 bits because two LONGs can lie further apart than a LONG
    // holds: from -2000000000 to 2000000000 is 4000000000, above 2147483647, and is refused. The
    // lower bound is -LONG_MAX rather than LONG_MIN, so that an accepted extent can also be
    // negated.
    const auto fits = [](LONG from, LONG to) {
        const std::int64_t extent = std::int64_t{to} - from;
        return extent >= -std::int64_t{LONG_MAX} && extent <= LONG_MAX;
    };
    // A null rectangle fails here as well, so callers may dereference it once this has passed.
    return rectangle != nullptr && fits(rectangle->left, rectangle->right) &&
           fits(rectangle->top, rectangle->bottom);
}

// The low byte of a ROP4 is the ROP3 for pixels where the mask is set, the next byte the one for
// pixels where it is clear: 0xAACC splits into 0xCC and 0xAA.
std::uint8_t ForegroundRop3(ULONG rop4) { return static_cast<std::uint8_t>(rop4); }
std::uint8_t BackgroundRop3(ULONG rop4) { return static_cast<std::uint8_t>(rop4 >> 8); }

// Colours of a transfer with a source: the brush's, or white without one.
ColourState SourceColours(ULONG rop4, const std::optional<DrawingBrush>& brush) {
    ColourState colours;
    // The background byte alone decides the mode: 0xAACC has 0xAA there and is transparent, 0xCCCC
    // has 0xCC and is opaque.
    colours.backgroundMode =
        BackgroundRop3(rop4) == kRop3Transparent ? BackgroundMode::Transparent : BackgroundMode::Opaque;
    colours.foreground = brush ? brush->foreground : kWhite;
    colours.background = brush ? brush->background : kWhite;
    colours.operation = OperationKind::Fill;
    colours.hostColourManaged = brush && brush->hostColourManaged;
    return colours;
}

// The BRUSHOBJ's brush set as the current one; none without a BRUSHOBJ, and false when it is
// given but cannot be drawn with or written.
bool SetGivenBrush(DeviceRecord& device, SURFOBJ* target, BRUSHOBJ* brush, POINTL* origin,
                   std::optional<DrawingBrush>& drawing) {
    // A missing brush is no failure. `drawing` stays empty, and that is how SourceColours knows
    // that there are no brush colours to take.
    if (brush == nullptr) {
        return true;
    }
    drawing = GetDrawingBrush(device, target, brush, origin);
    return drawing && SetBrush(device, &*drawing);
}

// Sets the state for an image and sends it. The brush is fetched first because the colour state is
// built from its colours.
BOOL BlitWithSource(DeviceRecord& device, SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                    XLATEOBJ* xlate, const RECTL& targetRectangle, POINTL* sourcePoint, POINTL* maskPoint,
                    BRUSHOBJ* brush, POINTL* brushOrigin, ULONG rop4) {
    std::optional<DrawingBrush> drawing;
    if (!SetGivenBrush(device, target, brush, brushOrigin, drawing)) {
        return FALSE;
    }
    const ColourState colours = SourceColours(rop4, drawing);
    // The && chain fixes the order and stops at the first failure; the image must stay last, as it
    // is drawn under the state set before it. SetClip reports through a code of its own, so it is
    // compared with kClipFailed instead of being used as a bool.
    return SetFillKind(device, colours.backgroundMode) && SetRop(device, ForegroundRop3(rop4)) &&
           SetColours(device, colours) && SetClip(device, clip) != kClipFailed &&
           TransferBlockImage(device, xlate, source, targetRectangle, sourcePoint, mask, maskPoint, rop4);
}

// Draws a rectangle without a source. Blackness and whiteness become solid brushes and ignore the
// caller's brush; other ROP3s draw with the brush given.
BOOL BlitFill(DeviceRecord& device, SURFOBJ* target, CLIPOBJ* clip, const RECTL& targetRectangle,
              BRUSHOBJ* brush, POINTL* brushOrigin, std::uint8_t rop3) {
    std::optional<DrawingBrush> drawing;
    if (rop3 == kRopBlackness) {
        drawing = SolidBrush(kBlack);
    } else if (rop3 == kRopWhiteness) {
        drawing = SolidBrush(kWhite);
    } else {
        drawing = GetDrawingBrush(device, target, brush, brushOrigin);
    }
    if (!drawing) {
        return FALSE;
    }
    // Set after the choice above, so that solid black and white also carry the BRUSHOBJ's host
    // colour flag, and a null brush clears it.
    drawing->hostColourManaged = brush != nullptr && (brush->flColorType & BR_HOST_ICM) != 0;
    const std::uint8_t mix = Rop3ToMix(rop3);
    // The mix supplies the starting colour state; the fields assigned below then replace whatever
    // it put there.
    ColourState colours = MixToColourState(mix, false);
    colours.foreground = drawing->foreground;
    colours.background = drawing->background;
    colours.operation = OperationKind::Fill;
    colours.hostColourManaged = drawing->hostColourManaged;
    // The ROP3 that is set comes back from the mix and is not the caller's byte, so the ROP and
    // the colour state both rest on the same mix.
    return SetBrush(device, &*drawing) && SetColours(device, colours) &&
           SetFillKind(device, BackgroundMode::Opaque) && SetRop(device, MixToRop3(mix)) &&
           SetClip(device, clip) != kClipFailed &&
           WriteRectangleRecord(device.output, targetRectangle, targetRectangle, RectangleKind::Fill) !=
               nullptr;
}

// Sends the call one of three ways: to the engine in raster mode, to BlitWithSource when a source
// takes part, else to BlitFill.
BOOL BitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
            RECTL* targetRectangle, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
            POINTL* brushOrigin, ROP4 rop4) {
    BOOL result = FALSE;
    DeviceRecord* device = StartDrawing(target, result);
    if (device == nullptr) {
        return result;
    }
    // The engine gets the caller's arguments unchanged; the extent check below guards only the
    // display-list path.
    if (device->rasterMode != 0) {
        return EngBitBlt(target, source, mask, clip, xlate, targetRectangle, sourcePoint, maskPoint, brush,
                         brushOrigin, rop4);
    }
    if (!HasLongExtents(targetRectangle)) {
        return FALSE;
    }
    const std::uint8_t rop3 = ForegroundRop3(rop4);
    // Blackness and whiteness do not depend on source pixels, so such a call is drawn as a fill
    // even when a source is given.
    if (source != nullptr && rop3 != kRopBlackness && rop3 != kRopWhiteness) {
        return BlitWithSource(*device, target, source, mask, clip, xlate, *targetRectangle, sourcePoint,
                              maskPoint, brush, brushOrigin, rop4);
    }
    return BlitFill(*device, target, clip, *targetRectangle, brush, brushOrigin, rop3);
}

BOOL StretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                COLORADJUSTMENT* colourAdjustment, POINTL* halftoneOrigin, RECTL* targetRectangle,
                RECTL* sourceRectangle, POINTL* maskPoint, ULONG mode) {
    BOOL result = FALSE;
    DeviceRecord* device = StartDrawing(target, result);
    if (device == nullptr) {
        return result;
    }
    if (device->rasterMode != 0) {
        return EngStretchBlt(target, source, mask, clip, xlate, colourAdjustment, halftoneOrigin,
                             targetRectangle, sourceRectangle, maskPoint, mode);
    }
    // Pixels can be read only from a bitmap surface, so a device-managed source is refused before
    // any state is touched.
    if (source == nullptr || source->iType != STYPE_BITMAP || !HasLongExtents(targetRectangle) ||
        !HasLongExtents(sourceRectangle)) {
        return FALSE;
    }
    // A plain stretch has neither brush nor ROP of its own: it sets just the clip and source copy.
    return SetClip(*device, clip) != kClipFailed && SetRop(*device, kRopSourceCopy) &&
           TransferStretchedImage(*device, xlate, source, colourAdjustment, halftoneOrigin, *targetRectangle,
                                  *sourceRectangle);
}

BOOL StretchBltRop(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* colourAdjustment, POINTL* halftoneOrigin, RECTL* targetRectangle,
                   RECTL* sourceRectangle, BRUSHOBJ* brush, ROP4 rop4) {
    BOOL result = FALSE;
    DeviceRecord* device = StartDrawing(target, result);
    if (device == nullptr) {
        return result;
    }
    if (source == nullptr || source->iType != STYPE_BITMAP || !HasLongExtents(targetRectangle) ||
        !HasLongExtents(sourceRectangle)) {
        return FALSE;
    }
    std::optional<DrawingBrush> drawing;
    // The background mode depends on rop4 alone, so it can be worked out before there is a brush.
    // The colours are built a second time below, once `drawing` is known.
    const ColourState mode = SourceColours(rop4, std::nullopt);
    if (!SetFillKind(*device, mode.backgroundMode) ||
        !SetGivenBrush(*device, target, brush, halftoneOrigin, drawing)) {
        return FALSE;
    }
    return SetColours(*device, SourceColours(rop4, drawing)) && SetRop(*device, ForegroundRop3(rop4)) &&
           SetClip(*device, clip) != kClipFailed &&
           TransferStretchedImage(*device, xlate, source, colourAdjustment, halftoneOrigin, *targetRectangle,
                                  *sourceRectangle);
}

// Whether a 32-bit source has a pixel whose fourth byte is not opaque.
bool HasTranslucentPixel(const SURFOBJ& source) {
    // pvScan0 is the first scan line and lDelta the signed step to the next, so adding lDelta
    // walks top-down and bottom-up bitmaps alike; only the stride needs the absolute value.
    const auto* row = static_cast<const std::uint8_t*>(source.pvScan0);
    const std::size_t stride = static_cast<std::size_t>(std::labs(source.lDelta));
    // The width is capped by what a row really holds: 10 pixels with a stride of 32 bytes give
    // min(10, 8) = 8, so no read goes past a row.
    const std::size_t pixels =
        std::min<std::size_t>(std::labs(source.sizlBitmap.cx), stride / kBytesOf32BitPixel);
    const LONG rows = std::labs(source.sizlBitmap.cy);
    for (LONG y = 0; row != nullptr && y < rows; ++y, row += source.lDelta) {
        for (std::size_t x = 0; x < pixels; ++x) {
            // The first byte other than 0xFF settles it. A source whose fourth bytes are all 0
            // therefore counts as translucent too.
            if (row[x * kBytesOf32BitPixel + kAlphaOffset] != kOpaqueAlpha) {
                return true;
            }
        }
    }
    return false;
}

// Serves copies in both directions: a bitmap onto the device becomes an image, while a copy out of
// the device only erases the target.
BOOL CopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRectangle,
              POINTL* sourcePoint) {
    if (target == nullptr || source == nullptr || targetRectangle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL result = FALSE;
    // When the target is a bitmap, the device can only be found through the source. The
    // output-error test is put off with `false`, so that the erase below still works after an
    // error.
    DeviceRecord* device = StartDrawing(target->iType == STYPE_BITMAP ? source : target, result, false);
    if (device == nullptr) {
        return result;
    }
    // Nothing is read back from the device: the target rectangle is filled with all bits set
    // instead.
    if (source->iType != STYPE_BITMAP) {
        return EngEraseSurface(target, targetRectangle, kEraseAllBits);
    }
    // From here on output is written, so the output-error test that StartDrawing left out is made
    // now.
    if (target->iType != STYPE_DEVICE || (device->state & DeviceState::OutputError) != 0 ||
        !HasLongExtents(targetRectangle)) {
        return FALSE;
    }
    constexpr std::uint8_t kRopSourceAndTarget = 0x88;
    // The pixels are scanned only for 32-bit sources. Under 0x88 source and target are ANDed, so a
    // white source pixel leaves the target as it is.
    const bool translucent = source->iBitmapFormat == BMF_32BPP && HasTranslucentPixel(*source);
    return SetRop(*device, translucent ? kRopSourceAndTarget : kRopSourceCopy) &&
           SetClip(*device, clip) != kClipFailed &&
           TransferBitmap(*device, xlate, source, sourcePoint, *targetRectangle);
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

// Name, C linkage and parameter order are fixed by the driver interface; checks on the arguments
// belong in BitBlt.
extern "C" BOOL APIENTRY DrvBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                                   XLATEOBJ* xlate, RECTL* targetRectangle, POINTL* sourcePoint,
                                   POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
    return Guarded(FALSE, [&] {
        return BitBlt(target, source, mask, clip, xlate, targetRectangle, sourcePoint, maskPoint, brush,
                      brushOrigin, rop4);
    });
}

extern "C" BOOL APIENTRY DrvStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                                       XLATEOBJ* xlate, COLORADJUSTMENT* colourAdjustment,
                                       POINTL* halftoneOrigin, RECTL* targetRectangle, RECTL* sourceRectangle,
                                       POINTL* maskPoint, ULONG mode) {
    return Guarded(FALSE, [&] {
        return StretchBlt(target, source, mask, clip, xlate, colourAdjustment, halftoneOrigin,
                          targetRectangle, sourceRectangle, maskPoint, mode);
    });
}

// The unnamed parameters, the mask, its point and the stretch mode, are not passed on; rop4 and
// the brush decide how the source is combined.
extern "C" BOOL APIENTRY DrvStretchBltROP(SURFOBJ* target, SURFOBJ* source, SURFOBJ*, CLIPOBJ* clip,
                                          XLATEOBJ* xlate, COLORADJUSTMENT* colourAdjustment,
                                          POINTL* halftoneOrigin, RECTL* targetRectangle,
                                          RECTL* sourceRectangle, POINTL*, ULONG, BRUSHOBJ* brush,
                                          DWORD rop4) {
    return Guarded(FALSE, [&] {
        return StretchBltRop(target, source, clip, xlate, colourAdjustment, halftoneOrigin, targetRectangle,
                             sourceRectangle, brush, rop4);
    });
}

// Unlike the other three, the inner function tests both surfaces for null itself, because it reads
// target->iType before StartDrawing can check anything.
extern "C" BOOL APIENTRY DrvCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                                     RECTL* targetRectangle, POINTL* sourcePoint) {
    return Guarded(FALSE,
                   [&] { return CopyBits(target, source, clip, xlate, targetRectangle, sourcePoint); });
}
