// The objects of the stand-in graphics engine: surfaces, palettes and device handles.
//
// An engine bitmap is a DIB section, so that Wine's GDI draws on it: rows of the engine's stride
// (the bits of a row rounded up to 4 bytes), top-down where BMF_TOPDOWN asks for it. Indexed
// bitmaps carry a fixed colour table that tells every index apart (1 bit: black and white; 4 and
// 8 bits: a grey ramp), so that GDI keeps indexes when it copies between bitmaps of one format.
// A bitmap on memory of the caller's, or of another stride, draws through a DIB section that
// takes its bits before each drawing and gives them back after it. A bitmap made with
// BMF_NOZEROINIT starts with bytes that are not zero, as old memory would be, so that a driver
// that relies on its padding being zero shows.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelm::test::engine {

struct EngineSurface {
    SURFOBJ object{};
    FLONG hooks = 0;  // from EngAssociateSurface
    bool banding = false;
    int locks = 0;
    HBITMAP dib = nullptr;              // bitmaps only
    void* dibBits = nullptr;            // the DIB section's own memory
    std::vector<std::uint8_t> storage;  // bits of another stride than the DIB section's
};

struct EnginePalette {
    ULONG mode = 0;  // PAL_INDEXED, PAL_BITFIELDS, PAL_RGB or PAL_BGR
    std::vector<ULONG> colours;
    FLONG redMask = 0;
    FLONG greenMask = 0;
    FLONG blueMask = 0;
};

// Bits a pixel of an engine bitmap format (BMF_1BPP .. BMF_32BPP); 0 for any other format.
int BitsPerPixel(ULONG format);

// The engine's row stride: the bits of a row rounded up to whole bytes and then to 4 bytes.
LONG EngineStride(LONG width, ULONG format);

// The bitmap format of a depth in bits a pixel; 0 for a depth that has none.
ULONG FormatOfDepth(int bitsPerPixel);

// Makes a bitmap surface as EngCreateBitmap does; null for an unknown format or a size of 0.
HSURF CreateBitmapSurface(SIZEL size, LONG stride, ULONG format, FLONG flags, void* bits);

// Makes a device surface of the driver's (no bits) as EngCreateDeviceSurface does.
HSURF CreateDeviceSurface(DHSURF driverSurface, SIZEL size, ULONG format);

// The surface of a handle or of a SURFOBJ the engine gave out; null for a foreign one.
EngineSurface* FindSurface(HSURF handle);
EngineSurface* FindSurface(const SURFOBJ* object);

bool DeleteSurface(HSURF handle);

// The colour a pixel value of a bitmap format stands for, as GDI sees it in the bitmap.
RGBQUAD IdentityColour(ULONG format, ULONG value);

// The DIB colour table of an indexed format (empty for the others): IdentityColour of each index.
std::vector<RGBQUAD> IdentityColourTable(ULONG format);

// Device handles: GDI's handle of a device and the driver's record (dhpdev) behind it.
HDEV NewDeviceHandle();
void AttachDevice(HDEV device, DHPDEV driverDevice);
void DetachDevice(HDEV device);
std::optional<DHPDEV> DriverDeviceOf(HDEV device);

HPALETTE CreateEnginePalette(EnginePalette palette);
const EnginePalette* FindPalette(HPALETTE handle);
bool DeleteEnginePalette(HPALETTE handle);

// Counts of what is alive, so that a test can tell that the driver frees what it makes.
struct LiveObjects {
    std::size_t surfaces = 0;
    std::size_t lockedSurfaces = 0;
    std::size_t palettes = 0;

    bool operator==(const LiveObjects&) const = default;
};
LiveObjects CountLiveObjects();

// Brings the caller's bits of a bitmap into its DIB section, for GDI calls that take the bitmap
// itself rather than a DC.
void BringBitsIn(EngineSurface& surface);

// A memory DC on a bitmap surface for one GDI drawing: the caller's bits are brought into the
// DIB section first and written back when the DC goes (unless it was only read).
class SurfaceDc {
public:
    enum class Use { Read, Write };
    SurfaceDc(EngineSurface& surface, Use use);
    ~SurfaceDc();

    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;

    HDC get() const { return dc_; }
    bool ready() const { return dc_ != nullptr; }

private:
    EngineSurface& surface_;
    Use use_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace kelm::test::engine
