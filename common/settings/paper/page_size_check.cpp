#include "settings/paper/page_size_check.h"

#include <windows.h>

#include <span>
#include <utility>

#include "kelm/model_ids.h"
#include "model/derived/page_size_limit.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "settings/paper/paper_geometry.h"
#include "settings/paper/resolution_coupling.h"

namespace kelm {
namespace {

constexpr std::uint32_t kOwnPaperSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;

}  // namespace

bool CheckPageSizeLimit(PrinterContext& context, std::span<std::uint8_t> devmode,
                        PageSizeRecompute recompute) {
    const bool full = recompute == PageSizeRecompute::Full;
    // Read before the geometry setters clear the two fields.
    const bool ownSize = (PublicField::Fields.Get(devmode) & kOwnPaperSizeFields) == kOwnPaperSizeFields;
    if (full)
        SyncResolutionFromDevice(context, devmode);
    else
        SyncResolutionFromSource(context, devmode);
    if (full || !ownSize)
        SetSrcPaper(context, GetItemValue(context, Item::dmPaperSize), Item::dmPaperSize, devmode);
    else
        SetSrcPaperFromDevmodeSize(context, devmode);
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, devmode);
    return CheckPageSizeLimit(std::as_const(context));
}

}  // namespace kelm
