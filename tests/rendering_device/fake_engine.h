// The few engine services that the device's own code calls, put into a module's import slots:
// each records its arguments and answers as the test asks, so that the device information and
// the surfaces can be checked without an engine.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm::test {

struct EngineCalls {
    // EngCreatePalette
    ULONG paletteMode = 0;
    std::vector<ULONG> paletteColours;
    int palettesCreated = 0;
    int palettesDeleted = 0;
    bool failPalette = false;
    // EngGetCurrentCodePage
    USHORT ansiCodePage = 1252;
    // EngCreateBitmap and EngCreateDeviceSurface
    SIZEL surfaceSize{};
    LONG bitmapStride = 0;
    ULONG surfaceFormat = 0;
    FLONG bitmapFlags = 0;
    DHSURF deviceSurfaceHandle = nullptr;
    bool bandingMarked = false;
    // EngAssociateSurface
    HDEV associatedDevice = nullptr;
    FLONG hooks = 0;
    bool failAssociate = false;
    std::vector<HSURF> deletedSurfaces;
};

class FakeEngine {
public:
    // Patches the imports of `module`: this program, whose own copy of the device code calls the
    // services, or a loaded rendering library.
    explicit FakeEngine(HMODULE module = GetModuleHandleW(nullptr));
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    // Whether every service is in place.
    bool active() const;

    // What the services saw and how they answer; fresh for each engine.
    static EngineCalls& calls();

    // The handles the services hand out.
    static HPALETTE palette();
    static HSURF bitmap();
    static HSURF deviceSurface();

private:
    struct Patches;
    std::unique_ptr<Patches> patches_;
};

}  // namespace kelm::test
