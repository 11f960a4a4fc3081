// The items that follow from the settings, re-derived after a trial change.
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/paper/option_actions.h"
#include "settings/paper/page_size_check.h"
#include "settings/paper/paper_geometry.h"
#include "settings/paper/resolution_coupling.h"

namespace kelm {
namespace {

// The print quality a page that exceeds the raster limit falls back to.
constexpr std::uint32_t kFallbackPrintQuality = 600;
constexpr std::uint32_t kPrintQualityField = 0x400;  // DM_PRINTQUALITY

}  // namespace

std::int32_t RecoupleDependentItems(PrinterContext& context) {
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    if (!CheckPageSizeLimit(context, devmode, PageSizeRecompute::FromSource))
        SetItemValue(context, Item::dmPrintQuality, kFallbackPrintQuality);
    SetDevmodeFieldBits(devmode, kPrintQualityField);
    SyncResolutionFromSource(context, devmode);
    SetSrcPaper(context, GetItemValue(context, Item::dmPaperSize), Item::dmPaperSize, devmode);
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, devmode);
    RunAllOptionActions(context);
    return 0;
}

}  // namespace kelm
