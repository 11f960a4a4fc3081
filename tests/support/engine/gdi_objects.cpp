/*
 * Wraps three GDI chores: describing a DIB section by its header and colour table, holding a brush
 * in a DC for a scope, and stretching between rectangles whose edges may be exchanged.
 */
#include "gdi_objects.h"

#include <algorithm>

namespace kelm::test::engine {
namespace {

constexpr std::size_t kMostColours = 256;

struct GdiSpan {
    int origin;
    int extent;
};

// Edges 4 and 10 give origin 4 and extent 6; exchanged, 10 and 4 give origin 9 and extent -6,
// which are the same pixels 9 down to 4.
GdiSpan SpanOfEdges(LONG first, LONG second) { return {first <= second ? first : first - 1, second - first}; }

struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[kMostColours];
};

}  // namespace

HBITMAP CreateDib(LONG width, LONG height, int bitsPerPixel, bool topDown, std::span<const RGBQUAD> table,
                  void** bits) {
    DibInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = topDown ? -height : height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    const std::size_t colours = std::min(table.size(), kMostColours);
    // Zero for an empty table, which GDI takes at depths up to 8 as the full count for the depth;
    // it then reads the zeroed entries of info.
    info.header.biClrUsed = static_cast<DWORD>(colours);
    std::copy(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(colours), info.colours);
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
}

SelectedBrush::SelectedBrush(HDC dc, COLORREF colour) : dc_(dc), brush_(CreateSolidBrush(colour)) {
    previous_ = SelectObject(dc_, brush_);
}

SelectedBrush::~SelectedBrush() {
    // GDI does not delete a brush that is still selected, so the old one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(brush_);
}

BOOL StretchRectangles(HDC target, const RECTL& to, HDC source, const RECTL& from, DWORD rop) {
    const GdiSpan toX = SpanOfEdges(to.left, to.right), toY = SpanOfEdges(to.top, to.bottom);
    const GdiSpan fromX = SpanOfEdges(from.left, from.right), fromY = SpanOfEdges(from.top, from.bottom);
    return StretchBlt(target, toX.origin, toY.origin, toX.extent, toY.extent, source, fromX.origin,
                      fromY.origin, fromX.extent, fromY.extent, rop);
}

}  // namespace kelm::test::engine
