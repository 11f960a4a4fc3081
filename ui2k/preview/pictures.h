// Bitmaps, icons and the preview pictures: resource pictures by id from the language or the bitmap
// library, bitmap files read with every size checked, and the composition of preview pictures
// from the picture table, off-screen when buffered.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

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
// The sheet's kept copy of a resource picture, loaded on first use; the sheet work owns and
// deletes the bitmap, so the caller borrows it and never selects it into two DCs at once.
const KeptPicture& KeptResourcePicture(PrinterContext& context, std::uint16_t bitmapId);

// A bitmap file checked against its own sizes and offsets; null for anything else. The caller
// deletes the bitmap.
HBITMAP LoadBmpFile(std::wstring_view path, int& width, int& height);

// The bitmap that a page extension left in the preview for the next picture of key 0.
struct PendingPicture {};
// A picture to draw: a bitmap id of the resource libraries; a text whose second character is ':',
// the path of a bitmap file; any other text, a bitmap name of the bitmap library.
using PictureSource = std::variant<std::uint16_t, std::wstring_view, PendingPicture>;

// Draws the picture of `pictureKey` placed by its picture-table row and `flags` (Placement bits)
// into the window's client area; without a window into `rectangle` of the shared paint DC,
// centred.
void DrawPreviewPicture(PrinterContext& context, HWND window, const RECT& rectangle, std::uint16_t pictureKey,
                        std::uint32_t flags);
// Composes `picture` into `rectangle` of the DC (or of the preview buffer while one is open) with
// its alignment point at (x, y) of the rectangle. A pending picture is centred in the rectangle and
// deleted once drawn.
void BlitPreviewPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y,
                        PictureSource picture, std::uint32_t flags);
// The same for a bitmap that the caller loaded and still owns, drawn as a resource picture; null
// takes the pending picture.
void BlitPreviewPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y, HBITMAP picture,
                        std::uint32_t flags);
// Pictures drawn between these are composed off-screen and shown at once.
void BeginPreviewBuffer(PrinterContext& context);
void EndPreviewBuffer(PrinterContext& context, HWND window, const RECT* rectangle);
// Frees what a composition that was never shown still holds; the sheet work calls it as it goes.
void ReleasePreviewState(PreviewState& preview);
// The colour moved by the preview's six adjustment values; `grey` makes it a shade of grey.
COLORREF AdjustPreviewColour(PrinterContext& context, COLORREF colour, bool grey);

// Whether the display shows colours through a palette; asked once a process.
bool IsPaletteDisplay();
// On a palette display: an index of 0 or more puts the colour into that entry of the preview's
// palette and gives null; a negative index selects the palette into the DC as a foreground palette,
// realises it and gives the palette it replaced. Null on every other display.
HPALETTE UpdatePreviewPalette(HDC dc, int index, COLORREF colour);

}  // namespace kelm::ui
