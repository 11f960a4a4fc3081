// The path entry points of the engine's table: a stroke, a fill, or both become one path record
// under the line attributes, brush, colours, fill kind, raster operation and clip of the call.
//
// Results: TRUE drawn; FALSE not drawn, so that the engine draws by other means (a pattern pen,
// a pen the line records cannot express, a record that could not be written); DDI_ERROR for a
// record that is not ours (ERROR_INVALID_PARAMETER) or a brush that cannot be set
// (ERROR_NOT_ENOUGH_MEMORY).
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <optional>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "display_list/path_records.h"
#include "draw/clipping.h"
#include "draw/graphics_state_records.h"
#include "draw/line_attributes.h"

namespace kelm::rendering {
namespace {

constexpr ULONG kPatternBrushColour = 0xFFFFFFFF;  // a BRUSHOBJ's solid colour for a pattern
constexpr BOOL kDdiError = static_cast<BOOL>(DDI_ERROR);

// The device a path call draws on, or none when the call ends here with `result`.
DeviceRecord* StartPathCall(const SURFOBJ* surface, BOOL& result) {
    DeviceRecord* device = ValidDeviceOfSurface(surface);
    if (device == nullptr) {
        result = kDdiError;
        return nullptr;
    }
    if (device->printsNothing != 0) {
        result = TRUE;
        return nullptr;
    }
    if ((device->state & DeviceState::OutputError) != 0) {
        result = FALSE;
        return nullptr;
    }
    return device;
}

bool IsSolid(const BRUSHOBJ* brush) { return brush != nullptr && brush->iSolidColor != kPatternBrushColour; }

std::uint8_t MixRop3(MIX mix) { return MixToRop3(static_cast<std::uint8_t>(mix)); }

// A 24-bit pattern is always drawn opaque; other brushes follow the background mix.
std::int16_t FillKindFor(const DrawingBrush& brush, std::int16_t backgroundMode) {
    return brush.kind == BrushKind::Pattern24Bit ? std::int16_t{BackgroundMode::Opaque} : backgroundMode;
}

std::uint8_t FillOperation(FLONG options, std::uint8_t alternate, std::uint8_t winding) {
    return (options & FP_WINDINGMODE) != 0 ? winding : alternate;
}

// The call's brush made the current one; none, with ERROR_NOT_ENOUGH_MEMORY, when it cannot be
// had or written.
std::optional<DrawingBrush> SetCallBrush(DeviceRecord& device, SURFOBJ* surface, BRUSHOBJ* brush,
                                         POINTL* origin) {
    std::optional<DrawingBrush> drawing = GetDrawingBrush(device, surface, brush, origin);
    if (!drawing || !SetBrush(device, &*drawing)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
    return drawing;
}

bool SetPen(DeviceRecord& device, const LINEATTRS& pen, const BRUSHOBJ& brush, XFORMOBJ* transform) {
    LineAttributes line;
    return ComputeLineAttributes(device, pen, brush.iSolidColor, transform, line, nullptr) &&
           SetLineAttributes(device, line);
}

BOOL StrokePath(DeviceRecord& device, SURFOBJ* surface, PATHOBJ& path, CLIPOBJ* clip, XFORMOBJ* transform,
                BRUSHOBJ* brush, POINTL* origin, const LINEATTRS* pen, MIX mix) {
    if (!IsSolid(brush) || pen == nullptr || !SetPen(device, *pen, *brush, transform)) {
        return FALSE;
    }
    const std::optional<DrawingBrush> drawing = SetCallBrush(device, surface, brush, origin);
    if (!drawing) {
        return kDdiError;
    }
    ColourState colours = MixToColourState(mix, false);
    colours.foreground = brush->iSolidColor;
    colours.background = kWhite;
    colours.operation = OperationKind::Stroke;
    colours.hostColourManaged = drawing->hostColourManaged;
    return SetFillKind(device, colours.backgroundMode) && SetRop(device, MixRop3(mix)) &&
           SetClip(device, clip) != kClipFailed && SetColours(device, colours) &&
           WritePath(device, path, PathOperation::Stroke) != nullptr;
}

BOOL OutputFillPath(DeviceRecord& device, SURFOBJ* surface, PATHOBJ& path, CLIPOBJ* clip, BRUSHOBJ* brush,
                    POINTL* origin, MIX mix, FLONG options) {
    const std::optional<DrawingBrush> drawing = SetCallBrush(device, surface, brush, origin);
    if (!drawing) {
        return kDdiError;
    }
    ColourState colours = MixToColourState(mix, false);
    colours.foreground = drawing->foreground;
    colours.background = drawing->background;
    colours.operation = OperationKind::Fill;
    colours.hostColourManaged = drawing->hostColourManaged;
    const std::uint8_t operation =
        FillOperation(options, PathOperation::AlternateFill, PathOperation::WindingFill);
    return SetColours(device, colours) &&
           SetFillKind(device, FillKindFor(*drawing, colours.backgroundMode)) &&
           SetRop(device, MixRop3(mix)) && SetClip(device, clip) != kClipFailed &&
           WritePath(device, path, operation) != nullptr;
}

// Both brushes solid: one record strokes and fills, the pen colour beside the fill's colours.
BOOL StrokeAndFillSolid(DeviceRecord& device, SURFOBJ* surface, PATHOBJ& path, CLIPOBJ* clip,
                        XFORMOBJ* transform, const BRUSHOBJ& stroke, const LINEATTRS& pen, BRUSHOBJ* fill,
                        POINTL* origin, MIX fillMix, FLONG options) {
    if (!SetPen(device, pen, stroke, transform)) {
        return FALSE;
    }
    const std::optional<DrawingBrush> drawing = SetCallBrush(device, surface, fill, origin);
    if (!drawing) {
        return kDdiError;
    }
    ColourState colours = MixToColourState(fillMix, true);
    colours.foreground = drawing->foreground;
    colours.background = drawing->background;
    colours.pen = stroke.iSolidColor;
    colours.penPresent = true;
    colours.operation = OperationKind::StrokeAndFill;
    colours.hostColourManaged = drawing->hostColourManaged;
    const std::uint8_t operation =
        FillOperation(options, PathOperation::StrokeAndAlternateFill, PathOperation::StrokeAndWindingFill);
    return SetFillKind(device, FillKindFor(*drawing, colours.backgroundMode)) &&
           SetRop(device, MixRop3(fillMix)) && SetClip(device, clip) != kClipFailed &&
           SetColours(device, colours) && WritePath(device, path, operation) != nullptr;
}

// A pattern brush on either side: the fill and then the stroke, each a record of its own. A
// DDI_ERROR of either is passed on; any other failure is FALSE.
BOOL FillThenStroke(DeviceRecord& device, SURFOBJ* surface, PATHOBJ& path, CLIPOBJ* clip, XFORMOBJ* transform,
                    BRUSHOBJ* stroke, const LINEATTRS* pen, BRUSHOBJ* fill, POINTL* origin, MIX fillMix,
                    FLONG options) {
    const BOOL filled = OutputFillPath(device, surface, path, clip, fill, origin, fillMix, options);
    if (filled != TRUE) {
        return filled == kDdiError ? kDdiError : FALSE;
    }
    const BOOL stroked = StrokePath(device, surface, path, clip, transform, stroke, origin, pen, fillMix);
    if (stroked != TRUE) {
        return stroked == kDdiError ? kDdiError : FALSE;
    }
    return TRUE;
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

extern "C" BOOL APIENTRY DrvStrokePath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                                       BRUSHOBJ* brush, POINTL* brushOrigin, LINEATTRS* pen, MIX mix) {
    return Guarded(FALSE, [&] {
        BOOL result = FALSE;
        DeviceRecord* device = StartPathCall(surface, result);
        if (device == nullptr || path == nullptr) {
            return result;
        }
        return StrokePath(*device, surface, *path, clip, transform, brush, brushOrigin, pen, mix);
    });
}

extern "C" BOOL APIENTRY DrvFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                                     POINTL* brushOrigin, MIX mix, FLONG options) {
    return Guarded(FALSE, [&] {
        BOOL result = FALSE;
        DeviceRecord* device = StartPathCall(surface, result);
        if (device == nullptr || path == nullptr) {
            return result;
        }
        return OutputFillPath(*device, surface, *path, clip, brush, brushOrigin, mix, options);
    });
}

extern "C" BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip,
                                              XFORMOBJ* transform, BRUSHOBJ* stroke, LINEATTRS* pen,
                                              BRUSHOBJ* fill, POINTL* brushOrigin, MIX fillMix,
                                              FLONG options) {
    return Guarded(FALSE, [&] {
        BOOL result = FALSE;
        DeviceRecord* device = StartPathCall(surface, result);
        if (device == nullptr || path == nullptr) {
            return result;
        }
        if (IsSolid(stroke) && IsSolid(fill) && pen != nullptr) {
            return StrokeAndFillSolid(*device, surface, *path, clip, transform, *stroke, *pen, fill,
                                      brushOrigin, fillMix, options);
        }
        return FillThenStroke(*device, surface, *path, clip, transform, stroke, pen, fill, brushOrigin,
                              fillMix, options);
    });
}
