#include "settings/paper/resolution_coupling.h"

#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/items/duplex_binding.h"
#include "model/items/item_access.h"
#include "model/lists/feature_switches.h"
#include "model/lists/settings_fixups.h"

namespace kelm {
namespace {

// A top binding turns a portrait sheet on its short edge and a landscape one on its long edge;
// the other bindings the other way round.
std::int16_t DuplexOfBinding(std::uint32_t binding, bool landscape) {
    if (binding == Binding::None)
        return DMDUP_SIMPLEX;
    const bool shortEdge = IsTopBinding(binding) != landscape;
    return shortEdge ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
}

}  // namespace

std::uint32_t GetSourceResolution(const PrinterContext& context) {
    return GetItemValue(context, Item::dmPrintQuality);
}

std::uint32_t GetDstResolutionW(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmDstResolutionW);
}

std::uint32_t GetDstResolutionH(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmDstResolutionH);
}

void SetSourceResolution(PrinterContext& context, std::uint32_t dpi) {
    SetItemValue(context, Item::dmPrintQuality, dpi);
}

void SetYResolution(PrinterContext& context, std::uint32_t dpi) {
    SetItemValue(context, Item::dmYResolution, dpi);
}

void SetDstResolutionW(PrinterContext& context, std::uint32_t dpi) {
    SetItemValue(context, Item::kdmDstResolutionW, dpi);
}

void SetDstResolutionH(PrinterContext& context, std::uint32_t dpi) {
    SetItemValue(context, Item::kdmDstResolutionH, dpi);
}

void SyncResolutionFromSource(PrinterContext& context, std::span<std::uint8_t>) {
    const std::uint32_t dpi = GetSourceResolution(context);
    SetYResolution(context, dpi);
    SetDstResolutionW(context, dpi);
    SetDstResolutionH(context, dpi);
    SelectBalanceMacroForResolution(context, dpi);
}

void SyncResolutionFromDevice(PrinterContext& context, std::span<std::uint8_t>) {
    const std::uint32_t dpi = GetDstResolutionW(context);
    SetDstResolutionH(context, dpi);
    SetSourceResolution(context, dpi);
    SetYResolution(context, dpi);
}

void SetDevmodeDuplex(PrinterContext& context, std::span<std::uint8_t> devmode) {
    if (GetItemValue(context, Item::kdmFuncSelectDuplex) == 0) {
        PublicField::Duplex.Set(devmode, DMDUP_SIMPLEX);
        return;
    }
    const std::int16_t current = PublicField::Duplex.Get(devmode);
    if (GetCustomFuncSwitch(context, Item::wdmCustomFunc0) != 0 && current != DMDUP_VERTICAL &&
        current != DMDUP_HORIZONTAL)
        return;
    PublicField::Duplex.Set(
        devmode, DuplexOfBinding(GetItemValue(context, Item::kdmDuplexType), IsLandscapeDevmode(devmode)));
}

void SetDevmodeMediaType(PrinterContext& context, std::span<std::uint8_t> devmode) {
    PublicField::MediaType.Set(devmode, GetItemValue(context, Item::kdmMediaType));
}

}  // namespace kelm
