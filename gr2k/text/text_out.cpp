// The text entry point. In raster mode the engine draws the text into the band; in vector mode
// the display list gets the clip, the opaque rectangle, the text's colours, the font select and
// the characters as codes, outlines or glyph bitmaps, then the underline and strike-out bars.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <optional>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "display_list/display_list_records.h"
#include "draw/clipping.h"
#include "draw/graphics_state_records.h"
#include "text/font_descriptor.h"
#include "text/glyph_bitmaps.h"
#include "text/glyph_codes.h"
#include "text/glyph_outlines.h"
#include "text/text_layout.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kPrintMethodMergeFile = 5;  // "Save to Merge File": text stays text
constexpr ULONG kMixByte = 0xFF;
constexpr std::uint32_t kSolidTextBackground = kWhite;
constexpr std::uint32_t kSolidOpaqueBackground = kBlack;

bool IsEmpty(const RECTL& rectangle) {
    return rectangle.left == rectangle.right || rectangle.top == rectangle.bottom;
}

// The colour state of text or of its opaque rectangle drawn with `brush`: opaque for a pattern,
// transparent for a solid colour, whose background is `solidBackground`.
ColourState TextColours(ULONG mix, const DrawingBrush& brush, std::uint32_t solidBackground,
                        bool hostColourManaged) {
    ColourState colours = MixToColourState(mix, false);
    const bool pattern = brush.kind != BrushKind::Solid;
    colours.backgroundMode = pattern ? BackgroundMode::Opaque : BackgroundMode::Transparent;
    colours.foreground = brush.foreground;
    colours.background = pattern ? brush.background : solidBackground;
    colours.operation = OperationKind::Text;
    colours.hostColourManaged = hostColourManaged;
    return colours;
}

bool SetTextState(DeviceRecord& device, const ColourState& colours, ULONG mix) {
    return SetColours(device, colours) && SetFillKind(device, colours.backgroundMode) &&
           SetRop(device, MixToRop3(mix & kMixByte));
}

// The brush is set too, so that the rectangle is not filled with a pattern of an earlier call.
bool FillOpaqueRectangle(DeviceRecord& device, SURFOBJ* surface, const RECTL& opaque, BRUSHOBJ* brush,
                         POINTL* origin, ULONG mix, bool hostColourManaged) {
    const std::optional<DrawingBrush> drawing = GetDrawingBrush(device, surface, brush, origin);
    return drawing && SetBrush(device, &*drawing) &&
           SetTextState(device, TextColours(mix, *drawing, kSolidOpaqueBackground, hostColourManaged), mix) &&
           WriteRectangleRecord(device.output, opaque, opaque, RectangleKind::Fill) != nullptr;
}

bool SetTextColours(DeviceRecord& device, SURFOBJ* surface, BRUSHOBJ* brush, POINTL* origin, ULONG mix,
                    bool hostColourManaged) {
    const std::optional<DrawingBrush> drawing = GetDrawingBrush(device, surface, brush, origin);
    return drawing && SetBrush(device, &*drawing) &&
           SetTextState(device, TextColours(mix, *drawing, kSolidTextBackground, hostColourManaged), mix);
}

// The characters in the form their font calls for.
bool WriteCharacters(DeviceRecord& device, STROBJ& string, FONTOBJ& font, const IFIMETRICS& metrics,
                     const XFORML& transform) {
    const TextSizes sizes = TextSizesOf(metrics, transform);
    FontDescriptor descriptor;
    if (device.textAsBitmap && device.printMethod != kPrintMethodMergeFile) {
        if (!BuildBitmapFontDescriptor(device, string, font, metrics, transform, sizes, descriptor)) {
            return false;
        }
        return descriptor.type == FontType::GlyphCodes
                   ? WriteGlyphCodes(device, font, string, sizes, descriptor)
                   : WriteGlyphBitmaps(device, font, string, sizes, transform, descriptor);
    }
    if (!BuildFontDescriptor(device, string, font, metrics, transform, sizes, descriptor)) {
        return false;
    }
    return descriptor.type == FontType::GlyphCodes ? WriteGlyphCodes(device, font, string, sizes, descriptor)
                                                   : WriteGlyphOutlines(device, font, string);
}

// The underline and strike-out bars, up to the first empty rectangle of the list.
bool FillExtraRectangles(DeviceRecord& device, const RECTL* extra) {
    for (; extra != nullptr && !IsEmpty(*extra); ++extra) {
        if (WriteRectangleRecord(device.output, *extra, *extra, RectangleKind::Fill) == nullptr) {
            return false;
        }
    }
    return true;
}

BOOL TextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaque,
             BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, MIX mix) {
    DeviceRecord* device = ValidDeviceOfSurface(surface);
    const IFIMETRICS* metrics =
        device != nullptr && string != nullptr && font != nullptr ? FONTOBJ_pifi(font) : nullptr;
    if (metrics == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (device->printsNothing != 0) {
        return TRUE;
    }
    if ((device->state & DeviceState::OutputError) != 0) {
        return FALSE;
    }
    if (device->rasterMode != 0) {
        POINTL noOrigin{0, 0};
        return EngTextOut(surface, string, font, clip, extra, opaque, foreground, opaqueBrush,
                          brushOrigin != nullptr ? brushOrigin : &noOrigin, mix);
    }
    if (SetClip(*device, clip) == kClipFailed) {
        return FALSE;
    }
    const bool hostColourManaged = foreground != nullptr && (foreground->flColorType & BR_HOST_ICM) != 0;
    if (opaqueBrush != nullptr && opaque != nullptr && !IsEmpty(*opaque) &&
        !FillOpaqueRectangle(*device, surface, *opaque, opaqueBrush, brushOrigin, mix, hostColourManaged)) {
        return FALSE;
    }
    if (!SetTextColours(*device, surface, foreground, brushOrigin, mix, hostColourManaged)) {
        return FALSE;
    }
    XFORMOBJ* transformObject = FONTOBJ_pxoGetXform(font);
    XFORML transform{};
    if (transformObject == nullptr || XFORMOBJ_iGetXform(transformObject, &transform) == DDI_ERROR) {
        return FALSE;
    }
    return WriteCharacters(*device, *string, *font, *metrics, transform) &&
           FillExtraRectangles(*device, extra);
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

extern "C" BOOL APIENTRY DrvTextOut(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                                    RECTL* extra, RECTL* opaque, BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush,
                                    POINTL* brushOrigin, MIX mix) {
    return Guarded(FALSE, [&] {
        return TextOut(surface, string, font, clip, extra, opaque, foreground, opaqueBrush, brushOrigin, mix);
    });
}
