// Button faces that the owner-drawn push buttons and the drawn scroll bars share, in the system's
// button colours.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "controls/combo_controls.h"
#include "controls/control_values.h"
#include "controls/control_window.h"
#include "engine/control_lookup.h"
#include "preview/pictures.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kFirstCornerPicture = 220;  // 220, 221, 222: rounder to squarer corners
constexpr std::size_t kButtonCaptionChars = 128;
constexpr std::uint32_t kTopLeft = Placement::PlainCopy;
constexpr std::uint32_t kBottomLeft = Placement::PlainCopy | Placement::Bottom;
constexpr std::uint32_t kTopRight = Placement::PlainCopy | Placement::Right;
constexpr std::uint32_t kBottomRight = Placement::PlainCopy | Placement::Right | Placement::Bottom;

// FillRect leaves out the right and bottom edges, so a strip from t to t + 1 is exactly one pixel
// high.
void FillStrip(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT strip{left, top, right, bottom};
    FillRect(dc, &strip, GetSysColorBrush(colour));
}

// Two lines on each side; a pressed button has its light and shadow turned round.
void DrawRaisedEdge(HDC dc, const RECT& r, bool pressed) {
    // The first two colours are the outer and inner line of the top and left sides, the last two
    // the outer and inner line of the bottom and right sides.
    const std::array<int, 4> colours =
        pressed ? std::array{COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT}
                : std::array{COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_3DDKSHADOW, COLOR_BTNSHADOW};
    for (int line = 0; line < 2; ++line) {
        const int topLeft = colours[static_cast<std::size_t>(line)];
        const int bottomRight = colours[static_cast<std::size_t>(line) + 2];
        const int l = r.left + line, t = r.top + line, rt = r.right - line, b = r.bottom - line;
        // The top and left strips stop one pixel short, so the top right and bottom left corner
        // pixels belong to the bottom and right colour.
        FillStrip(dc, l, t, rt - 1, t + 1, topLeft);
        FillStrip(dc, l, t, l + 1, b - 1, topLeft);
        FillStrip(dc, l, b - 1, rt, b, bottomRight);
        FillStrip(dc, rt - 1, t, rt, b, bottomRight);
    }
}

// Bits 1, 2, 3 give 220, 221, 222 on the left and 222, 221, 220 on the right. Bits of 0 would fall
// outside that range, so DrawCorners skips them first.
std::uint16_t CornerPicture(UINT bits, bool right) {
    // The right half counts its corners the other way round.
    return static_cast<std::uint16_t>(right ? kFirstCornerPicture + 3 - bits
                                            : kFirstCornerPicture + bits - 1);
}

void DrawCorners(PrinterContext& context, HDC dc, const RECT& r, UINT style) {
    struct Half {
        UINT bits;
        bool right;
        std::uint32_t top;
        std::uint32_t bottom;
    };
    const Half halves[] = {{(style & ButtonStyle::LeftCornerMask) >> 4, false, kTopLeft, kBottomLeft},
                           {(style & ButtonStyle::RightCornerMask) >> 6, true, kTopRight, kBottomRight}};
    for (const Half& half : halves) {
        if (half.bits == 0)
            continue;
        // Each picture stands in its corner: its alignment point is the corner itself.
        const PictureSource picture{CornerPicture(half.bits, half.right)};
        // Offsets count from the rectangle's own corner, so the right edge is its width and the
        // bottom edge its height.
        const int x = half.right ? r.right - r.left : 0;
        BlitPreviewPicture(context, dc, r, x, 0, picture, half.top);
        BlitPreviewPicture(context, dc, r, x, r.bottom - r.top, picture, half.bottom);
    }
}

// The override's caption, else the caption the template gives the button, else "...".
std::wstring ButtonCaption(PrinterContext& context, HWND button) {
    // An id of 0 means that no override is set, while kEmptyCaption is an override that asks for
    // no text at all.
    const std::uint16_t id = Sheet(context).engine.textOverride;
    if (id == 0) {
        std::array<wchar_t, kButtonCaptionChars> text{};
        // The buffer holds the terminating null too, so a caption longer than 127 characters is
        // cut.
        if (button != nullptr && GetWindowTextW(button, text.data(), static_cast<int>(text.size())) > 0)
            return text.data();
        return L"...";
    }
    if (id == kEmptyCaption)
        return {};
    return LoadControlString(context, id);
}

