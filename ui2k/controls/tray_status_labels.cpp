// The tray labels of the designated-pages, job-type and printer settings pages: the tray's name,
// then the paper it holds, the way it feeds and its media, on one line, or on two when the label
// is tall enough for them: the name above and the paper below. Also the hook every page's
// messages pass before the page extensions see them.
#include <windows.h>

#include <array>
#include <string>

#include "controls/combo_controls.h"
#include "controls/control_values.h"
#include "controls/control_window.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/rules/rule_queries.h"
#include "preview/pictures.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

enum class TrayStatusVariant : std::uint8_t { WithMedia, PaperOnly, LabelOnly };

struct TrayLabel {
    std::uint16_t controlId;
    std::uint16_t trayIndex;
};
constexpr TrayLabel kTrayLabels[] = {
    {2410, 0},  {2412, 1},  {2413, 2},  {2411, 28}, {2458, 0},  {2459, 1},  {2460, 2},  {2461, 28},
    {2462, 0},  {2463, 1},  {2464, 2},  {2465, 28}, {2518, 0},  {2519, 1},  {2520, 2},  {2521, 28},
    {2538, 3},  {2539, 25}, {2540, 27}, {2541, 3},  {2542, 25}, {2543, 27}, {2544, 3},  {2545, 25},
    {2546, 27}, {2547, 3},  {2548, 25}, {2549, 27}, {2566, 25}, {2567, 25}, {2568, 25}, {2569, 25},
    {2770, 4},  {2768, 4},  {2717, 4},  {2809, 29}, {2718, 4},  {2810, 29}, {2772, 0},  {2782, 1},
    {2783, 2},  {2786, 3},  {2787, 25}, {2784, 25}, {2788, 27}, {2785, 28}, {2720, 4},  {2812, 29},
    {2754, 0},  {2760, 1},  {2761, 2},  {2764, 3},  {2765, 25}, {2762, 25}, {2766, 27}, {2763, 28},
    {2719, 4},  {2811, 29},
};

