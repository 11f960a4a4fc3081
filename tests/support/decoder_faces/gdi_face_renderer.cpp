/*
 * Draws placed characters in black on a white off-screen bitmap with GDI and returns which pixels
 * took ink. Render sizes the bitmap from the character positions plus a margin, selects the bitmap
 * and a font found by CreateFace, and draws each glyph on its baseline, shifted from the cell top
 * it was given. The bitmap's pixels are then reduced to one ink value each. The order of
 * declarations in Render matters: the guards are destroyed in reverse, so font and bitmap leave
 * the DC before it is deleted.
 */
#include <windows.h>

#include "decoder_faces/gdi_face_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <numbers>
#include <vector>

namespace test::decoder {
namespace {

constexpr LONG kTenthsOfDegree = 10;
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF;
constexpr std::uint32_t kColourMask = 0x00FFFFFF;
constexpr std::int64_t kLargestMask = 64ll << 20;  // pixels
constexpr WORD kTrueColour = 32;

// The first call measures and the second converts. The length is passed explicitly, so no
// terminator is counted; a failed conversion yields an empty name, for which CreateFace takes the
// fallback.
std::wstring FromCodePage(const std::string& text, UINT codePage) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Ignores case and lets `name` go on after the family: "Arial Bold" matches the family "Arial",
// but "Arial" does not match "Arial Black".
bool SameStart(const std::wstring& name, const std::wstring& family) {
    if (family.empty() || family.size() > name.size())
        return false;
    return std::equal(family.begin(), family.end(), name.begin(),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

class MemoryDc {
public:
    MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
    ~MemoryDc() {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    // A copy would delete the same DC a second time.
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Deletes a GDI object after putting back what it replaced in the DC.
class Selected {
public:
    // Takes ownership of `object`, so the caller must not delete it.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
    ~Selected() {
        // The order matters: GDI does not delete a font or bitmap properly while it is still
        // selected into a DC.
        SelectObject(dc_, previous_);
        DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_;
};

LOGFONTW LogFontOf(const SelectedFace& face, const std::wstring& name) {
    LOGFONTW font{};
    // A negative height asks GDI for the em height; a positive one would be taken as the cell
    // height, which includes the internal leading.
    font.lfHeight = -static_cast<LONG>(face.emHeight);
    font.lfEscapement = font.lfOrientation = static_cast<LONG>(face.escapement) * kTenthsOfDegree;
    // Bold raises the weight to at least 700 but keeps a heavier one such as 900; without bold, a
    // weight of 0 becomes 400.
    font.lfWeight =
        face.bold ? std::max<LONG>(FW_BOLD, face.weight) : (face.weight != 0 ? face.weight : FW_NORMAL);
    font.lfItalic = face.italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    font.lfQuality = NONANTIALIASED_QUALITY;
    // Longer names are cut to 31 characters, and the zeroed structure supplies the terminator.
    name.copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}

// The name's face when GDI has one of that family, else the fallback; at the em width asked,
// which GDI takes as an average character width.
HFONT CreateFace(HDC dc, const SelectedFace& face, const std::wstring& name, const std::wstring& fallback) {
    LOGFONTW logFont = LogFontOf(face, name.empty() ? fallback : name);
    HFONT font = CreateFontIndirectW(&logFont);
    wchar_t chosen[LF_FACESIZE] = {};
    HGDIOBJ previous = SelectObject(dc, font);
    // CreateFontIndirectW succeeds even for a family that is not installed, so the face GDI really
    // chose is read back and compared with the name asked for.
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    if (!SameStart(logFont.lfFaceName, chosen)) {
        DeleteObject(font);
        logFont = LogFontOf(face, fallback);
        font = CreateFontIndirectW(&logFont);
        previous = SelectObject(dc, font);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
    }
    // Without a stretch the font is already right; the zero tests also keep the ratio below from
    // dividing by 0.
    if (face.emWidth == 0 || face.emWidth == face.emHeight || face.emHeight == 0)
        return font;
    DeleteObject(font);
    // The metrics come from the font at its natural width. An average of 8 with an em 30 wide and
    // 20 high gives 8 * 30 / 20 = 12. The caller owns the font returned.
    logFont.lfWidth = MulDiv(metrics.tmAveCharWidth, face.emWidth, face.emHeight);
    return CreateFontIndirectW(&logFont);
}

// Sine of whole degrees × 16384, rounded to the nearest integer.
std::int64_t Sine14(unsigned degrees) {
    // The scale is 2^14, which the shift by 14 in BaselineBelowCellTop takes out again; 30 degrees
    // gives 8192.
    constexpr double kScale = 16384;
    constexpr double kHalfTurn = 180;
    return std::lround(std::sin(degrees * std::numbers::pi / kHalfTurn) * kScale);
}

struct BaselineStep {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// From the top of a character's cell to its baseline origin: the ascent along the escapement's
// upward direction, by the integer rule with which the cell top is found from the origin.
BaselineStep BaselineBelowCellTop(std::int64_t ascent, unsigned escapement) {
    constexpr unsigned kQuarterTurn = 90;
    constexpr unsigned kShift = 14;
    // With ascent 20, escapement 0 gives (0, 20), straight down; escapement 90 gives (20, 0), to
    // the right, because the text then runs upward.
    return {(ascent * Sine14(escapement)) >> kShift, (ascent * Sine14(escapement + kQuarterTurn)) >> kShift};
}

}  // namespace

std::optional<InkMask> GdiFaceRenderer::Render(const SelectedFace& face,
                                               std::span<const PlacedCharacter> characters) const {
    // No characters is a success with an empty mask; an empty optional means that drawing was not
    // possible.
    if (characters.empty())
        return InkMask{};
    // A margin on every side, wide enough for glyphs turned in any direction: an em of 50 by 50
    // gives 2 * 50 + 4 = 104. Ink beyond it would be cut off at the bitmap's edge.
    const std::int64_t reach = 2 * static_cast<std::int64_t>(std::max(face.emHeight, face.emWidth)) + 4;
    std::int64_t left = characters[0].x, top = characters[0].y, right = left, bottom = top;
    for (const PlacedCharacter& placed : characters) {
        left = std::min(left, placed.x);
        top = std::min(top, placed.y);
        right = std::max(right, placed.x);
        bottom = std::max(bottom, placed.y);
    }
    left -= reach;
    top -= reach;
    // `left` and `top` have already moved out by the margin, so a single character with a reach of
    // 104 gets a bitmap of 208 by 208.
    const std::int64_t width = right + reach - left, height = bottom + reach - top;
    if (width * height > kLargestMask)
        return std::nullopt;
    const MemoryDc dc;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the first row in memory the top one, as the mask has it. With 32
    // bits per pixel the rows have no padding, so one running index covers the whole bitmap.
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kTrueColour;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc.get() == nullptr || bitmap == nullptr) {
        // No guard owns the bitmap yet, so it is deleted by hand here.
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return std::nullopt;
    }
    const Selected page(dc.get(), bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + width * height, kWhitePixel);
    const Selected font(
        dc.get(),
        CreateFace(dc.get(), face, FromCodePage(face.name, codePage_ != 0 ? codePage_ : CP_ACP), fallback_));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), RGB(0, 0, 0));
    // Baseline alignment is the reason each position is shifted by `down` before drawing.
    SetTextAlign(dc.get(), TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    const BaselineStep down = BaselineBelowCellTop(metrics.tmAscent, face.escapement);
    // By the face's own glyph of each character, so that no other face stands in for a missing
    // one: the printer's face has what it has.
    for (const PlacedCharacter& placed : characters) {
        const auto character = static_cast<wchar_t>(placed.character);
        WORD glyph = 0;
        GetGlyphIndicesW(dc.get(), &character, 1, &glyph, 0);
        // Subtracting the mask's corner turns page positions into bitmap positions.
        // ETO_GLYPH_INDEX makes GDI read the cast pointer as glyph indexes instead of characters.
        ExtTextOutW(dc.get(), static_cast<int>(placed.x + down.x - left),
                    static_cast<int>(placed.y + down.y - top), ETO_GLYPH_INDEX, nullptr,
                    reinterpret_cast<LPCWSTR>(&glyph), 1, nullptr);
    }
    // GDI may batch its drawing calls; they have to be finished before the pixels are read
    // directly.
    GdiFlush();
    InkMask mask{left, top, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    mask.ink.resize(static_cast<std::size_t>(width * height));
    // Only the 24 colour bits are compared, since the top byte of such a pixel carries no colour.
    for (std::size_t index = 0; index < mask.ink.size(); ++index)
        mask.ink[index] = (pixels[index] & kColourMask) != kWhitePixel ? 1 : 0;
    return mask;
}

}  // namespace test::decoder
