// A picture control: the current choice of its option drawn as pictures of the resource
// libraries, composed off-screen and shown at once.
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/control_types.h"
#include "kelm/option_database.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "preview/option_pictures.h"
#include "preview/picture_table.h"
#include "preview/pictures.h"
#include "settings/extensions/extension_events.h"

namespace kelm::ui {
namespace {

// The pictures that show a sheet of paper, and the size of that sheet in them.
constexpr std::array<std::uint16_t, 22> kPortraitPagePictures{6001, 6004, 6005, 6008, 6009, 6011, 6013, 6016,
                                                              6017, 6019, 6021, 6023, 6025, 6027, 6029, 6031,
                                                              6033, 6037, 6040, 6043, 6046, 7414};
constexpr std::array<std::uint16_t, 26> kLandscapePagePictures{
    6002, 6003, 6006, 6007, 6010, 6012, 6014, 6015, 6018, 6020, 6022, 6024, 6026,
    6028, 6030, 6032, 6034, 6035, 6036, 6038, 6039, 6041, 6042, 6044, 6045, 7415};
constexpr SIZE kPortraitPage{50, 69};
constexpr SIZE kLandscapePage{68, 50};

// Takes the item's value as a signed offset from kNoAdjustment: 0 gives the neutral level itself,
// and results outside 0 to twice kNoAdjustment are clamped to the nearer end.
std::uint8_t AdjustmentLevel(PrinterContext& context, ItemId item) {
    const auto level = static_cast<std::int32_t>(GetItemValueId(context, item)) + kNoAdjustment;
    return static_cast<std::uint8_t>(std::clamp(level, 0, 2 * static_cast<std::int32_t>(kNoAdjustment)));
}

}  // namespace

// Picture 6001 gives 50 x 69 and 6002 gives 68 x 50; an id in neither list gives none.
std::optional<SIZE> PageSizeOfPicture(std::uint32_t pictureId) {
    auto holds = [pictureId](const auto& list) {
        return std::find(list.begin(), list.end(), pictureId) != list.end();
    };
    if (holds(kPortraitPagePictures))
        return kPortraitPage;
    if (holds(kLandscapePagePictures))
        return kLandscapePage;
    return std::nullopt;
}

// Layers the option's visible values in one preview buffer. The shared paint DC, the adjustment
// levels and the background colour pass to the drawing code through the sheet, so they are set
// before the first picture and reset at the end; the early returns come before any of them
// changes.
void PaintOptionPicture(PrinterContext& context, PageState& page, ControlState& control, HDC dc,
                        const RECT* rectangle) {
    (void)page;
    const OptionNode* option = control.option;
    // The target decides what is needed: a DC needs a rectangle, and without a DC the control
    // needs a window.
    if (option == nullptr || (dc != nullptr ? rectangle == nullptr : control.window == nullptr))
        return;
    const auto values = GetListValues(context, *option);
    if (values.empty())
        return;
    // A pick-one option without a linked control draws its current value alone; other controls
    // draw each value that is not hidden, one over another.
    const bool singleChoice = BaseType(option->type) == UiType::PickOne && control.record->linkedControl == 0;
    const std::uint32_t current = control.itemRow != nullptr ? GetRowValueId(context, control.itemRow)
                                                             : GetItemValueId(context, option->item);

    SheetWork& sheet = Sheet(context);
    PreviewState& preview = sheet.preview;
    // Kept because the stamp case below replaces this colour, and a picture-table row can set it
    // too.
    const COLORREF keptBackground = preview.backgroundColour;
    std::uint32_t flags = 0;
    if (const auto* sample = GetControlExtra<ColourSampleItems>(control)) {
        // Each adjustment slot takes its level from the sample's item at the same position, so the
        // drawn background shows the colours now set.
        for (std::size_t level = 0; level < preview.adjust.size(); ++level)
            preview.adjust[level] = AdjustmentLevel(context, sample->items[level]);
        flags |= Placement::Background;
    }
    if (dc == nullptr) {
        if (GetControlExtra<StampItems>(control) != nullptr)
            preview.backgroundColour = RGB(255, 255, 255);
    } else {
        // DrawPreviewPicture has no DC parameter; without a window it draws into this one.
        sheet.balloon.sharedPaintDC = dc;
    }

    // The notices get the rectangle moved to the origin, while drawing uses its real place: (10,
    // 20, 60, 90) is announced as (0, 0, 50, 70).
    RECT announced{};
    if (dc != nullptr)
        announced = {0, 0, rectangle->right - rectangle->left, rectangle->bottom - rectangle->top};
    else
        GetClientRect(control.window, &announced);
    HWND window = dc != nullptr ? nullptr : control.window;
    const RECT area = dc != nullptr ? *rectangle : announced;

    BeginPreviewBuffer(context);
    bool pageAnnounced = false;
    for (const ListValue& value : values) {
        if ((singleChoice && value.valueId != current) || IsValueHidden(context, option, value.valueId))
            continue;
        DrawPreviewPicture(context, window, area, value.valueId, flags);
        // Only the first sheet picture is announced. The notice goes out after that picture is
        // drawn and before the next layer.
        const auto pageSize = pageAnnounced ? std::nullopt : PageSizeOfPicture(value.valueId);
        if (pageSize) {
            pageAnnounced = true;
            PagePictureNotice notice{
                control.record, pageSize->cx,
                pageSize->cy,   dc,
                &announced,     static_cast<std::int32_t>(FindPictureRowIndex(value.valueId).value_or(0))};
            BroadcastPageEvent(context, ExtensionEvent::PagePictureDrawn, &notice);
        }
        if (singleChoice)
            break;
        // From the second drawn picture on, this replaces the first one's flags, Background
        // included, so later layers leave what is beneath them visible. Skipped values do not
        // reach this line.
        flags = Placement::Transparent;
    }
    if (control.id() == 0) {
        PictureControlNotice notice{control.record, &announced};
        BroadcastPageEvent(context, ExtensionEvent::PictureWithoutId, &notice);
    }
    // The buffer is closed before the shared DC is cleared, since this call gets no DC either.
    EndPreviewBuffer(context, window, dc != nullptr ? rectangle : nullptr);
    sheet.balloon.sharedPaintDC = nullptr;
    // Back to neutral, so that a colour sample's levels do not carry over to the next picture
    // control.
    preview.adjust.fill(kNoAdjustment);
    preview.backgroundColour = keptBackground;
}

}  // namespace kelm::ui
