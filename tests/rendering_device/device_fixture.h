// Device records of the tests, filled as the settings would fill them, without a printer.
#pragma once

#include <memory>

#include "device/device_record.h"
#include "doctest/doctest.h"
#include "engine_services.h"
#include "engine_surfaces.h"
#include "job/output_context.h"
#include "kelm/printer_context.h"

namespace kelm::test {

// The device modes that the device information tells apart.
struct DeviceMode {
    std::int16_t rasterMode = 0;
    std::int16_t colourProcess = rendering::ColourProcess::Continuous;
    std::uint32_t colour = DMCOLOR_COLOR;
};

inline constexpr DeviceMode kRasterMonochrome{1, rendering::ColourProcess::Bilevel, DMCOLOR_MONOCHROME};
inline constexpr DeviceMode kRasterColour{1, rendering::ColourProcess::Continuous, DMCOLOR_COLOR};
inline constexpr DeviceMode kVectorColour{0, rendering::ColourProcess::Continuous, DMCOLOR_COLOR};

// A4 at 600 dpi with a printable area 100 dots in from each edge.
inline std::unique_ptr<rendering::DeviceRecord> MakeDevice(DeviceMode mode, std::uint16_t resolution = 600) {
    auto device = std::make_unique<rendering::DeviceRecord>();
    device->rasterMode = mode.rasterMode;
    device->colourProcess = mode.colourProcess;
    device->colour = mode.colour;
    device->resolution = resolution;
    device->paper = {.width = 4960,
                     .length = 7016,
                     .printableWidth = 4760,
                     .printableLength = 6816,
                     .printableWidthTenthMm = 2015,
                     .printableLengthTenthMm = 2885,
                     .xOffset = 100,
                     .yOffset = 100};
    device->band.pageWidth = device->paper.printableWidth;
    device->band.pageHeight = device->paper.printableLength;
    REQUIRE(rendering::InitOutputContext(device->output, *device));
    return device;
}

// The stand-in engine in this program's import slots, where the device code linked into it calls
// the engine's services.
struct ProgramEngine {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    ProgramEngine() { REQUIRE(imports.patched() != 0); }
};

// EngCreatePalette of an engine that has no room for a palette.
inline HPALETTE APIENTRY MakeNoPalette(ULONG, ULONG, ULONG*, FLONG, FLONG, FLONG) { return nullptr; }

// A context with the model's tables and zero-filled settings, as the rendering library opens it.
inline std::unique_ptr<PrinterContext> MakeRenderingContext() {
    auto context = std::make_unique<PrinterContext>();
    PrepareContextTables(*context, 0, OpenMode::RenderingStored);
    return context;
}

}  // namespace kelm::test
