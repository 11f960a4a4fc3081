// The record of one enabled printer device (the PDEV): what DrvEnablePDEV returns and every
// graphics entry point receives, directly or through its surface.
//
// The record owns the device's printer context, output state and drawing state; destroying it
// releases whatever an interrupted job left behind. GDI sees only its address, so the two
// signatures are the one check that an address is ours.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/colour_transforms.h"
#include "draw/graphics_state.h"
#include "fonts/device_fonts.h"
#include "job/output_context.h"
#include "kelm/printer_context.h"
#include "text/glyph_cache.h"
#include "text/text_buffers.h"

namespace kelm::rendering {

inline constexpr std::uint32_t kDeviceSignature = 0x19651013;

// Bits of DeviceRecord::state.
namespace DeviceState {
enum : std::uint32_t {
    DocumentStarted = 0x4,   // DrvStartDoc to DrvEndDoc
    OutputError = 0x8,       // a write to the companion library failed; stays for the record's life
    PageOpen = 0x8000,       // DrvStartPage to DrvSendPage
    CarriedOver = 0x100000,  // the document was moved here from another record by DrvResetPDEV
};
}

// Values of DeviceRecord::colourProcess that decide the device's colour format: bilevel prints
// each colour as one bit (2 colours, or 8 on a colour device), continuous in 24 bits.
namespace ColourProcess {
enum : std::int16_t { Bilevel = 1, Continuous = 2 };
}

// The paper of the current settings, in dots of the device resolution; the tenths of a
// millimetre are 0 when the resolution is 0.
struct PaperGeometry {
    std::int32_t width = 0;  // physical (kdmSrcPaperWidthDot)
    std::int32_t length = 0;
    std::int32_t printableWidth = 0;  // kdmSrcPaperPrnWidthDot
    std::int32_t printableLength = 0;
    std::int32_t printableWidthTenthMm = 0;
    std::int32_t printableLengthTenthMm = 0;
    std::int32_t xOffset = 0;  // of the printable area (kdmSrcXOffset)
    std::int32_t yOffset = 0;
};

// The band being drawn in raster mode and the page it lies on.
struct BandState {
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t pageWidth = 0;  // the printable width and length in dots
    std::int32_t pageHeight = 0;
};

struct DeviceRecord {
    std::uint32_t leadingSignature = kDeviceSignature;

    std::unique_ptr<PrinterContext> context;  // opened by DrvEnablePDEV, closed by DrvDisablePDEV
    HANDLE printer = nullptr;                 // DrvEnablePDEV's driver handle; not owned
    HDEV engineDevice = nullptr;              // from DrvCompletePDEV
    HSURF surface = nullptr;                  // banding bitmap or device surface
    HPALETTE defaultPalette = nullptr;
    std::uint32_t state = 0;  // DeviceState bits
    PaperGeometry paper;
    std::int32_t pageNumber = 0;  // pages started in the current document
    std::uint32_t deviceFontCount = 0;
    HINSTANCE module = nullptr;  // the library's own module

    // Settings copied from the context by CopySettingsToDeviceRecord.
    std::int16_t copies = 0;                 // dmCopies; SETCOPYCOUNT changes it
    bool copiesSetByEscape = false;          // SETCOPYCOUNT's count outlasts the document start's merge
    std::int16_t rasterMode = 0;             // kdmImagePrint: nonzero renders bands, 0 the vector list
    std::int16_t colourProcess = 0;          // kdmColorProcess
    std::uint16_t resolution = 0;            // dots per inch (dmPrintQuality; 600 for 0)
    std::int16_t languageId = 0;             // kdmLanguageID: nonzero offers no device fonts
    std::uint16_t passThrough = 0;           // bit 0 of the job-binding mode
    std::uint32_t emfSpooling = 0;           // kdmExtOutputEMFSpool
    std::uint32_t colour = 0;                // dmColor: 1 monochrome, 2 colour
    std::int16_t extendedPrintArea = 0;      // kdmExtPrintArea
    std::uint32_t announcesDefaultFont = 0;  // kdmHiddenFunc4
    std::uint32_t eudcFontSelection = 0;     // kdmHiddenFunc15
    std::uint32_t printsNothing = 0;         // kdmHiddenFunc18: drawing succeeds without output
    std::uint8_t colourMatching = 0;         // kdmColorMatching
    std::uint8_t icmType = 0;                // kdmICMType
    bool textAsBitmap = false;
    std::uint32_t printMethod = 0;  // kdmPrnMethod

    std::string jobName;  // 8-bit text of the document's name
    // The device fonts offered to GDI; null when none are.
    std::unique_ptr<DeviceFontTable> fonts;

    ClipCache clip;
    GraphicsStateCache graphics;
    OutputContext output;
    BandState band;
    const wchar_t* companionLibraryName = nullptr;  // in the context's model record
    // The colour transforms made for the device, each with its profile.
    ColourTransforms colourTransforms;
    GlyphCache glyphs;        // the glyph bitmaps downloaded on the current page
    TextBuffers textBuffers;  // reused by the text writers from call to call

    std::vector<std::uint8_t> savedDevmode;  // the application's DEVMODE, public and private part
    std::uint32_t jobId = 0;
    bool pageStartedByStartPage = false;

    std::uint32_t trailingSignature = kDeviceSignature;
};

// Whether the address is a live device record of this library: not null and both signatures
// hold. Entry points that fail this test set ERROR_INVALID_PARAMETER and return their failure.
bool IsValidPdev(const DeviceRecord* device);

// The device record behind a surface (its dhpdev), or null when the surface or record is not ours.
DeviceRecord* DeviceOfSurface(const SURFOBJ* surface);

// The same for an entry point's check: when the surface or record is not ours, null with
// ERROR_INVALID_PARAMETER set.
DeviceRecord* ValidDeviceOfSurface(const SURFOBJ* surface);

// The raster and vector modes of a device: raster monochrome draws 1-bit bands, raster colour
// 24-bit bands, vector mode writes the display list.
bool IsRasterMonochrome(const DeviceRecord& device);
bool IsPassThroughFirstPage(const DeviceRecord& device);  // pass-through on page 1 writes no framing

}  // namespace kelm::rendering
