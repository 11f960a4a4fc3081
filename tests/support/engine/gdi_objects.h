// Wine GDI objects the stand-in draws with: DIB sections, a solid brush selected into a DC for one
// drawing, and GDI's stretch between engine rectangles.
#pragma once

#include <windows.h>

#include <span>

namespace kelm::test::engine {

// A DIB section of the depth with the colour table (at most 256 entries; empty for none),
// top-down when asked; `bits` gets its memory. Null when GDI refuses.
HBITMAP CreateDib(LONG width, LONG height, int bitsPerPixel, bool topDown, std::span<const RGBQUAD> table,
                  void** bits);

// A solid brush of the colour, selected into the DC while it lives.
class SelectedBrush {
public:
    SelectedBrush(HDC dc, COLORREF colour);
    ~SelectedBrush();

    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

private:
    HDC dc_;
    HBRUSH brush_;
    HGDIOBJ previous_ = nullptr;
};

// GDI's StretchBlt from one engine rectangle to another. An engine rectangle covers the pixels from
// its lower edge up to its higher one, the higher excluded, and is mirrored when its edges are
// exchanged; GDI mirrors a negative extent about its origin pixel, so a mirrored span starts one
// pixel short of its first edge.
BOOL StretchRectangles(HDC target, const RECTL& to, HDC source, const RECTL& from, DWORD rop);

}  // namespace kelm::test::engine
