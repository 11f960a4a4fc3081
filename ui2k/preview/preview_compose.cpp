// The composition of preview pictures: a picture placed by its picture-table row, laid over what
// is there with its transparent colour, or colour-adjusted as a background; off-screen while a
// preview buffer is open.
#include <windows.h>

#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "controls/control_window.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/tables/model_tables.h"
#include "preview/gdi_owners.h"
#include "preview/picture_table.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

constexpr std::uint32_t kCentred = Placement::CentreX | Placement::CentreY;
constexpr std::uint32_t kCopyingFlags =
    Placement::PlainCopy | Placement::BackgroundAnd | Placement::CombineAnd | Placement::CombineMergePaint;
constexpr std::uint16_t kFourBits = 4;
constexpr std::uint16_t kMaxPaletteBits = 8;

int Width(const RECT& rectangle) { return rectangle.right - rectangle.left; }
int Height(const RECT& rectangle) { return rectangle.bottom - rectangle.top; }

// A picture for one drawing, with what the composition needs to know of its source.
struct LoadedPicture {
    GdiObject<HBITMAP> owned;  // what this drawing loaded itself; a kept picture is borrowed
    HBITMAP bitmap = nullptr;
    SIZE size{};
    bool fromFile = false;
    std::span<const std::uint8_t> resource;  // the stored bytes of a picture of the resource libraries
};

LoadedPicture LoadPicture(PrinterContext& context, const PictureSource& source) {
    LoadedPicture picture;
    if (const auto* id = std::get_if<std::uint16_t>(&source)) {
        const KeptPicture& kept = KeptResourcePicture(context, *id);
        picture.bitmap = kept.bitmap.get();
        picture.size = kept.size;
        picture.resource = kept.resource;
        return picture;
    }
    if (const auto* text = std::get_if<std::wstring_view>(&source)) {
        if (text->size() > 1 && (*text)[1] == L':') {
            int width = 0, height = 0;
            picture.owned = GdiObject<HBITMAP>(LoadBmpFile(*text, width, height));
            picture.fromFile = true;
        } else {
            picture.owned = GdiObject<HBITMAP>(LoadNamedBitmap(context, std::wstring(*text).c_str()));
        }
    } else {
        PreviewState& preview = Sheet(context).preview;
        picture.owned = GdiObject<HBITMAP>(std::exchange(preview.pendingBitmap, nullptr));
    }
    picture.bitmap = picture.owned.get();
    return picture;
}

void MeasurePicture(LoadedPicture& picture) {
    BITMAP measured{};
    if (picture.size.cx == 0 && picture.bitmap != nullptr &&
        GetObjectW(picture.bitmap, sizeof(measured), &measured) != 0)
        picture.size = {measured.bmWidth, measured.bmHeight};
}

