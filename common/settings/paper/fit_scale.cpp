#include "settings/paper/fit_scale.h"

#include <algorithm>
#include <array>
#include <span>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/context_words.h"
#include "model/items/duplex_binding.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"
#include "settings/paper/paper_geometry.h"

namespace kelm {
namespace {

constexpr std::uint32_t kScaleTypeFitToPaper = 2;  // kdmScaleType
constexpr std::uint32_t kFullScale = 100;          // percent
// Duplex types (kdmDuplexType) under which the fit scale is kept up to date.
constexpr std::array<std::uint32_t, 3> kDuplexTypesWithFit = {Binding::Top, Binding::Right, Binding::Left};

std::uint32_t ValueOf(const PrinterContext& context, ItemId item) { return GetItemValue(context, item); }

// Brings the source geometry in line with dmPaperSize and the destination geometry with the
// paper that is printed on.
void SetFitGeometry(PrinterContext& context, std::uint32_t output) {
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    SetSrcPaperOriented(context, ValueOf(context, Item::dmPaperSize), Item::dmPaperSize, devmode);
    const std::uint32_t printed =
        IsStandardOutputPaper(output) ? static_cast<std::uint32_t>(GetStandardPaperSize(context)) : output;
    SetDstPaperOriented(context, printed, Item::kdmOutPaperSize, devmode);
}

}  // namespace

void UpdateFitScale(PrinterContext& context, std::uint32_t reason) {
    if (reason != FitScaleReason::PaperChanged || ValueOf(context, Item::kdmFuncSelectNup) != 0)
        return;
    if (ValueOf(context, Item::kdmFuncSelectDuplex) != 0 &&
        std::ranges::find(kDuplexTypesWithFit, ValueOf(context, Item::kdmDuplexType)) ==
            kDuplexTypesWithFit.end())
        return;
    const std::uint32_t output = ValueOf(context, Item::kdmOutPaperSize);
    SetFitGeometry(context, output);
    const bool scaling = ValueOf(context, Item::kdmFuncSelectScale) != 0;
    if (IsStandardOutputPaper(output) ||
        (scaling && ValueOf(context, Item::kdmScaleType) == kScaleTypeFitToPaper)) {
        auto ratio = [&](ItemId destination, ItemId source) {
            return ScaleRatio(static_cast<std::int32_t>(GetItemValueId(context, destination)), kFullScale,
                              static_cast<std::int32_t>(GetItemValueId(context, source)));
        };
        const std::int32_t scale = std::min(ratio(Item::kdmDstPaperWidthDot, Item::kdmSrcPaperWidthDot),
                                            ratio(Item::kdmDstPaperLengthDot, Item::kdmSrcPaperLengthDot));
        // A source without size gives no ratio; the scale is then left as it was.
        if (scale < 0)
            return;
        SetItemValueId(context, Item::kdmScaleH, static_cast<std::uint32_t>(scale));
        SetItemValueId(context, Item::kdmScaleV, static_cast<std::uint32_t>(scale));
    } else if (output == OutputPaper::SameAsInput && !scaling) {
        SetItemValueId(context, Item::kdmScaleH, kFullScale);
        SetItemValueId(context, Item::kdmScaleV, kFullScale);
    }
}

}  // namespace kelm
