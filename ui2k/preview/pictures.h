// Bitmaps, icons and the preview pictures: resource pictures by id from the language or the bitmap
// library, bitmap files read with every size checked, and the composition of preview pictures
// from the picture table, off-screen when buffered.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Bits of the placement flags of the picture table and of the callers.
namespace Placement {
enum : std::uint32_t {
    Transparent = 0x1,  // over what is there; RGB(204, 0, 51) is transparent
    Background = 0x2,   // fills the area at its own size, colour-adjusted
    PlainCopy = 0x4,
    CentreX = 0x10,
    Right = 0x20,
    CentreY = 0x40,
    Bottom = 0x80,
    BackgroundAnd = 0x1000,
    CombineAnd = 0x2000,
    CombineMergePaint = 0x4000,
};
}

// The transparent colour of every picture.
inline constexpr COLORREF kTransparentColour = RGB(204, 0, 51);

void DrawResourceIcon(PrinterContext& context, HWND window, std::uint16_t iconId);
void DrawIconAt(PrinterContext& context, HDC dc, int x, int y, std::uint16_t iconId);
// From the library that the id's range names; null when no range holds the id or the library is
// missing. The caller deletes the bitmap.
HBITMAP LoadResourceBitmap(PrinterContext& context, std::uint16_t bitmapId);
HBITMAP LoadNamedBitmap(PrinterContext& context, const wchar_t* name);
// The bitmap resource's bytes (a BITMAPINFOHEADER and what follows); empty when missing.
std::span<const std::uint8_t> LoadPictureResource(PrinterContext& context, std::uint16_t bitmapId);

// A bitmap file checked against its own sizes and offsets; null for anything else. The caller
// deletes the bitmap.
HBITMAP LoadBmpFile(std::wstring_view path, int& width, int& height);

// Draws the picture of `pictureKey` from the picture table into the window (null: the buffer).
void DrawPreviewPicture(PrinterContext& context, HWND window, const RECT& rectangle, std::uint16_t pictureKey,
                        std::uint32_t flags);
void BlitPreviewPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y, HBITMAP picture,
                        std::uint32_t flags);
// Pictures drawn between these are composed off-screen and shown at once.
void BeginPreviewBuffer(PrinterContext& context);
void EndPreviewBuffer(PrinterContext& context, HWND window, const RECT* rectangle);
COLORREF AdjustPreviewColour(PrinterContext& context, COLORREF colour, bool grey);

}  // namespace kelm::ui