// A triangle pointing left or right in a square of the area's width, centred.
void DrawArrow(HDC dc, const RECT& area, bool right, COLORREF outline) {
    // The shorter dimension gives the side: an area 20 wide and 12 high gets a square of 12 that
    // starts 4 pixels in from the left.
    const int side = std::min(area.right - area.left, area.bottom - area.top);
    const int left = area.left + (area.right - area.left - side) / 2;
    const int top = area.top + (area.bottom - area.top - side) / 2;
    const POINT leftArrow[] = {
        {left + side - 1, top}, {left + side - 1, top + side - 1}, {left, top + side / 2}};
    const POINT rightArrow[] = {{left, top}, {left, top + side - 1}, {left + side - 1, top + side / 2}};
    HBRUSH brush = GetSysColorBrush(COLOR_MENUTEXT);
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, right ? rightArrow : leftArrow, 3);
    // The pen must leave the DC before it is deleted. The brush belongs to the system and is not
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

// Returns the width of the caption measured as a single line, also when the text wraps or an arrow
// is drawn in place of "<" or ">". The area is a copy, so moving its top does not reach the
// caller.
int DrawCaption(PrinterContext& context, HWND button, HDC dc, RECT area, COLORREF entryTextColour) {
    const std::wstring caption = ButtonCaption(context, button);
    auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (caption == L"<" || caption == L">") {
        DrawArrow(dc, area, caption == L">", entryTextColour);
    } else {
        RECT measured = area;
        // DT_CALCRECT only measures: it wraps the text at the area's width and sets the height
        // without drawing.
        DrawTextW(dc, caption.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        // A text 13 high in an area 20 high moves down by 3. The lower bound of 0 keeps a text
        // taller than the area from starting above it.
        area.top += std::max<LONG>(0, (area.bottom - area.top - height) / 2);
        constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
        if (!IsWindowEnabled(button)) {
            RECT raised = area;
            // The disabled look is a white copy one pixel to the right and down with the grey text
            // over it, so the white one has to be drawn first.
            OffsetRect(&raised, 1, 1);
            const COLORREF old = SetTextColor(dc, RGB(255, 255, 255));
            DrawTextW(dc, caption.c_str(), -1, &raised, kFormat);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextW(dc, caption.c_str(), -1, &area, kFormat);
            SetTextColor(dc, old);
        } else {
            DrawTextW(dc, caption.c_str(), -1, &area, kFormat);
        }
    }
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    return extent.cx;
}

}  // namespace

// The pen has the brush's colour because Rectangle draws its border with the pen; another pen
// would leave a visible frame.
void FillSolidRectangle(HDC dc, const RECT& rectangle, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Paints from back to front: the face, its edge or corner pictures, the caption, then the focus
// rectangle. Returns the caption's width, or 0 for a null button, which gets a face without a
// caption.
int DrawCustomButton(PrinterContext& context, HWND button, HDC dc, const RECT& rectangle, UINT style,
                     bool pressed, bool focused) {
    // The text colour that the caller left in the DC is read before any drawing and becomes the
    // outline of an arrow caption.
    const COLORREF entryTextColour = GetTextColor(dc);
    RECT face = rectangle;
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
    Rectangle(dc, face.left, face.top, face.right, face.bottom);
    SelectObject(dc, oldBrush);
    // Shrinking the face by a pixel leaves the outer line of the rectangle just drawn visible
    // around the edge of a focused button.
    if (focused)
        InflateRect(&face, -1, -1);
    RECT text = face;
    switch (style & ButtonStyle::FaceMask) {
        case ButtonStyle::Raised:
            DrawRaisedEdge(dc, face, pressed);
            break;
        case ButtonStyle::Corners:
            DrawCorners(context, dc, face, style);
            // Only the caption's area shrinks, to keep the text away from the corner pictures; the
            // focus rectangle still follows the face.
            InflateRect(&text, -4, -2);
            break;
        default:
            break;
    }
    int width = 0;
    if (button != nullptr)
        width = DrawCaption(context, button, dc, text, entryTextColour);
    if (focused) {
        RECT focus = face;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
    return width;
}

}  // namespace kelm::ui
