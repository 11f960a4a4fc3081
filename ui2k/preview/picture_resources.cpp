// The pictures and icons of the resource libraries, and bitmap files named by the user.
#include <windows.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/handles.h"
#include "preview/bmp_file.h"
#include "preview/pictures.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

enum class PictureLibrary : std::uint8_t { Language, Bitmaps };

// Both ends belong to the range.
struct BitmapRange {
    std::uint16_t first;
    std::uint16_t last;
    PictureLibrary library;
};

// Which library holds which picture ids, in the order they are searched.
constexpr std::array kBitmapRanges{
    BitmapRange{6401, 10000, PictureLibrary::Bitmaps},
    BitmapRange{6001, 6228, PictureLibrary::Language},
    BitmapRange{6239, 6400, PictureLibrary::Language},
    BitmapRange{6229, 6238, PictureLibrary::Bitmaps},
};

// A bitmap file larger than this is no picture that a page shows.
constexpr DWORD kMaxBmpFileSize = 64u << 20;

// The ranges do not overlap, so an id matches one row at most: 6230 passes the first three and is
// found in the fourth, while 6000 and 10001 match none and give null.
HMODULE PictureLibraryOf(PrinterContext& context, std::uint16_t bitmapId) {
    for (const BitmapRange& range : kBitmapRanges) {
        if (bitmapId >= range.first && bitmapId <= range.last)
            return range.library == PictureLibrary::Bitmaps ? LoadBitmapLibrary(context)
                                                            : GetLanguageResourceLibrary(context);
    }
    return nullptr;
}

// An empty file gives an empty vector, not a failure; ParseBmpFile then refuses it for its size.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::wstring_view path) {
    // CreateFileW needs a terminating null, which a string view does not promise.
    const std::wstring terminated(path);
    UniqueFileHandle file(CreateFileW(terminated.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    LARGE_INTEGER size{};
    // Tested before the buffer is allocated; the limit also makes the size fit the DWORD that
    // ReadFile takes. A file of exactly 64 MB is still read.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBmpFileSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // A read that delivers fewer bytes than the size counts as a failure, so no caller sees a
    // partly filled buffer.
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return std::nullopt;
    return bytes;
}

}  // namespace

void DrawIconAt(PrinterContext& context, HDC dc, int x, int y, std::uint16_t iconId) {
    HMODULE library = GetLanguageResourceLibrary(context);
    if (library == nullptr || dc == nullptr)
        return;
    // A resource icon loaded by LoadIconW is shared and never destroyed.
    if (HICON icon = LoadIconW(library, MAKEINTRESOURCEW(iconId)))
        DrawIcon(dc, x, y, icon);
}

void DrawResourceIcon(PrinterContext& context, HWND window, std::uint16_t iconId) {
    if (HDC dc = GetDC(window)) {
        // Drawn at the top left of the client area; the DC goes back to the window whether or not
        // the icon was found.
        DrawIconAt(context, dc, 0, 0, iconId);
        ReleaseDC(window, dc);
    }
}

HBITMAP LoadResourceBitmap(PrinterContext& context, std::uint16_t bitmapId) {
    HMODULE library = PictureLibraryOf(context, bitmapId);
    return library != nullptr ? LoadBitmapW(library, MAKEINTRESOURCEW(bitmapId)) : nullptr;
}

HBITMAP LoadNamedBitmap(PrinterContext& context, const wchar_t* name) {
    HMODULE library = LoadBitmapLibrary(context);
    return library != nullptr && name != nullptr ? LoadBitmapW(library, name) : nullptr;
}

std::span<const std::uint8_t> LoadPictureResource(PrinterContext& context, std::uint16_t bitmapId) {
    HMODULE library = PictureLibraryOf(context, bitmapId);
    if (library == nullptr)
        return {};
    HRSRC found = FindResourceW(library, MAKEINTRESOURCEW(bitmapId), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    HGLOBAL loaded = found != nullptr ? LoadResource(library, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    // The span points into the loaded library, not into a copy: there is nothing to free, and it
    // is valid only while that library stays loaded.
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(library, found)};
}

const KeptPicture& KeptResourcePicture(PrinterContext& context, std::uint16_t bitmapId) {
    auto& kept = Sheet(context).preview.keptPictures;
    // The entry is added before anything is loaded, so a failure is remembered as well: later
    // calls return the same entry without trying again, and its bitmap stays null.
    const auto [entry, added] = kept.try_emplace(bitmapId);
    KeptPicture& picture = entry->second;
    if (!added)
        return picture;
    picture.bitmap = GdiObject<HBITMAP>(LoadResourceBitmap(context, bitmapId));
    BITMAP measured{};
    if (picture.bitmap && GetObjectW(picture.bitmap.get(), sizeof(measured), &measured) != 0)
        picture.size = {measured.bmWidth, measured.bmHeight};
    // The bytes are looked up apart from the bitmap, so one can be present without the other.
    picture.resource = LoadPictureResource(context, bitmapId);
    return picture;
}

HBITMAP LoadBmpFile(std::wstring_view path, int& width, int& height) {
    // Cleared first, so that every failure below leaves a size of 0 x 0 with the null bitmap.
    width = 0;
    height = 0;
    const auto file = ReadWholeFile(path);
    const auto layout = file ? ParseBmpFile(*file) : std::nullopt;
    if (!layout)
        return nullptr;

    // The header as the file has it, with the image size that the rows take, and a colour table
    // (or the colour masks) of exactly the entries the file holds.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + layout->colourTableSize);
    // The layout was accepted only with a 40-byte information header, the size of
    // BITMAPINFOHEADER, so this copy stays inside the file. An 8-bit picture with 16 colours makes
    // info 40 + 64 = 104 bytes.
    std::memcpy(info.data(), file->data() + kBmpFileHeaderSize, sizeof(BITMAPINFOHEADER));
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), file->data() + layout->colourTableOffset,
                layout->colourTableSize);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSizeImage = static_cast<DWORD>(layout->imageSize);
    // A count of 0 in an 8-bit file becomes 256 here. Above 8 bits it becomes 0 whatever the file
    // says, since info then holds no colour entries.
    header->biClrUsed = layout->colourCount;

    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    // Creating the bitmap from the screen's DC gives it the display's format. CBM_INIT copies the
    // pixels in, so the file's bytes and info can go when this function returns.
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, file->data() + layout->pixelOffset,
                                    reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (bitmap != nullptr) {
        width = layout->width;
        // The negation cannot overflow, as ParseBmpFile allows 32767 rows at most; a top-down file
        // with height -600 reports 600.
        height = layout->height < 0 ? -layout->height : layout->height;
    }
    return bitmap;
}

}  // namespace kelm::ui