constexpr std::uint32_t kPaperOnlyTray = 29;  // shows its paper size alone
constexpr std::uint16_t kLabelSeparatorText = 854;
constexpr std::uint16_t kFeedEdgeFirstPicture = 6193;
constexpr std::uint16_t kFeedLongEdgePicture = 6194;
constexpr std::uint16_t kStampWithOverlayText = 563;

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool ContextHasControl(PrinterContext& context, std::uint16_t controlId) {
    return FindControlOnAnyPage(context, controlId).control != nullptr;
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Which way the paper lies in the tray against how the machine feeds it.
std::uint16_t FeedPicture(PrinterContext& context, std::uint32_t tray) {
    const bool turned = GetItemValue(context, static_cast<ItemId>(Item::kdmTrayOrient0 + tray)) != 0;
    const bool machineFeedsTurned = GetItemValue(context, Item::kdmMachineTypeFeed) == 1;
    return turned == machineFeedsTurned ? kFeedLongEdgePicture : kFeedEdgeFirstPicture;
}

struct LabelLine {
    HDC dc;
    RECT area;
    int lineHeight;
};

void DrawPaperAndFeed(PrinterContext& context, LabelLine& line, std::uint32_t tray,
                      TrayStatusVariant variant) {
    // The tray's own items name their papers by the same value ids as the device page's choices.
    const std::wstring paper =
        LoadControlString(context, GetItemValueId(context, static_cast<ItemId>(Item::kdmTray1Paper + tray)));
    const std::wstring media =
        variant == TrayStatusVariant::WithMedia
            ? LoadControlString(context,
                                GetItemValueId(context, static_cast<ItemId>(Item::kdmTray1Media + tray)))
            : std::wstring{};
    const bool withPicture = tray != kPaperOnlyTray;
    int room = 0;
    if (withPicture) {
        room = line.lineHeight;
        if (variant == TrayStatusVariant::WithMedia)
            room += TextWidth(line.dc, L"/") + TextWidth(line.dc, media);
    }
    const int space = line.area.right - line.area.left - room;
    if (TextWidth(line.dc, paper) < space)
        room += space - TextWidth(line.dc, paper);
    RECT paperArea{line.area.left, line.area.top, line.area.right - room, line.area.bottom};
    DrawTextW(line.dc, paper.c_str(), -1, &paperArea,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (!withPicture)
        return;
    const int top = line.area.top + (line.area.bottom - line.area.top - line.lineHeight) / 2;
    const RECT square{paperArea.right, top, paperArea.right + line.lineHeight, top + line.lineHeight};
    BlitPreviewPicture(context, line.dc, square, line.lineHeight / 2, line.lineHeight / 2,
                       PictureSource{FeedPicture(context, tray)},
                       Placement::Transparent | Placement::CentreX | Placement::CentreY);
    if (variant == TrayStatusVariant::WithMedia) {
        RECT rest{square.right, line.area.top, line.area.right, line.area.bottom};
        const std::wstring text = L"/" + media;
        DrawTextW(line.dc, text.c_str(), -1, &rest, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

bool PaintTrayStatusLabel(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          std::uint32_t trayIndex, TrayStatusVariant variant) {
    if (control.window == nullptr)
        return false;
    if (message == WM_ERASEBKGND) {
        PostMessageW(control.window, WM_PAINT, 0, 0);
        return true;
    }
    if (message != WM_PAINT)
        return false;
    PAINTSTRUCT paint{};
    BeginPaint(control.window, &paint);
    HDC dc = GetControlPaintDC(context, control.window);
    const int saved = SaveDC(dc);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(control.window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(page.window, WM_GETFONT, 0, 0)))
        SelectObject(dc, font);
    RECT client{};
    GetClientRect(control.window, &client);
    FillSolidRectangle(dc, client, GetSysColor(COLOR_BTNFACE));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The two lines of a label may share a pixel row of their leading; neither paints over the other.
    SetBkMode(dc, TRANSPARENT);
    std::wstring label;
    if (page.id() == Dialog::KLX_IDD_DIALOG_INIT) {
        label = WindowText(control.window);
    } else {
        label = LoadControlString(context, GetControlValueId(context, control.record));
        if (variant != TrayStatusVariant::LabelOnly)
            label += LoadControlString(context, kLabelSeparatorText);
    }
    const bool withPaper = variant != TrayStatusVariant::LabelOnly &&
                           ContextHasControl(context, ControlId::KLX_IDC_OPTION_CHOICE_PAPERSIZE);
    const int lineHeight = MeasureText(dc, nullptr).cy;
    // A label at least one and a half lines tall gives the paper a line of its own, so that a long
    // tray name leaves the paper and its media the label's whole width.
    const bool twoLines = withPaper && client.bottom - client.top >= lineHeight + lineHeight / 2;
    RECT labelArea = client;
    if (twoLines)
        labelArea.bottom = client.top + lineHeight;
    DrawTextW(dc, label.c_str(), -1, &labelArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (withPaper) {
        LabelLine line{dc, client, lineHeight};
        if (twoLines)
            line.area.top = client.bottom - lineHeight;
        else
            line.area.left = std::min(client.right, client.left + TextWidth(dc, label));
        DrawPaperAndFeed(context, line, trayIndex, variant);
    }
    RestoreDC(dc, saved);
    ReleaseControlPaintDC(context, control.window, dc);
    EndPaint(control.window, &paint);
    return true;
}

}  // namespace

bool TrayStatusWithMedia(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex) {
    return PaintTrayStatusLabel(context, page, control, message, trayIndex, TrayStatusVariant::WithMedia);
}

bool TrayStatusPaperOnly(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex) {
    return PaintTrayStatusLabel(context, page, control, message, trayIndex, TrayStatusVariant::PaperOnly);
}

bool TrayStatusLabelOnly(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex) {
    return PaintTrayStatusLabel(context, page, control, message, trayIndex, TrayStatusVariant::LabelOnly);
}

INT_PTR TrayStatusLabelHook(PrinterContext& context, PageState* page, ControlState* control, UINT message) {
    if (page == nullptr)
        return 0;
    if (control == nullptr) {
        if (message != WM_ERASEBKGND)
            return 0;
        for (const TrayLabel& label : kTrayLabels) {
            ControlState* shown = FindControlState(*page, label.controlId);
            if (shown != nullptr && !shown->hidden() && shown->window != nullptr)
                return TrayStatusWithMedia(context, *page, *shown, WM_PAINT, label.trayIndex);
        }
        return 0;
    }
    if (control->hidden())
        return 0;
    for (const TrayLabel& label : kTrayLabels) {
        if (label.controlId == control->id())
            return TrayStatusWithMedia(context, *page, *control, message, label.trayIndex);
    }
    return 0;
}

INT_PTR BuiltInPageHook(PrinterContext& context, PageState* page, ControlState* control, UINT message, WPARAM,
                        LPARAM) {
    if (page == nullptr || control != nullptr || message != WM_INITDIALOG ||
        page->id() != Dialog::KLX_IDD_EDIT)
        return 0;
    // With overlays on offer the stamp check box also names them.
    const ControlState* overlay = FindControlState(*page, ControlId::KLX_IDC_EDIT_BUTTON_OVERLAY);
    if (overlay != nullptr && !IsValueHidden(context, overlay->option, 0) && page->window != nullptr)
        SetDlgItemTextW(page->window, ControlId::KLX_IDC_EDIT_CHOICE_STAMP,
                        LoadControlString(context, kStampWithOverlayText).c_str());
    return 0;
}

}  // namespace kelm::ui