// The information header of a resource picture; nothing when the resource holds none.
std::optional<BITMAPINFOHEADER> StoredHeader(std::span<const std::uint8_t> resource) {
    if (resource.size() < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    BITMAPINFOHEADER header;
    std::memcpy(&header, resource.data(), sizeof(header));
    if (header.biSize < sizeof(BITMAPINFOHEADER))
        return std::nullopt;
    return header;
}

// The bytes that the pixels of a picture of up to 8 bits take after its colour table: the stored
// size of compressed pixels, whole rows padded to 4 bytes of any other.
std::uint64_t PixelBytes(const BITMAPINFOHEADER& header) {
    if (header.biWidth <= 0 || header.biHeight == 0)
        return std::numeric_limits<std::uint64_t>::max();
    if (header.biCompression != BI_RGB)
        return header.biSizeImage != 0 ? header.biSizeImage : std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t rows =
        header.biHeight < 0 ? -static_cast<std::int64_t>(header.biHeight) : header.biHeight;
    return (static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4 * rows;
}

// A resource picture of up to 8 bits set into the DC at (0, 0) with each colour of its table
// adjusted; false when the resource is not such a picture.
bool DrawAdjustedResource(PrinterContext& context, HDC dc, std::span<const std::uint8_t> resource) {
    const auto stored = StoredHeader(resource);
    if (!stored || stored->biBitCount == 0 || stored->biBitCount > kMaxPaletteBits)
        return false;
    const BITMAPINFOHEADER& header = *stored;
    const std::uint16_t bits = header.biBitCount;
    const std::size_t colours = header.biClrUsed != 0 ? header.biClrUsed : std::size_t{1} << bits;
    const std::size_t tableEnd = header.biSize + colours * sizeof(RGBQUAD);
    if (header.biSize != sizeof(BITMAPINFOHEADER) || colours > (std::size_t{1} << bits) ||
        tableEnd > resource.size() || PixelBytes(header) > resource.size() - tableEnd)
        return false;
    std::vector<std::uint8_t> info(resource.begin(), resource.begin() + tableEnd);
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    const bool grey = GetItemValue(context, Item::kdmMachineTypeColor) == 0;
    for (std::size_t index = 0; index < colours; ++index) {
        RGBQUAD& entry = table[index];
        const COLORREF adjusted =
            AdjustPreviewColour(context, RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue), grey);
        entry = {GetBValue(adjusted), GetGValue(adjusted), GetRValue(adjusted), 0};
        UpdatePreviewPalette(nullptr, static_cast<int>(index), adjusted);
    }
    HPALETTE replaced = UpdatePreviewPalette(dc, -1, 0);
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    SetDIBitsToDevice(dc, 0, 0, header.biWidth, height, 0, 0, 0, height, resource.data() + tableEnd,
                      reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    if (replaced != nullptr)
        DeleteObject(SelectPalette(dc, replaced, FALSE));
    return true;
}

// Background mode: the picture fills the area at its own size, colour-adjusted when it comes from
// the resource libraries; a file picture is stretched over the area.
void DrawBackground(PrinterContext& context, HDC target, const RECT& area, const LoadedPicture& picture) {
    GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(target, picture.size.cx, picture.size.cy));
    MemoryDC work(target);
    if (!work || !canvas)
        return;
    work.Select(canvas.get());
    {
        MemoryDC source(target);
        source.Select(picture.bitmap);
        if (picture.fromFile) {
            SetStretchBltMode(target, COLORONCOLOR);
            StretchBlt(target, area.left, area.top, Width(area), Height(area), source.get(), 0, 0,
                       picture.size.cx, picture.size.cy, SRCCOPY);
            return;
        }
        if (picture.resource.empty() || !DrawAdjustedResource(context, work.get(), picture.resource))
            BitBlt(work.get(), 0, 0, picture.size.cx, picture.size.cy, source.get(), 0, 0, SRCCOPY);
    }
    HPALETTE replaced = UpdatePreviewPalette(target, -1, 0);
    BitBlt(target, area.left, area.top, picture.size.cx, picture.size.cy, work.get(), 0, 0, SRCCOPY);
    if (replaced != nullptr)
        DeleteObject(SelectPalette(target, replaced, FALSE));
    PreviewState& preview = Sheet(context).preview;
    preview.backgroundDrawn = true;
    preview.background = picture.size;
}

// The colour that stands for "nothing" in a resource picture: a 4-bit picture names it by its
// first stored pixel, the top-left one of a top-down picture and the bottom-left one of any other.
COLORREF TransparentColourOf(const LoadedPicture& picture, HDC pictureDC) {
    const auto header = StoredHeader(picture.resource);
    if (!header || header->biBitCount != kFourBits)
        return kTransparentColour;
    const bool topDown = header->biHeight < 0 && header->biCompression == BI_RGB;
    return GetPixel(pictureDC, 0, topDown ? 0 : picture.size.cy - 1);
}

DWORD CombineOperation(std::uint32_t flags) {
    if (flags & Placement::PlainCopy)
        return SRCCOPY;
    if (flags & Placement::CombineAnd)
        return SRCAND;
    if (flags & Placement::CombineMergePaint)
        return MERGEPAINT;
    return SRCPAINT;
}

// The picture laid into the area at (x, y): combined with what is there, or with its transparent
// colour showing the area (Transparent) or the preview's background colour.
void ComposePicture(PrinterContext& context, HDC target, const RECT& area, int x, int y,
                    const LoadedPicture& picture, std::uint32_t flags) {
    const int width = picture.size.cx;
    const int height = picture.size.cy;
    GdiObject<HBITMAP> canvas(CreateCompatibleBitmap(target, Width(area), Height(area)));
    // The masking below changes the picture: it works on a copy, as a caller's bitmap may be
    // drawn again.
    GdiObject<HBITMAP> copy(CreateCompatibleBitmap(target, width, height));
    MemoryDC work(target);
    MemoryDC given(target);
    MemoryDC source(target);
    if (!work || !canvas || !given || !source || !copy)
        return;
    work.Select(canvas.get());
    given.Select(picture.bitmap);
    source.Select(copy.get());
    BitBlt(source.get(), 0, 0, width, height, given.get(), 0, 0, SRCCOPY);

    if (picture.fromFile || (flags & kCopyingFlags) != 0) {
        BitBlt(work.get(), 0, 0, Width(area), Height(area), target, area.left, area.top, SRCCOPY);
    } else {
        // The mask is white where the picture is transparent; the picture turns black there, so
        // that OR-ing it leaves what the mask kept.
        GdiObject<HBITMAP> maskBits(CreateBitmap(width, height, 1, 1, nullptr));
        MemoryDC mask(target);
        if (!mask || !maskBits)
            return;
        mask.Select(maskBits.get());
        SetBkColor(source.get(), TransparentColourOf(picture, source.get()));
        BitBlt(mask.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
        SetBkColor(source.get(), RGB(0, 0, 0));
        SetTextColor(source.get(), RGB(255, 255, 255));
        BitBlt(source.get(), 0, 0, width, height, mask.get(), 0, 0, SRCAND);
        if (flags & Placement::Transparent) {
            BitBlt(work.get(), 0, 0, Width(area), Height(area), target, area.left, area.top, SRCCOPY);
        } else {
            GdiObject<HBRUSH> fill(CreateSolidBrush(Sheet(context).preview.backgroundColour));
            const RECT whole{0, 0, Width(area), Height(area)};
            FillRect(work.get(), &whole, fill.get());
        }
        SetBkColor(work.get(), RGB(255, 255, 255));
        SetTextColor(work.get(), RGB(0, 0, 0));
        BitBlt(work.get(), x, y, width, height, mask.get(), 0, 0, SRCAND);
    }
    BitBlt(work.get(), x, y, width, height, source.get(), 0, 0, CombineOperation(flags));
    BitBlt(target, area.left, area.top, Width(area), Height(area), work.get(), 0, 0, SRCCOPY);
}

// The off-screen DC of a buffered composition, holding a copy of the area it stands for.
bool OpenBuffer(PreviewState& preview, HDC dc, const RECT& area) {
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bits = buffer != nullptr ? CreateCompatibleBitmap(dc, Width(area), Height(area)) : nullptr;
    if (bits == nullptr) {
        if (buffer != nullptr)
            DeleteDC(buffer);
        return false;
    }
    preview.bufferDC = buffer;
    preview.replacedBitmap = SelectObject(buffer, bits);
    BitBlt(buffer, 0, 0, Width(area), Height(area), dc, area.left, area.top, SRCCOPY);
    return true;
}

// Deletes the off-screen DC and its bitmap, if there are any.
void CloseBuffer(PreviewState& preview) {
    if (preview.bufferDC == nullptr)
        return;
    DeleteObject(SelectObject(preview.bufferDC, preview.replacedBitmap));
    DeleteDC(preview.bufferDC);
    preview.bufferDC = nullptr;
    preview.replacedBitmap = nullptr;
}

// Composes a loaded picture; `pending` centres it in the area.
void BlitLoadedPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y,
                       LoadedPicture& loaded, bool pending, std::uint32_t flags) {
    MeasurePicture(loaded);
    if (loaded.bitmap == nullptr || loaded.size.cx <= 0 || loaded.size.cy <= 0)
        return;
    PreviewState& preview = Sheet(context).preview;
    HDC target = dc;
    RECT area = rectangle;
    if (preview.buffered) {
        if (preview.bufferDC == nullptr && !OpenBuffer(preview, dc, area))
            return;
        target = preview.bufferDC;
        OffsetRect(&area, -area.left, -area.top);
    }
    if (pending) {
        x = Width(area) / 2;
        y = Height(area) / 2;
        flags |= kCentred;
    }
    if (flags & Placement::Background) {
        DrawBackground(context, target, area, loaded);
        return;
    }
    if (preview.backgroundDrawn)
        area = {area.left, area.top, area.left + preview.background.cx, area.top + preview.background.cy};
    if (flags & Placement::Right)
        x -= loaded.size.cx;
    else if (flags & Placement::CentreX)
        x -= loaded.size.cx / 2;
    if (flags & Placement::Bottom)
        y -= loaded.size.cy;
    else if (flags & Placement::CentreY)
        y -= loaded.size.cy / 2;
    ComposePicture(context, target, area, x, y, loaded, flags);
}

}  // namespace

void BlitPreviewPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y,
                        PictureSource picture, std::uint32_t flags) {
    LoadedPicture loaded = LoadPicture(context, picture);
    BlitLoadedPicture(context, dc, rectangle, x, y, loaded, std::holds_alternative<PendingPicture>(picture),
                      flags);
}

void BlitPreviewPicture(PrinterContext& context, HDC dc, const RECT& rectangle, int x, int y, HBITMAP picture,
                        std::uint32_t flags) {
    if (picture == nullptr) {
        BlitPreviewPicture(context, dc, rectangle, x, y, PendingPicture{}, flags);
        return;
    }
    LoadedPicture borrowed;
    borrowed.bitmap = picture;
    BlitLoadedPicture(context, dc, rectangle, x, y, borrowed, false, flags);
}

void DrawPreviewPicture(PrinterContext& context, HWND window, const RECT& rectangle, std::uint16_t pictureKey,
                        std::uint32_t flags) {
    PreviewState& preview = Sheet(context).preview;
    const COLORREF keptBackground = preview.backgroundColour;
    RECT area = rectangle;
    if (window != nullptr)
        GetClientRect(window, &area);
    else
        flags |= kCentred;

    const PictureControlRow* row = FindPictureRow(pictureKey);
    int x = 0;
    int y = 0;
    if (row != nullptr) {
        x += row->left;
        y += row->top;
        flags |= row->placement;
    }
    if (flags & Placement::Background) {
        if (const KeptPicture& kept = KeptResourcePicture(context, pictureKey); kept.bitmap)
            area = {0, 0, kept.size.cx, kept.size.cy};
    }
    if (flags & Placement::Right)
        x += Width(area);
    else if (flags & Placement::CentreX)
        x += Width(area) / 2;
    if (flags & Placement::Bottom)
        y += Height(area);
    else if (flags & Placement::CentreY)
        y += Height(area) / 2;

    HDC dc = GetControlPaintDC(context, window);
    if (dc == nullptr)
        return;
    if (row != nullptr && row->kind == kPictureRowSetsBackground)
        preview.backgroundColour = row->colour;
    if (row != nullptr && row->backgroundId != 0) {
        const bool combineAnd = (flags & Placement::BackgroundAnd) != 0;
        BlitPreviewPicture(context, dc, area, x, y, PictureSource(row->backgroundId),
                           flags | (combineAnd ? Placement::CombineAnd : Placement::CombineMergePaint));
        flags |= combineAnd ? std::uint32_t{Placement::Transparent}
                            : Placement::Transparent | Placement::CombineAnd;
    }
    BlitPreviewPicture(context, dc, area, x, y, PictureSource(pictureKey), flags);
    ReleaseControlPaintDC(context, window, dc);
    preview.backgroundColour = keptBackground;
}

