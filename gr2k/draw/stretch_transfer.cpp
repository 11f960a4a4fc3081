// Stretched images: the device scales the pixel data to the target, so only a mirror, another
// depth or a part of the bitmap needs an engine copy.
#include <algorithm>
#include <cstdlib>

#include "device/device_record.h"
#include "draw/block_transfer.h"
#include "draw/image_source.h"
#include "job/output_context.h"

namespace kelm::rendering {
namespace {

// One edge pair clipped to [0, limit]: the lower edge of an ordered pair to 0 and the upper to the
// limit, the other way round for a reversed pair. A pair wholly outside keeps no pixel rather than
// turning round into a mirror of pixels beyond the bitmap.
void ClipEdges(LONG& first, LONG& second, LONG limit) {
    // The references bind to the caller's own edges, so clipping keeps the pair's direction: with
    // a limit of 100, the reversed pair 120, -10 becomes 100, 0.
    LONG& low = first <= second ? first : second;
    LONG& high = first <= second ? second : first;
    // The upper edge is settled first because the lower one is then capped by it. With a limit of
    // 100, the pair 120, 150 becomes 100, 100, and -30, -10 becomes -10, -10; both have zero
    // width, which the caller treats as nothing to draw.
    high = std::min(high, limit);
    low = std::min(std::max<LONG>(low, 0), high);
}

RECTL ClippedToBitmap(const SURFOBJ& source, RECTL rectangle) {
    ClipEdges(rectangle.left, rectangle.right, std::labs(source.sizlBitmap.cx));
    ClipEdges(rectangle.top, rectangle.bottom, std::labs(source.sizlBitmap.cy));
    return rectangle;
}

}  // namespace

// Writes the part straight from the source's own pixels, without a temporary bitmap. Null means
// that the format is neither 8 nor 24 bits, that the part fails the bounds check, or that the
// record writer returned null.
std::uint8_t* WriteSourceImageDirect(DeviceRecord& device, SURFOBJ* source, const RECTL& sourceRectangle,
                                     const RECTL& target, XLATEOBJ* xlate, bool grey) {
    if (source == nullptr || (source->iBitmapFormat != BMF_24BPP && source->iBitmapFormat != BMF_8BPP)) {
        return nullptr;
    }
    const SourceFormat format = FormatOfSource(source->iBitmapFormat);
    const TargetArea area = NormalisedArea(target);
    const TargetArea part = NormalisedArea(sourceRectangle);
    const POINTL from{part.x, part.y};
    if (!LiesInside(*source, from, part.width, part.height)) {
        return nullptr;
    }
    const ImagePalette palette = PaletteOfImage(xlate, format.depthCode, grey);
    // The source offset is 0, 0 because the rows below already start at the part's corner.
    const ImagePlacement placement{area.x, area.y, area.width, area.height, 0, 0};
    const PixelRows rows = RowsOf(*source, part.x, part.y, static_cast<std::uint32_t>(part.width),
                                  static_cast<std::uint32_t>(part.height));
    return WriteSplitImageRecord(device.output, placement, format.depthCode, rows, palette.bytes());
}

// Clips the source part, copies it through the engine if the pixels cannot be used as they lie,
// then places the rows. An empty part or target counts as success.
bool TransferStretchedImage(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source,
                            COLORADJUSTMENT* colourAdjustment, POINTL* halftoneOrigin, const RECTL& target,
                            const RECTL& sourceRectangle) {
    if (source == nullptr) {
        return false;
    }
    const RECTL part = ClippedToBitmap(*source, sourceRectangle);
    const LONG partWidth = part.right - part.left;
    const LONG partHeight = part.bottom - part.top;
    const LONG targetWidth = target.right - target.left;
    const LONG targetHeight = target.bottom - target.top;
    const TargetArea area = NormalisedArea(target);
    if (partWidth == 0 || partHeight == 0 || IsEmpty(area)) {
        return true;
    }
    const SourceFormat format = FormatOfSource(source->iBitmapFormat);
    // The sizes keep their sign, so a reversed part of a 200-pixel-wide bitmap measures -200, does
    // not match and takes the copy.
    const bool wholeBitmap = source->sizlBitmap.cx == partWidth && source->sizlBitmap.cy == partHeight;
    const bool copy = format.alwaysCopied || !wholeBitmap || targetWidth < 0 || targetHeight < 0;
    const bool grey = IsGreyTable(xlate, format.depthCode);
    ImagePlacement placement{area.x, area.y, area.width, area.height, part.left, part.top};
    // Declared outside the branch because rows taken from its surface are still used by PlaceImage
    // at the end.
    TempBitmap copyBitmap;
    PixelRows rows = RowsOf(*source);
    if (copy) {
        const LONG copyWidth = std::labs(partWidth);
        const LONG copyHeight = std::labs(partHeight);
        if (!CreateTempBitmap(device, copyWidth, copyHeight, format.copyFormat, copyBitmap)) {
            // Without memory for a copy, the direct write is the fallback; it succeeds only if the
            // device also shows no output error afterwards.
            const bool direct = (source->iBitmapFormat == BMF_24BPP || source->iBitmapFormat == BMF_8BPP) &&
                                source->sizlBitmap.cx > 0 && source->sizlBitmap.cy > 0;
            return direct && WriteSourceImageDirect(device, source, part, target, xlate, grey) != nullptr &&
                   (device.state & DeviceState::OutputError) == 0;
        }
        // The copy has the part's size, so the engine only mirrors here and leaves the scaling to
        // the placement. A target running from 300 to 100 has width -200, which swaps the left and
        // right edges.
        RECTL into{0, 0, copyWidth, copyHeight};
        if (targetWidth < 0) {
            std::swap(into.left, into.right);
        }
        if (targetHeight < 0) {
            std::swap(into.top, into.bottom);
        }
        RECTL from = part;
        // When the format stays the same, the pixel values are copied untranslated, and xlate
        // takes effect through the palette built below.
        XLATEOBJ* translation = format.copyFormat != source->iBitmapFormat ? xlate : nullptr;
        if (!EngStretchBlt(copyBitmap.surface(), source, nullptr, nullptr, translation, colourAdjustment,
                           halftoneOrigin, &into, &from, nullptr, COLORONCOLOR)) {
            return false;
        }
        rows = RowsOf(*copyBitmap.surface());
        // The copy begins at the part's corner, so keeping the part's offsets would apply them
        // twice.
        placement.sourceX = 0;
        placement.sourceY = 0;
    }
    rows.width = static_cast<std::uint32_t>(std::labs(partWidth));
    rows.rows = static_cast<std::uint32_t>(std::labs(partHeight));
    const ImagePalette palette = PaletteOfImage(xlate, format.depthCode, grey);
    return PlaceImage(device, placement, format.depthCode | HostColourBit(xlate), rows, palette.bytes());
}

}  // namespace kelm::rendering
