// The service functions of the stand-in engine, with the signatures of the graphics-driver
// interface; the table of engine_services.cpp gives them their gdi32 names.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

namespace kelm::test::engine::services {

HBITMAP APIENTRY EngCreateBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, PVOID bits);
BOOL APIENTRY EngMarkBandingSurface(HSURF surface);
HSURF APIENTRY EngCreateDeviceSurface(DHSURF driverSurface, SIZEL size, ULONG format);
// The hooks are HOOK_ flags naming the drawing calls that the driver takes over for this surface.
BOOL APIENTRY EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks);
BOOL APIENTRY EngDeleteSurface(HSURF surface);
// The colour is a value of the surface's own format or palette, not a COLORREF.
BOOL APIENTRY EngEraseSurface(SURFOBJ* surface, RECTL* rectangle, ULONG colour);
// Each successful lock is paired with an EngUnlockSurface of the returned object.
SURFOBJ* APIENTRY EngLockSurface(HSURF surface);
VOID APIENTRY EngUnlockSurface(SURFOBJ* surface);
HPALETTE APIENTRY EngCreatePalette(ULONG mode, ULONG count, ULONG* colours, FLONG red, FLONG green,
                                   FLONG blue);
BOOL APIENTRY EngDeletePalette(HPALETTE palette);

// The low byte of rop4 applies where the mask is 1 and the next byte where it is 0: 0xAACC copies
// the source under set bits and keeps the target elsewhere.
BOOL APIENTRY EngBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                        RECTL* targetRectangle, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                        POINTL* brushOrigin, ROP4 rop4);
// The target rectangle may have its edges swapped, which asks for a mirrored copy.
BOOL APIENTRY EngStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                            XLATEOBJ* translation, COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin,
                            RECTL* targetRectangle, RECTL* sourceRectangle, POINTL* maskPoint, ULONG mode);
BOOL APIENTRY EngCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                          RECTL* targetRectangle, POINTL* sourcePoint);

// Both sizes are in bytes, so three UTF-16 units make textBytes 6.
VOID APIENTRY EngUnicodeToMultiByteN(PCHAR out, ULONG outBytes, PULONG written, PWSTR text, ULONG textBytes);
VOID APIENTRY EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage);
VOID APIENTRY EngQueryLocalTime(PENG_TIME_FIELDS time);
PVOID APIENTRY EngFindResource(HANDLE module, int name, int type, PULONG size);
// Called while the driver realises a brush; a later BRUSHOBJ_pvGetRbrush hands back the memory
// allocated here.
PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG size);
PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush);

BOOL APIENTRY EngDeletePath(PATHOBJ* path);
// The caller owns the returned path and releases it with EngDeletePath.
PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* clip);
VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* path);
// TRUE means more records follow. The final record arrives together with FALSE, so a loop has to
// use data before it tests the result. Points are 28.4 fixed point, 16 to a pixel.
BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* data);
VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* path, PRECTFX bounds);
ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* transform, XFORML* matrix);
BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* transform, ULONG mode, ULONG count, PVOID in, PVOID out);

BOOL APIENTRY EngTextOut(SURFOBJ* target, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                         RECTL* opaque, BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin,
                         MIX mix);
ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* font, ULONG mode, ULONG count, HGLYPH* glyphs, PVOID* data);
IFIMETRICS* APIENTRY FONTOBJ_pifi(FONTOBJ* font);
XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* font);
VOID APIENTRY STROBJ_vEnumStart(STROBJ* string);
// Glyphs come in batches under the same rule: the last batch is delivered with FALSE.
BOOL APIENTRY STROBJ_bEnum(STROBJ* string, ULONG* count, PGLYPHPOS* glyphs);

}  // namespace kelm::test::engine::services
