// The coupling between the merged public fields and the private items, in both directions.
#include <windows.h>

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/duplex_binding.h"
#include "model/items/item_access.h"
#include "model/lists/feature_switches.h"
#include "model/lists/settings_fixups.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/paper_coupling.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "settings/takein/environment_setters.h"
#include "settings/validation/item_fallbacks.h"

namespace kelm {
namespace {

constexpr std::uint32_t kSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
constexpr std::uint32_t kSwitchOn = 1;  // kdmFuncSelectDuplex

// The binding of the same kind (plain, booklet, folded booklet) at the top edge.
std::uint32_t ToTopBinding(std::uint32_t binding) {
    switch (binding) {
        case Binding::Top:
        case Binding::BookletTop:
        case Binding::FoldedBookletTop:
            return binding;
        case Binding::BookletRight:
        case Binding::BookletLeft:
            return Binding::BookletTop;
        case Binding::FoldedBookletRight:
        case Binding::FoldedBookletLeft:
            return Binding::FoldedBookletTop;
        // The plain side bindings end here, and so does any value not listed above, so the result
        // is a top binding for every input.
        default:
            return Binding::Top;
    }
}

// The binding of the same kind at a side edge; a side binding stays on its side.
std::uint32_t ToSideBinding(std::uint32_t binding) {
    switch (binding) {
        case Binding::Right:
        case Binding::Left:
        case Binding::BookletRight:
        case Binding::BookletLeft:
        case Binding::FoldedBookletRight:
        case Binding::FoldedBookletLeft:
            return binding;
        // The top kinds do not record a side, so they go to the left. A BookletRight turned to the
        // top and back again therefore comes out as BookletLeft.
        case Binding::BookletTop:
            return Binding::BookletLeft;
        case Binding::FoldedBookletTop:
            return Binding::FoldedBookletLeft;
        default:
            return Binding::Left;
    }
}

// dmDuplex into the duplex switch and binding. Long-edge duplex binds at the side of a portrait
// page and at the top of a landscape one; short-edge duplex the other way round.
void CoupleDuplex(PrinterContext& context, std::span<const std::uint8_t> current) {
    const std::int16_t duplex = PublicField::Duplex.Get(current);
    if (duplex != DMDUP_VERTICAL && duplex != DMDUP_HORIZONTAL) {
        // Simplex and any unknown duplex value switch duplex off, unless wdmCustomFunc0 is on,
        // which leaves the switch as it is. The stored binding is not touched in either case.
        if (GetCustomFuncSwitch(context, Item::wdmCustomFunc0) == 0)
            SetItemValue(context, Item::kdmFuncSelectDuplex, 0);
        return;
    }
    const bool landscape = IsLandscapeDevmode(current);
    // Portrait with DMDUP_VERTICAL compares true with false and binds at the side; portrait with
    // DMDUP_HORIZONTAL compares false with false and binds at the top. Landscape gives the
    // opposite results.
    const bool topBinding = (duplex == DMDUP_VERTICAL) == landscape;
    // While duplex was off, the stored binding is ignored and a plain one is set. Only a binding
    // already in use keeps its kind, so a booklet stays a booklet when its edge changes.
    if (GetItemValue(context, Item::kdmFuncSelectDuplex) == 0) {
        SetItemValue(context, Item::kdmFuncSelectDuplex, kSwitchOn);
        SetItemValue(context, Item::kdmDuplexType, topBinding ? Binding::Top : Binding::Left);
        return;
    }
    const std::uint32_t binding = GetItemValue(context, Item::kdmDuplexType);
    SetItemValue(context, Item::kdmDuplexType, topBinding ? ToTopBinding(binding) : ToSideBinding(binding));
}

bool HoldsUserSize(std::uint32_t fields, std::span<const std::uint8_t> devmode) {
    // Comparing under the wider mask demands both size bits and the absence of DM_PAPERSIZE: a
    // named paper code wins over a size, and a length without a width is not enough.
    return (fields & (kSizeFields | DM_PAPERSIZE)) == kSizeFields &&
           PublicField::PaperWidth.Get(devmode) > 0 && PublicField::PaperLength.Get(devmode) > 0;
}

// The source paper geometry of the paper both DEVMODEs name.
void CoupleSourcePaper(PrinterContext& context, std::span<std::uint8_t> current, std::uint32_t both) {
    const auto code = static_cast<std::uint16_t>(PublicField::PaperSize.Get(current));
    if (HoldsUserSize(both, current))
        SetSrcPaperFromDevmodeSize(context, current);
    else if ((both & DM_PAPERSIZE) != 0)
        SetSrcPaper(context, code, Item::dmPaperSize, current);
    else if ((both & DM_ORIENTATION) != 0) {
        // When the two share only the orientation, the paper is taken from what the current
        // DEVMODE names by itself, so its source geometry is set again. If it names neither a size
        // nor a code, nothing is set.
        const std::uint32_t fields = PublicField::Fields.Get(current);
        if (HoldsUserSize(fields, current))
            SetSrcPaperFromDevmodeSize(context, current);
        else if ((fields & DM_PAPERSIZE) != 0)
            SetSrcPaper(context, code, Item::dmPaperSize, current);
    }
}

bool IsItemTextEmpty(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    // An item without a row has to give an empty span here, because the row is dereferenced below
    // once the field has bytes.
    const std::span<const std::uint8_t> field = GetRowValueAddress(context, row);
    if (field.empty())
        return true;
    // An 8-bit text is empty when its first byte is 0; a wide one also needs a zero second byte,
    // if the field has one.
    return field[0] == 0 && (!IsWideTextType(row->type) || field.size() < 2 || field[1] == 0);
}

}  // namespace

void CouplePublicFieldsToItems(std::span<std::uint8_t> current, std::span<const std::uint8_t> incoming,
                               PrinterContext& context) {
    if (current.empty() || incoming.empty())
        return;
    // A bit survives only when the incoming DEVMODE named the field and the merged one names it
    // too. MergePublicFields does not set DM_MEDIATYPE, for example, so the media item follows
    // only where the current DEVMODE already named the media type.
    const std::uint32_t both = PublicField::Fields.Get(current) & PublicField::Fields.Get(incoming);
    if ((both & DM_DUPLEX) != 0)
        CoupleDuplex(context, current);
    if ((both & DM_MEDIATYPE) != 0)
        SetItemValue(context, Item::kdmMediaType, PublicField::MediaType.Get(current));
    // A DEVMODE carries the selections of a stamp and a quality set, not all their settings.
    ReapplySelectedStamp(context);
    ReapplyUserQualitySet(context);
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    BroadcastMergeEvent(context);
    DispatchPageCommand(context, MergeEvent::ReloadColorProfileCommand);
    if ((context.work.takeInFlags & TakeInFlag::SettingsFileFixUps) == 0)
        SyncResolutionFromSource(context, current);
    CoupleSourcePaper(context, current, both);
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, current);
    SetCoupledEnvironmentBytes(context);
    // Only an empty text gets the default, so a text that is already there survives the merge.
    if (IsItemTextEmpty(context, Item::kdmOther))
        SetDefaultOtherInfo(context);
    SetItemValue(context, Item::wdmUIStart, 0);
    // The fallbacks come last so that they work on the items as the steps above have left them.
    ApplyItemFallbacks(context, FallbackMode::TakeIn);
}

