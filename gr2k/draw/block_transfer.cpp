/*
 * Turns a source bitmap into an image on the page, straight from its own rows where possible and
 * otherwise from a temporary bitmap that the engine fills. Both transfer functions measure the
 * target, pick a format for the source's depth, copy if they must, then build the palette and call
 * PlaceImage. The ROP is the caller's, except in a masked copy: there ShipMask sends a first image
 * and leaves the ROP changed for the second. Images already placed are not taken back when a later
 * step fails.
 */
#include "draw/block_transfer.h"

#include <cstdlib>

#include "device/device_record.h"
#include "draw/graphics_state_records.h"
#include "draw/image_source.h"

namespace kelm::rendering {
namespace {

constexpr std::uint8_t kRopMaskOnto = 0xEE;    // source or target: the mask whitens where it is set
constexpr std::uint8_t kRopSourceInto = 0x88;  // source and target: the source lands on the white
constexpr ULONG kEraseWhite = 0xFFFFFF;
constexpr std::uint16_t kMaskFormatWord = ImageFormat::Depth1;

bool HasTable(const XLATEOBJ* xlate) { return xlate != nullptr && xlate->pulXlate != nullptr; }

// The mask as a 1-bit image that whitens the target where the mask is set; the source follows
// under the AND operation.
bool ShipMask(DeviceRecord& device, SURFOBJ* mask, const POINTL& maskPoint, const TargetArea& area) {
    // Two passes give the masked copy. Where the mask is set, target OR 1 is white and white AND
    // source is the source; where it is clear, target OR 0 keeps the target, and the white laid
    // under the source keeps it again in the AND.
    if (mask == nullptr || !LiesInside(*mask, maskPoint, area.width, area.height)) {
        return false;
    }
    TempBitmap copy;
    if (!CreateTempBitmap(device, area.width, area.height, BMF_1BPP, copy)) {
        return false;
    }
    RECTL into{0, 0, area.width, area.height};
    POINTL from = maskPoint;
    // Copying the wanted part moves it to (0, 0) of a bitmap of exactly the area's size, which is
    // why the placement below has no source offset.
    if (!EngBitBlt(copy.surface(), mask, nullptr, nullptr, nullptr, &into, &from, nullptr, nullptr, nullptr,
                   kRop4SourceCopy)) {
        return false;
    }
    // The ROP is changed only once the copy has succeeded, so an earlier failure leaves the
    // caller's ROP in force.
    if (!SetRop(device, kRopMaskOnto)) {
        return false;
    }
    const ImagePlacement placement{area.x, area.y, area.width, area.height, 0, 0};
    if (!PlaceImage(device, placement, kMaskFormatWord, RowsOf(*copy.surface()), {})) {
        return false;
    }
    // Replaces the ROP that the caller of TransferBlockImage had set; the source image that
    // follows relies on it.
    return SetRop(device, kRopSourceInto);
}

}  // namespace

// Does not look at the source's format: the record is marked as 24-bit whatever it holds, so the
// caller must have checked for BMF_24BPP. The part is selected through RowsOf, hence the source
// offset of 0 in the placement.
std::uint8_t* WriteSubImage24(DeviceRecord& device, SURFOBJ* source, const POINTL& sourcePoint,
                              const RECTL& target) {
    const TargetArea area = NormalisedArea(target);
    if (source == nullptr || !LiesInside(*source, sourcePoint, area.width, area.height)) {
        return nullptr;
    }
    const ImagePlacement placement{area.x, area.y, area.width, area.height, 0, 0};
    const PixelRows rows =
        RowsOf(*source, sourcePoint.x, sourcePoint.y, static_cast<std::uint32_t>(area.width),
               static_cast<std::uint32_t>(area.height));
    return WriteImageRecord(device.output, placement, ImageFormat::Depth24, rows, {});
}

bool TransferBitmap(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source, const POINTL* sourcePoint,
                    const RECTL& target) {
    const TargetArea area = NormalisedArea(target);
    const POINTL from = sourcePoint != nullptr ? *sourcePoint : POINTL{0, 0};
    // This comes before the test for an empty area, so a part outside the source fails even when
    // there would be nothing to draw.
    if (source == nullptr || !LiesInside(*source, from, area.width, area.height)) {
        return false;
    }
    if (IsEmpty(area)) {
        return true;
    }
    const SourceFormat format = FormatOfSource(source->iBitmapFormat);
    const LONG sourceWidth = source->sizlBitmap.cx;
    // A part of the bitmap's full size that lies inside it can only start at (0, 0), so the path
    // without a copy needs no source offset.
    const bool sameSize =
        std::labs(sourceWidth) == area.width && std::labs(source->sizlBitmap.cy) == area.height;
    const bool copy = format.alwaysCopied || sourceWidth < 0 || !sameSize;
    // A 24-bit part needs no conversion and is tried straight from the source first. If that gives
    // no record, control falls through to the temporary copy.
    if (copy && source->iBitmapFormat == BMF_24BPP && sourceWidth > 0 && source->sizlBitmap.cy > 0 &&
        WriteSubImage24(device, source, from, target) != nullptr) {
        return true;
    }
    const bool grey = IsGreyTable(xlate, format.depthCode);
    TempBitmap copyBitmap;
    // `image` may come to point into copyBitmap, which is declared out here so that it lives until
    // PlaceImage has returned.
    SURFOBJ* image = source;
    if (copy) {
        if (!CreateTempBitmap(device, area.width, area.height, format.copyFormat, copyBitmap)) {
            return false;
        }
        RECTL into =
            sourceWidth < 0 ? RECTL{area.width, area.height, 0, 0} : RECTL{0, 0, area.width, area.height};
        POINTL copyFrom = from;
        // Colours are translated only when the copy changes the format. A copy in the same format
        // keeps its pixel values, and their colours come from the palette built below.
        XLATEOBJ* translation = format.copyFormat != source->iBitmapFormat ? xlate : nullptr;
        if (!EngCopyBits(copyBitmap.surface(), source, nullptr, translation, &into, &copyFrom)) {
            return false;
        }
        image = copyBitmap.surface();
    }
    const ImagePalette palette = PaletteOfImage(xlate, format.depthCode, grey);
    const ImagePlacement placement{area.x, area.y, area.width, area.height, 0, 0};
    PixelRows rows = RowsOf(*image);
    rows.width = static_cast<std::uint32_t>(area.width);
    rows.rows = static_cast<std::uint32_t>(area.height);
    return PlaceImage(device, placement, format.depthCode | HostColourBit(xlate), rows, palette.bytes());
}

bool TransferBlockImage(DeviceRecord& device, XLATEOBJ* xlate, SURFOBJ* source, const RECTL& target,
                        const POINTL* sourcePoint, SURFOBJ* mask, const POINTL* maskPoint, ULONG rop4) {
    if (source == nullptr || sourcePoint == nullptr) {
        return false;
    }
    const TargetArea area = NormalisedArea(target);
    if (IsEmpty(area)) {
        return true;
    }
    SourceFormat format = FormatOfSource(source->iBitmapFormat);
    // Only the exact ROP4 0xAACC together with a mask takes the two-pass route; with another ROP4
    // the mask is not used.
    const bool masked = rop4 == kRop4MaskedCopy && mask != nullptr;
    // The differences are signed: a target running from 100 to 0 gives -100, which never equals a
    // width of 100, so it goes through a copy.
    const bool sameSize = source->sizlBitmap.cx == target.right - target.left &&
                          source->sizlBitmap.cy == target.bottom - target.top;
    const bool copy = format.alwaysCopied || !sameSize || masked;
    bool grey = IsGreyTable(xlate, format.depthCode);
    // A masked copy is laid on white; an indexed copy would take its highest index for white, so a
    // source with a palette of its own is converted to 24 bits.
    if (masked && format.depthCode != ImageFormat::Depth24 && !grey && HasTable(xlate)) {
        format = {ImageFormat::Depth24, BMF_24BPP, true};
        grey = false;
    }
    ImagePlacement placement{area.x, area.y, area.width, area.height, sourcePoint->x, sourcePoint->y};
    TempBitmap copyBitmap;
    SURFOBJ* image = source;
    PixelRows rows = RowsOf(*source);
    if (copy) {
        if (!LiesInside(*source, *sourcePoint, area.width, area.height)) {
            return false;
        }
        const POINTL maskFrom = maskPoint != nullptr ? *maskPoint : POINTL{0, 0};
        // The mask has to reach the display list before the source, since the source is ANDed onto
        // the white that the mask leaves.
        if (masked && !ShipMask(device, mask, maskFrom, area)) {
            return false;
        }
        if (!CreateTempBitmap(device, area.width, area.height, format.copyFormat, copyBitmap)) {
            return false;
        }
        RECTL into{0, 0, area.width, area.height};
        POINTL from = *sourcePoint;
        POINTL maskAt = maskFrom;
        XLATEOBJ* translation = format.copyFormat != source->iBitmapFormat ? xlate : nullptr;
        SURFOBJ* copySurface = copyBitmap.surface();
        // The masked blit leaves pixels outside the mask untouched, so the copy is erased to white
        // first; without that, leftover pixels would be ANDed into the page.
        const bool copied = masked ? EngEraseSurface(copySurface, &into, kEraseWhite) &&
                                         EngBitBlt(copySurface, source, mask, nullptr, translation, &into,
                                                   &from, &maskAt, nullptr, nullptr, kRop4MaskedCopy)
                                   : EngBitBlt(copySurface, source, nullptr, nullptr, translation, &into,
                                               &from, nullptr, nullptr, nullptr, kRop4SourceCopy);
        if (!copied) {
            return false;
        }
        image = copySurface;
        rows = RowsOf(*image);
        // The copy already begins at the wanted part, so the offset into the source must not be
        // applied a second time.
        placement.sourceX = 0;
        placement.sourceY = 0;
    }
    const ImagePalette palette = PaletteOfImage(xlate, format.depthCode, grey);
    // Unlike TransferBitmap, this adds the BlockSource bit to the format word.
    const std::uint16_t formatWord = format.depthCode | ImageFormat::BlockSource | HostColourBit(xlate);
    return PlaceImage(device, placement, formatWord, rows, palette.bytes());
}

}  // namespace kelm::rendering
