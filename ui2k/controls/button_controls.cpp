// Push buttons (plain, with a two-part caption, auto-repeat), check boxes and radio buttons.
#include "controls/button_controls.h"

#include <string>

#include "controls/combo_controls.h"
#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/text_controls.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/rule_interaction.h"
#include "model/items/item_access.h"
#include "model/options/database_records.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

// The face of the page's buttons as DrawCustomButton knows it.
constexpr UINT kPageButtonStyle = ButtonStyle::Raised;
// Space kept between a two-part caption and the button's edges, and between its two parts.
constexpr int kCaptionMargin = 8;
constexpr int kCaptionGap = 7;
// Measured up from the top of the second part, so it has to stay below kCaptionGap for the line to
// fall between the parts. With a gap of 7 the line runs 3 pixels under the first part and 4 above
// the second.
constexpr int kSeparatorRise = 4;
constexpr int kPictureTop = 2;
// A button's picture is drawn over the face; a two-part caption's is centred in the square left
// of the text.
constexpr std::uint32_t kFacePicturePlacement = Placement::Transparent;
// With the two centring flags the caller passes the middle of the square, not a left and top edge
// as DrawPlainButton does.
constexpr std::uint32_t kSquarePicturePlacement =
    Placement::Transparent | Placement::CentreX | Placement::CentreY;

int Width(const RECT& rectangle) { return rectangle.right - rectangle.left; }
int Height(const RECT& rectangle) { return rectangle.bottom - rectangle.top; }

// Each value of the button's option that is shown is a picture of the same id.
void DrawButtonPictures(PrinterContext& context, ControlState& control, HDC dc, const RECT& rectangle, int x,
                        int y, std::uint32_t placement) {
    ForEachShownValue(context, control.option, [&](std::uint32_t value) {
        // Each picture goes to the same x and y, so with several shown values the later ones are
        // drawn over the earlier. The value id is cut to 16 bits to serve as the picture's id.
        BlitPreviewPicture(context, dc, rectangle, x, y, PictureSource{static_cast<std::uint16_t>(value)},
                           placement);
        return true;
    });
}

// One part of a two-part caption; a disabled button embosses it. The height of the text drawn.
int DrawCaptionPart(HDC dc, const std::wstring& text, RECT rectangle, bool enabled) {
    // Long captions wrap, so the height returned may cover several lines; the caller places the
    // second part by it.
    constexpr UINT kFormat = DT_WORDBREAK;
    if (enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return DrawTextW(dc, text.c_str(), -1, &rectangle, kFormat);
    }
    // The white copy, one pixel right and down, must come first: the grey text drawn over it
    // leaves just its edge showing as a highlight.
    RECT embossed = rectangle;
    OffsetRect(&embossed, 1, 1);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text.c_str(), -1, &embossed, kFormat);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return DrawTextW(dc, text.c_str(), -1, &rectangle, kFormat);
}