void RecoupleDerivedItems(std::span<std::uint8_t> devmode, PrinterContext& context, int mode) {
    SyncResolutionFromDevice(context, devmode);
    SetSrcPaper(context, static_cast<std::uint16_t>(PublicField::PaperSize.Get(devmode)), Item::dmPaperSize,
                devmode);
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, devmode);
    SetCoupledEnvironmentBytes(context);
    // In these modes the text is replaced even when it is not empty; any other mode leaves it
    // alone.
    if (mode == RecoupleMode::DefaultDevmode || mode == RecoupleMode::UserInterface ||
        mode == RecoupleMode::ResetOtherText)
        SetDefaultOtherInfo(context);
    SetItemValue(context, Item::wdmUIStart, 0);
}

void SyncPublicFieldsFromItems(std::span<std::uint8_t> devmode, PrinterContext& context, int mode) {
    RecoupleDerivedItems(devmode, context, mode);
    // The items are brought up to date first, then dmDuplex and dmMediaType are set from the
    // context, the opposite direction to CouplePublicFieldsToItems.
    SetDevmodeDuplex(context, devmode);
    SetDevmodeMediaType(context, devmode);
}

void FinishDefaultDevmode(PrinterContext& context) {
    // Here the fallbacks run before the coupling, so the resolution, papers and environment bytes
    // are derived from items that have already been corrected.
    ApplyItemFallbacks(context, FallbackMode::DefaultDevmode);
    RecoupleDerivedItems(GetCurrentDevmode(context), context, RecoupleMode::DefaultDevmode);
}

}  // namespace kelm
