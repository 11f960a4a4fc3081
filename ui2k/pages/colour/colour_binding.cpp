// The colour controls of the user-quality dialogs edit the settings of all objects or of one kind
// of object: binding points each control to the item of the chosen target.
#include <array>

#include "engine/item_marks.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "pages/colour/colour_controls.h"

namespace kelm::ui {
namespace {

// kdmAdjustMode: all objects, or one kind of object chosen by kdmAdjustObject.
constexpr std::uint32_t kAdjustAll = 0;
// kdmICMType: the driver's own colour matching uses one intent for all objects.
constexpr std::uint32_t kDriverMatching = 0;

// One column for each AdjustTarget value. The enum value is used directly as an index, so a new
// target needs a further item in each row of kBindings and a further entry in kSampleItems.
constexpr std::size_t kTargets = 4;

// A control and its item for all objects, text, line art and photographs.
struct ColourBinding {
    std::uint16_t dialog;
    std::uint16_t control;
    // Ordered as AdjustTarget: index 0 is the item for all objects, 1 text, 2 line art, 3
    // photographs.
    std::array<ItemId, kTargets> items;
};

// A row is found by dialog and control together, because the matching-mode and intent combos
// appear in two dialogs under the same control ids. In the balance dialog two control ids share
// each item: 2264 and 2263 both edit brightness, so both must move to the new target together. The
// declared size must follow the rows: too small fails to compile, while too large compiles and
// leaves zero-filled rows at the end.
constexpr std::array<ColourBinding, 19> kBindings{{
    {Dialog::KLX_IDD_DIALOG_USER_PQC,
     ColourControl::Dithering,
     {Item::kdmDitherType, Item::wdmDitherTypeText, Item::wdmDitherTypeLine, Item::wdmDitherTypeImage}},
    {Dialog::KLX_IDD_DIALOG_USER_PQC,
     ColourControl::MatchingMode,
     {Item::kdmColorMatchingMode, Item::wdmColorMatchingText, Item::wdmColorMatchingLine,
      Item::wdmColorMatchingImage}},
    {Dialog::KLX_IDD_DIALOG_USER_PQC,
     ColourControl::ColourMode,
     {Item::kdmColorMode, Item::wdmColorModeText, Item::wdmColorModeLine, Item::wdmColorModeImage}},
    {Dialog::KLX_IDD_DIALOG_USER_PQC,
     ColourControl::Intent,
     {Item::kdmICMIntent, Item::wdmICMIntentText, Item::wdmICMIntentLine, Item::wdmICMIntentImage}},
    {Dialog::KLX_IDD_DIALOG_USER_PQC,
     ColourControl::ColourRevision,
     {Item::kdmQualityFuncColorRevision, Item::wdmQualityFuncTextColorRevision,
      Item::wdmQualityFuncLineColorRevision, Item::wdmQualityFuncImageColorRevision}},
    // The scroll bars of the colour balance and the edits beside them.
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2264,
     {Item::kdmBrightness, Item::wdmBrightnessText, Item::wdmBrightnessLine, Item::wdmBrightnessImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2263,
     {Item::kdmBrightness, Item::wdmBrightnessText, Item::wdmBrightnessLine, Item::wdmBrightnessImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2267,
     {Item::kdmContrast, Item::wdmContrastText, Item::wdmContrastLine, Item::wdmContrastImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2266,
     {Item::kdmContrast, Item::wdmContrastText, Item::wdmContrastLine, Item::wdmContrastImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2270,
     {Item::kdmSaturation, Item::wdmSaturationText, Item::wdmSaturationLine, Item::wdmSaturationImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2269,
     {Item::kdmSaturation, Item::wdmSaturationText, Item::wdmSaturationLine, Item::wdmSaturationImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2273,
     {Item::kdmColorBalanceR, Item::wdmColorBalanceRText, Item::wdmColorBalanceRLine,
      Item::wdmColorBalanceRImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2272,
     {Item::kdmColorBalanceR, Item::wdmColorBalanceRText, Item::wdmColorBalanceRLine,
      Item::wdmColorBalanceRImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2275,
     {Item::kdmColorBalanceG, Item::wdmColorBalanceGText, Item::wdmColorBalanceGLine,
      Item::wdmColorBalanceGImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2274,
     {Item::kdmColorBalanceG, Item::wdmColorBalanceGText, Item::wdmColorBalanceGLine,
      Item::wdmColorBalanceGImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2277,
     {Item::kdmColorBalanceB, Item::wdmColorBalanceBText, Item::wdmColorBalanceBLine,
      Item::wdmColorBalanceBImage}},
    {Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2276,
     {Item::kdmColorBalanceB, Item::wdmColorBalanceBText, Item::wdmColorBalanceBLine,
      Item::wdmColorBalanceBImage}},
    // The colour-matching dialog.
    {Dialog::KLX_IDD_DIALOG_USER_ICMMODE,
     ColourControl::MatchingMode,
     {Item::kdmColorMatchingMode, Item::wdmColorMatchingText, Item::wdmColorMatchingLine,
      Item::wdmColorMatchingImage}},
    {Dialog::KLX_IDD_DIALOG_USER_ICMMODE,
     ColourControl::Intent,
     {Item::kdmICMIntent, Item::wdmICMIntentText, Item::wdmICMIntentLine, Item::wdmICMIntentImage}},
}};

// What the sample picture previews for each target: brightness, contrast, saturation, red, green
// and blue.
const std::array<ControlExtra, kTargets> kSampleItems{{
    ColourSampleItems{{Item::kdmBrightness, Item::kdmContrast, Item::kdmSaturation, Item::kdmColorBalanceR,
                       Item::kdmColorBalanceG, Item::kdmColorBalanceB}},
    ColourSampleItems{{Item::wdmBrightnessText, Item::wdmContrastText, Item::wdmSaturationText,
                       Item::wdmColorBalanceRText, Item::wdmColorBalanceGText, Item::wdmColorBalanceBText}},
    ColourSampleItems{{Item::wdmBrightnessLine, Item::wdmContrastLine, Item::wdmSaturationLine,
                       Item::wdmColorBalanceRLine, Item::wdmColorBalanceGLine, Item::wdmColorBalanceBLine}},
    ColourSampleItems{{Item::wdmBrightnessImage, Item::wdmContrastImage, Item::wdmSaturationImage,
                       Item::wdmColorBalanceRImage, Item::wdmColorBalanceGImage,
                       Item::wdmColorBalanceBImage}},
}};

// Redirects one control to another item. No item value is copied or written, so the settings of
// the former target stay as they were. A page or control that the context does not hold is passed
// over silently, and the remaining bindings still go ahead.
void BindControl(PrinterContext& context, std::uint16_t dialog, std::uint16_t controlId, ItemId item) {
    PageState* page = FindPageState(context, dialog);
    ControlState* control = page != nullptr ? FindControlState(*page, controlId) : nullptr;
    if (control == nullptr)
        return;
    control->itemRow = FindItemRow(context, item);
    // The value has not changed, but the control now stands for another item. The mark must follow
    // the assignment above, or it would fall on the row of the former target.
    MarkRowChanged(context, control->itemRow);
}

// The sample picture previews six items at once, so it is bound through its extra data and not
// through an item row. Without the balance page or its sample control, none of the six items is
// marked here.
void BindSample(PrinterContext& context, AdjustTarget target) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE);
    ControlState* sample = page != nullptr ? FindControlState(*page, ColourControl::Sample) : nullptr;
    if (sample == nullptr)
        return;
    const ControlExtra& items = kSampleItems[static_cast<std::size_t>(target)];
    // The control keeps a pointer, not a copy. It may do so because kSampleItems has static
    // storage; the address of a local value would dangle once this function returns.
    sample->extra = &items;
    // std::get throws if the entry holds another alternative, so each entry of kSampleItems must
    // remain a ColourSampleItems.
    for (ItemId item : std::get<ColourSampleItems>(items).items)
        MarkRowChanged(context, FindItemRow(context, item));
}

}  // namespace

// kdmAdjustMode decides first: while it is 0, kdmAdjustObject is not read at all. With any other
// mode the object is moved up by one place, since AllObjects takes value 0 of the enum: object 1
// gives Line, which is 2.
AdjustTarget CurrentAdjustTarget(const PrinterContext& context) {
    if (GetItemValue(context, Item::kdmAdjustMode) == kAdjustAll)
        return AdjustTarget::AllObjects;
    switch (GetItemValue(context, Item::kdmAdjustObject)) {
        case 0:
            return AdjustTarget::Text;
        case 1:
            return AdjustTarget::Line;
        // Object 2 and any larger value mean photographs, the same limit that ObjectTarget applies
        // in the command code.
        default:
            return AdjustTarget::Photo;
    }
}

// Applies one column of the table to all its rows. For Photo the column is 3, so the controls 2264
// and 2263 both receive wdmBrightnessImage. The target comes from the caller, and the adjustment
// settings are neither read nor changed here.
void BindColourControls(PrinterContext& context, AdjustTarget target) {
    const auto column = static_cast<std::size_t>(target);
    for (const ColourBinding& binding : kBindings)
        BindControl(context, binding.dialog, binding.control, binding.items[column]);
    // The sample has no row in kBindings and needs this step of its own; without it the preview
    // would keep the six items of the former target.
    BindSample(context, target);
}

// Unlike BindColourControls, this reads the target from the settings, so kdmAdjustMode and
// kdmAdjustObject must hold their new values before the call. When they choose all objects,
// nothing is rebound or marked.
void BindIntentControls(PrinterContext& context) {
    const AdjustTarget target = CurrentAdjustTarget(context);
    if (target == AdjustTarget::AllObjects)
        return;
    const bool driverMatching = GetItemValue(context, Item::kdmICMType) == kDriverMatching;
    // With text as the target, kdmICMType 0 gives column 0 and so kdmICMIntent, while any other
    // type gives column 1 and so wdmICMIntentText.
    const std::size_t column = driverMatching ? 0 : static_cast<std::size_t>(target);
    // The filter on the control id alone is deliberate in effect: it catches the intent combo of
    // the user-quality dialog and that of the colour-matching dialog, so the two stay on the same
    // item.
    for (const ColourBinding& binding : kBindings)
        if (binding.control == ColourControl::Intent)
            BindControl(context, binding.dialog, binding.control, binding.items[column]);
}

}  // namespace kelm::ui
