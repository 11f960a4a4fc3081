/*
 * Redirects eight gdi32 engine imports of one module to functions that note their arguments in a
 * single shared record and answer with fixed tokens or with the result the test chose.
 * Constructing a FakeEngine installs the patches and then clears the record, so a test sets its
 * failure flags after construction, runs the device code and reads the record last. The record is
 * global to the program: a second engine wipes what the first one noted.
 */
#include "fake_engine.h"

#include "import_patch.h"

namespace kelm::test {
namespace {

EngineCalls gCalls;
// Only the addresses of these three matter, as distinct non-null handles that a test can
// recognise.
int gPaletteToken = 0;
int gBitmapToken = 0;
int gDeviceSurfaceToken = 0;

HPALETTE APIENTRY CreatePalette(ULONG mode, ULONG count, ULONG* colours, FLONG, FLONG, FLONG) {
    gCalls.paletteMode = mode;
    // For a null colour pointer the count becomes 0, so the range is empty and the previous
    // colours are dropped.
    gCalls.paletteColours.assign(colours, colours + (colours != nullptr ? count : 0));
    // A refused request still leaves its arguments behind but is not counted, so palettesCreated
    // can be compared with palettesDeleted.
    if (gCalls.failPalette)
        return nullptr;
    ++gCalls.palettesCreated;
    return FakeEngine::palette();
}

BOOL APIENTRY DeletePalette(HPALETTE) {
    ++gCalls.palettesDeleted;
    return TRUE;
}

VOID APIENTRY GetCurrentCodePage(PUSHORT oem, PUSHORT ansi) {
    *oem = 437;
    *ansi = gCalls.ansiCodePage;
}

HBITMAP APIENTRY CreateBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, PVOID) {
    // Size and format are shared with CreateDeviceSurface, so they describe whichever surface was
    // requested last.
    gCalls.surfaceSize = size;
    gCalls.bitmapStride = stride;
    gCalls.surfaceFormat = format;
    gCalls.bitmapFlags = flags;
    return reinterpret_cast<HBITMAP>(FakeEngine::bitmap());
}

BOOL APIENTRY MarkBandingSurface(HSURF) {
    gCalls.bandingMarked = true;
    return TRUE;
}

HSURF APIENTRY CreateDeviceSurface(DHSURF handle, SIZEL size, ULONG format) {
    gCalls.deviceSurfaceHandle = handle;
    gCalls.surfaceSize = size;
    gCalls.surfaceFormat = format;
    return FakeEngine::deviceSurface();
}

BOOL APIENTRY AssociateSurface(HSURF, HDEV device, FLONG hooks) {
    gCalls.associatedDevice = device;
    gCalls.hooks = hooks;
    return gCalls.failAssociate ? FALSE : TRUE;
}

BOOL APIENTRY DeleteSurface(HSURF surface) {
    gCalls.deletedSurfaces.push_back(surface);
    return TRUE;
}

}  // namespace

// Members are initialised in the order of declaration, so the module has to stay ahead of the
// patches that use it.
struct FakeEngine::Patches {
    explicit Patches(HMODULE module) : self(module) {}
    HMODULE self;
    ImportPatch createPalette{self, "gdi32.dll", "EngCreatePalette", &CreatePalette};
    ImportPatch deletePalette{self, "gdi32.dll", "EngDeletePalette", &DeletePalette};
    ImportPatch codePage{self, "gdi32.dll", "EngGetCurrentCodePage", &GetCurrentCodePage};
    ImportPatch createBitmap{self, "gdi32.dll", "EngCreateBitmap", &CreateBitmap};
    ImportPatch markBanding{self, "gdi32.dll", "EngMarkBandingSurface", &MarkBandingSurface};
    ImportPatch createDeviceSurface{self, "gdi32.dll", "EngCreateDeviceSurface", &CreateDeviceSurface};
    ImportPatch associate{self, "gdi32.dll", "EngAssociateSurface", &AssociateSurface};
    ImportPatch deleteSurface{self, "gdi32.dll", "EngDeleteSurface", &DeleteSurface};
};

FakeEngine::FakeEngine(HMODULE module) : patches_(std::make_unique<Patches>(module)) {
    gCalls = EngineCalls{};
}

// Defined here because destroying the unique_ptr needs the complete Patches type, which the header
// only declares.
FakeEngine::~FakeEngine() = default;

bool FakeEngine::active() const {
    const Patches& p = *patches_;
    return p.createPalette.active() && p.deletePalette.active() && p.codePage.active() &&
           p.createBitmap.active() && p.markBanding.active() && p.createDeviceSurface.active() &&
           p.associate.active() && p.deleteSurface.active();
}

EngineCalls& FakeEngine::calls() { return gCalls; }

HPALETTE FakeEngine::palette() { return reinterpret_cast<HPALETTE>(&gPaletteToken); }
HSURF FakeEngine::bitmap() { return reinterpret_cast<HSURF>(&gBitmapToken); }
HSURF FakeEngine::deviceSurface() { return reinterpret_cast<HSURF>(&gDeviceSurfaceToken); }

}  // namespace kelm::test