void BeginPreviewBuffer(PrinterContext& context) {
    PreviewState& preview = Sheet(context).preview;
    // A composition that was never shown (closed with neither window nor rectangle) would
    // otherwise keep its DC and bitmap for the life of the process.
    CloseBuffer(preview);
    preview.buffered = true;
    preview.backgroundDrawn = false;
    preview.background = {};
}

void ReleasePreviewState(PreviewState& preview) {
    CloseBuffer(preview);
    if (preview.pendingBitmap != nullptr)
        DeleteObject(std::exchange(preview.pendingBitmap, nullptr));
    preview.buffered = false;
}

void EndPreviewBuffer(PrinterContext& context, HWND window, const RECT* rectangle) {
    PreviewState& preview = Sheet(context).preview;
    if ((window == nullptr && rectangle == nullptr) || !preview.buffered)
        return;
    preview.buffered = false;
    if (preview.bufferDC == nullptr)
        return;
    RECT area{};
    if (rectangle != nullptr)
        area = *rectangle;
    else
        GetClientRect(window, &area);
    if (HDC dc = GetControlPaintDC(context, window)) {
        if (preview.backgroundDrawn) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, area.left, area.top, Width(area), Height(area), preview.bufferDC, 0, 0,
                       preview.background.cx, preview.background.cy, SRCCOPY);
            preview.backgroundDrawn = false;
        } else {
            BitBlt(dc, area.left, area.top, Width(area), Height(area), preview.bufferDC, 0, 0, SRCCOPY);
        }
        ReleaseControlPaintDC(context, window, dc);
    }
    CloseBuffer(preview);
}

}  // namespace kelm::ui
