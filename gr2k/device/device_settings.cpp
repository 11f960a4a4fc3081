/*
 * Fills the device record from the printer context, one item lookup per setting, narrowing the
 * values to the record's field types. The order matters in two places: the resolution is settled
 * before the paper geometry that is converted with it, and the pass-through bit is read after the
 * raster mode it overrides.
 */
#include "device/device_settings.h"

#include <cstdint>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm::rendering {
namespace {

// Bit 0 of the job-binding mode: its pass-through modes hand the application's data on as it is.
constexpr std::uint32_t kJobBindingPassThroughBit = 0x1;

// 64 bits wide so that the product of dots and 254 is formed without 32-bit overflow before the
// division.
constexpr std::int64_t kTenthMmPerInch = 254;

std::int32_t ItemNumber(const PrinterContext& context, ItemId id) {
    return static_cast<std::int32_t>(GetItemValue(context, id));
}

// Dots at the device resolution in tenths of a millimetre, truncated.
std::int32_t DotsToTenthMm(std::int32_t dots, std::uint16_t resolution) {
    // Avoids a division by zero; CopySettingsToDeviceRecord passes a resolution that already has
    // its default.
    if (resolution == 0)
        return 0;
    // Multiplying first keeps the precision: 4961 dots at 600 give 1260094 / 600 = 2100.
    return static_cast<std::int32_t>(dots * kTenthMmPerInch / resolution);
}

PaperGeometry ReadPaperGeometry(const PrinterContext& context, std::uint16_t resolution) {
    PaperGeometry paper;
    paper.width = ItemNumber(context, Item::kdmSrcPaperWidthDot);
    paper.length = ItemNumber(context, Item::kdmSrcPaperLengthDot);
    paper.printableWidth = ItemNumber(context, Item::kdmSrcPaperPrnWidthDot);
    paper.printableLength = ItemNumber(context, Item::kdmSrcPaperPrnLengthDot);
    // Converted from the dot sizes read just above, so these two lines must stay below them.
    paper.printableWidthTenthMm = DotsToTenthMm(paper.printableWidth, resolution);
    paper.printableLengthTenthMm = DotsToTenthMm(paper.printableLength, resolution);
    paper.xOffset = ItemNumber(context, Item::kdmSrcXOffset);
    paper.yOffset = ItemNumber(context, Item::kdmSrcYOffset);
    return paper;
}

// The text is drawn as bitmaps by the quality setting where the model offers it, else by the
// hidden switch.
bool ReadTextAsBitmap(const PrinterContext& context) {
    if (GetItemValue(context, Item::kdmQualityFuncTextBitmapSupport) != 0)
        return GetItemValue(context, Item::kdmQualityFuncTextBitmap) != 0;
    return GetItemValue(context, Item::kdmHiddenFunc26) != 0;
}

}  // namespace

bool CopySettingsToDeviceRecord(DeviceRecord& device) {
    // The record's context pointer must be set before the call.
    const PrinterContext& context = *device.context;
    device.state = 0;
    device.pageNumber = 0;

    const auto resolution = static_cast<std::uint16_t>(GetItemValue(context, Item::dmPrintQuality));
    // The zero test follows the narrowing to 16 bits, so the stored resolution is never 0.
    device.resolution = resolution != 0 ? resolution : kDefaultResolution;
    device.colourProcess = static_cast<std::int16_t>(ItemNumber(context, Item::kdmColorProcess));
    device.rasterMode = static_cast<std::int16_t>(ItemNumber(context, Item::kdmImagePrint));
    device.languageId = static_cast<std::int16_t>(ItemNumber(context, Item::kdmLanguageID));
    // Only bit 0 is kept, so the field is 0 or 1: mode 3 gives 1, mode 2 gives 0.
    device.passThrough =
        static_cast<std::uint16_t>(GetItemValue(context, Item::KLX_kdmDrenkoll) & kJobBindingPassThroughBit);
    // Replaces the raster mode read above; 0 makes the surface code create a device surface
    // instead of a banding bitmap.
    if (device.passThrough != 0)
        device.rasterMode = 0;
    device.emfSpooling = GetItemValue(context, Item::kdmExtOutputEMFSpool);
    device.colour = GetItemValue(context, Item::dmColor);
    device.copies = static_cast<std::int16_t>(ItemNumber(context, Item::dmCopies));
    device.colourMatching = static_cast<std::uint8_t>(GetItemValue(context, Item::kdmColorMatching));
    device.icmType = static_cast<std::uint8_t>(GetItemValue(context, Item::kdmICMType));
    device.extendedPrintArea = static_cast<std::int16_t>(ItemNumber(context, Item::kdmExtPrintArea));
    device.announcesDefaultFont = GetItemValue(context, Item::kdmHiddenFunc4);
    device.eudcFontSelection = GetItemValue(context, Item::kdmHiddenFunc15);
    device.printsNothing = GetItemValue(context, Item::kdmHiddenFunc18);
    device.textAsBitmap = ReadTextAsBitmap(context);
    device.printMethod = GetItemValue(context, Item::kdmPrnMethod);
    // Takes the stored resolution, not the raw setting, so the default also applies to the
    // millimetre sizes.
    device.paper = ReadPaperGeometry(context, device.resolution);

    device.companionLibraryName = context.model.outputLibraryName;
    // Holds the record's own address, so a record copied or moved afterwards would still link to
    // the old one.
    device.output.device = &device;
    return true;
}

}  // namespace kelm::rendering