void DrawSeparator(HDC dc, const RECT& text, int y, bool enabled) {
    // An enabled button's line uses whatever pen the DC already holds; a pen is created for the
    // disabled grey alone.
    HPEN pen = enabled ? nullptr : CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ previous = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    MoveToEx(dc, text.left, y, nullptr);
    LineTo(dc, text.right, y);
    if (pen != nullptr) {
        // The old pen goes back first, because a pen still selected into a DC must not be deleted.
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
}

void DrawJoinedCaptionButton(PrinterContext& context, PageState& page, ControlState& control,
                             const DRAWITEMSTRUCT& item, const JoinedCaption& caption, bool pressed,
                             bool focused) {
    HDC dc = item.hDC;
    const RECT& face = item.rcItem;
    // Without a window DrawCustomButton draws no caption of its own and leaves the face free for
    // the two parts below.
    DrawCustomButton(context, nullptr, dc, face, kPageButtonStyle, pressed, focused);
    const bool enabled = IsWindowEnabled(item.hwndItem) != FALSE;
    // The font is the page's, not the button's; when the page answers none, the DC keeps its
    // current font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(page.window, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = GetTextColor(dc);

    // A square of the face's height stays free on the left for the picture.
    RECT text{face.left + Height(face), face.top + kCaptionMargin, face.right - kCaptionMargin,
              face.bottom - kCaptionMargin};
    // The first part's height decides where the second starts. On a face 200 by 60 at the origin
    // the text area is 60, 8, 192, 52; a first part 16 high puts the second at 8 + 7 + 16 = 31 and
    // the separator at 27.
    const int firstHeight = DrawCaptionPart(dc, LoadControlString(context, caption.firstText), text, enabled);
    RECT second = text;
    OffsetRect(&second, 0, kCaptionGap + firstHeight);
    DrawCaptionPart(dc, LoadControlString(context, caption.secondText), second, enabled);
    if (caption.separator != 0)
        DrawSeparator(dc, text, second.top - kSeparatorRise, enabled);

    // The DC belongs to the sender of WM_DRAWITEM, so colour, background mode and font are put
    // back as they were found.
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    if (previousFont != nullptr)
        SelectObject(dc, previousFont);
    DrawButtonPictures(context, control, dc, face, face.left + Height(face) / 2, (face.top + face.bottom) / 2,
                       kSquarePicturePlacement);
}

void DrawPlainButton(PrinterContext& context, ControlState& control, const DRAWITEMSTRUCT& item, bool pressed,
                     bool focused) {
    // The override is shared sheet state, not an argument: it must be set before DrawCustomButton
    // runs and cleared after it, or it would still be in force for the next control. The id is
    // copied out beforehand because the position below needs it after the clearing.
    SetControlTextOverride(context, control);
    const std::uint16_t captionId = Sheet(context).engine.textOverride;
    const int textWidth =
        DrawCustomButton(context, item.hwndItem, item.hDC, item.rcItem, kPageButtonStyle, pressed, focused);
    ClearControlTextOverride(context);
    const RECT& face = item.rcItem;
    // The picture is taken to be as wide as the face is high. On a face 100 by 20 an empty caption
    // centres it at 50 - 10 = 40; a caption 40 wide starts at 30, so the picture goes to 50 - 20 -
    // 20 = 10 and ends where the text begins.
    const int left = captionId == kEmptyCaption ? Width(face) / 2 - Height(face) / 2
                                                : Width(face) / 2 - textWidth / 2 - Height(face);
    DrawButtonPictures(context, control, item.hDC, face, left, kPictureTop, kFacePicturePlacement);
}

}  // namespace

int InitPushButton(PrinterContext& context, PageState& page, ControlState& control) {
    SetControlTextOverride(context, control);
    const std::uint16_t captionId = Sheet(context).engine.textOverride;
    // An id of 0 means no override and keeps the caption the window has, while kEmptyCaption
    // blanks it. The override is cleared on either path.
    if (captionId != 0) {
        const std::wstring caption =
            captionId == kEmptyCaption ? std::wstring() : LoadControlString(context, captionId);
        if (HWND window = ControlWindow(page, control))
            SetWindowTextIfChanged(window, caption);
    }
    ClearControlTextOverride(context);
    return 1;
}

int InitCaptionButton(PrinterContext& context, PageState& page, ControlState& control) {
    const JoinedCaption* caption = GetControlExtra<JoinedCaption>(control);
    HWND window = ControlWindow(page, control);
    // Both the caption record and the window are needed; without either the window text stays as
    // it is.
    if (caption == nullptr || window == nullptr)
        return 0;
    const std::wstring text = LoadControlString(context, caption->firstText) + L" " +
                              LoadControlString(context, caption->secondText);
    SetWindowTextIfChanged(window, text);
    return 0;
}

bool PushButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM, LPARAM) {
    // An alert that is shown decides alone: its answer's actions have run, the button's have not.
    if (control.option != nullptr && ShowOptionAlert(context, &page, control.option) != 0)
        return true;
    RunOptionRules(context, &page, control.option, control.record->actionCode);
    return true;
}

bool PushButtonMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message, WPARAM,
                       LPARAM lParam) {
    // Both messages handled here carry a structure pointer in lParam, so a null one is turned away
    // before any cast.
    if (lParam == 0)
        return false;
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Starts zeroed: if the window is missing, GetClientRect fails and the item is measured as
        // 0 by 0.
        RECT client{};
        GetClientRect(ControlWindow(page, control), &client);
        measure->itemWidth = static_cast<UINT>(Width(client));
        measure->itemHeight = static_cast<UINT>(Height(client));
        return true;
    }
    if (message != WM_DRAWITEM)
        return false;
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const bool focused = (item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // The presence of a JoinedCaption record alone picks the two-part drawing.
    if (const JoinedCaption* caption = GetControlExtra<JoinedCaption>(control))
        DrawJoinedCaptionButton(context, page, control, item, *caption, pressed, focused);
    else
        DrawPlainButton(context, control, item, pressed, focused);
    return true;
}

