// Pictures that tests draw into or copy the screen into, read back pixel by pixel.
#pragma once

#include <windows.h>

namespace kelm::test {

// A 32-bit BI_RGB DIB section for `dc` whose rows run from the top, so that pixel (x, y) is the
// 32-bit word y * width + x of `*bits` (blue in the low byte); null when it cannot be made.
inline HBITMAP CreateTopDownDib(HDC dc, int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace kelm::test
