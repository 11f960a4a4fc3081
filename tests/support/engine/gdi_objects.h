// Wine GDI objects the stand-in draws with: DIB sections, and a solid brush selected into a DC
// for one drawing.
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

}  // namespace kelm::test::engine