LRESULT CALLBACK PushButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Until the user data is set, not even default handling takes place; every message is
    // swallowed with 0.
    if (GetWindowLongPtrW(window, GWLP_USERDATA) == 0)
        return 0;
    return ControlSubclassProc(window, message, wParam, lParam);
}

void StepRepeatButtonTargets(PrinterContext& context, PageState& page, ControlState& control) {
    const RepeatSteps* steps = GetControlExtra<RepeatSteps>(control);
    if (steps == nullptr || context.options == nullptr)
        return;
    for (const RepeatStep& step : steps->steps) {
        ControlState* target = FindControlState(page, step.scrollBar);
        // A target that is missing or has no row or option is skipped, and the remaining steps
        // still run.
        if (target == nullptr || target->itemRow == nullptr || target->option == nullptr)
            continue;
        const ValueData* data = RecordAt(context.options->values, target->option->values);
        const auto* numeric = data != nullptr ? std::get_if<NumericValue>(data) : nullptr;
        if (numeric == nullptr)
            continue;
        // The stored id is read as signed, so 0xFFFFFFFE counts as -2, and the sum is taken in 64
        // bits, so a step past the 32-bit limits cannot wrap before it is clamped.
        std::int64_t value =
            static_cast<std::int32_t>(GetRowValueId(context, target->itemRow)) + std::int64_t{step.step};
        // A step that overshoots lands on the limit: 98 plus 5 with a maximum of 100 gives 100.
        // The minimum is applied last and would win if the two limits crossed.
        value = std::min<std::int64_t>(value, numeric->maximum);
        value = std::max<std::int64_t>(value, numeric->minimum);
        SetRowValueId(context, target->itemRow, static_cast<std::uint32_t>(value));
    }
}

void RefreshCheckBox(PrinterContext& context, PageState& page, ControlState& control) {
    // The value id is passed on as the check state itself, which works because BST_UNCHECKED,
    // BST_CHECKED and BST_INDETERMINATE are 0, 1 and 2.
    CheckDlgButton(page.window, control.id(), ShownValueId(context, control));
}

bool CheckBoxCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam, LPARAM) {
    const UINT checked = IsDlgButtonChecked(page.window, LOWORD(wParam));
    const std::uint32_t value = ShownValueId(context, control);
    // An indeterminate box, or one that already shows its value, changes nothing.
    if ((checked == BST_UNCHECKED && value == 1) || (checked == BST_CHECKED && value == 0)) {
        // Value is 0 or 1 here, so 1 - value flips it: a box showing 1 that is now unchecked gives
        // 0.
        SetControlValueAndApply(context, &page, control, 1 - value);
        return true;
    }
    return false;
}

bool ActivateCheckBox(PrinterContext& context, PageState& page, ControlState& control, UINT, WPARAM, LPARAM) {
    // The value alone decides, not the box's check, so unlike CheckBoxCommand this also moves an
    // indeterminate 2, to 0.
    SetControlValueAndApply(context, &page, control, ShownValueId(context, control) == 0 ? 1 : 0);
    return true;
}

namespace {
// A radio button stands for the value id equal to its control id, compared as 16-bit numbers.
bool StandsForValue(const ControlState& control, std::uint32_t valueId) {
    // The upper half of the value id is dropped: 0x10005 matches a button with id 5.
    return static_cast<std::int16_t>(valueId) == static_cast<std::int16_t>(control.id());
}
}  // namespace

void RefreshRadioButton(PrinterContext& context, PageState& page, ControlState& control) {
    const bool chosen = StandsForValue(control, ShownValueId(context, control));
    // CheckDlgButton touches this one button, so a button that is no longer chosen has to be
    // cleared by its own refresh.
    CheckDlgButton(page.window, control.id(), chosen ? BST_CHECKED : BST_UNCHECKED);
}

bool RadioButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM, LPARAM) {
    const bool checked = IsDlgButtonChecked(page.window, control.id()) == BST_CHECKED;
    const bool chosen = StandsForValue(control, ShownValueId(context, control));
    // Check and value already agree, so nothing is applied a second time.
    if (checked == chosen)
        return false;
    SetControlValueAndApply(context, &page, control, control.id());
    return true;
}

bool ActivateRadioButton(PrinterContext& context, PageState& page, ControlState& control, UINT, WPARAM,
                         LPARAM) {
    // No comparison comes first: the id is applied even when it is the value already.
    SetControlValueAndApply(context, &page, control, control.id());
    return true;
}

}  // namespace kelm::ui
