#include "model/derived/page_size_limit.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/environment.h"

namespace kelm {
namespace {

// Resolutions up to this always fit.
constexpr std::uint32_t kAlwaysFittingDpi = 600;
// Low byte of kdmLoadShare: the 32-bit rasterisers, automatic, in the printer or in the driver,
// band the page themselves.
constexpr std::uint32_t kLoadShareDriver32 = 2;
constexpr std::uint32_t kLoadShareMask = 0xff;
constexpr std::uint32_t kScaleTypeFit = 2;     // the fit to paper, which enlarges nothing here
constexpr std::uint32_t kScaleTypeEqual = 1;   // one scale for both directions
constexpr std::uint32_t kPosterKind = 9;       // kdmNUPPOSTKind
constexpr std::uint32_t kPosterBase = 0x8000;  // kdmNUPType of a poster: 0x8000 + pages per side
constexpr std::int64_t kPercent = 100;

std::int64_t ReadSigned16(const PrinterContext& context, ItemId item) {
    return static_cast<std::int16_t>(GetItemValue(context, item));
}

bool IsOn(const PrinterContext& context, ItemId item) { return GetItemValue(context, item) != 0; }

bool BelowLimit(std::uint32_t dots) { return dots < kPageDotLimit; }

}  // namespace

bool FitsDestinationPaperLimit(const PrinterContext& context) {
    return BelowLimit(GetItemValue(context, Item::kdmDstPaperWidthDot)) &&
           BelowLimit(GetItemValue(context, Item::kdmDstPaperLengthDot));
}

// Products are taken in 64 bits, so a huge enlargement fails the limit instead of wrapping.
bool FitsScaledSourceLimit(const PrinterContext& context) {
    std::int64_t width = static_cast<std::int32_t>(GetItemValue(context, Item::kdmSrcPaperWidthDot));
    std::int64_t length = static_cast<std::int32_t>(GetItemValue(context, Item::kdmSrcPaperLengthDot));
    const std::uint32_t scaleType = GetItemValue(context, Item::kdmScaleType);
    const std::uint32_t nupType = static_cast<std::uint16_t>(GetItemValue(context, Item::kdmNUPType));
    if (IsOn(context, Item::kdmFuncSelectScale) && scaleType != kScaleTypeFit) {
        const std::int64_t scaleH = ReadSigned16(context, Item::kdmScaleH);
        const std::int64_t scaleV =
            scaleType == kScaleTypeEqual ? scaleH : ReadSigned16(context, Item::kdmScaleV);
        width = width * scaleH / kPercent;
        length = length * scaleV / kPercent;
    } else if (IsOn(context, Item::kdmFuncSelectNup) &&
               GetItemValue(context, Item::kdmNUPPOSTKind) == kPosterKind && nupType > kPosterBase) {
        const std::int64_t pages = nupType - kPosterBase;
        if (pages == 1) {
            (width >= length ? length : width) *= 2;
        } else {
            width *= pages;
            length *= pages;
        }
    }
    return width < kPageDotLimit && length < kPageDotLimit;
}

bool CheckPageSizeLimit(const PrinterContext& context) {
    const auto quality =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(ReadSigned16(context, Item::dmPrintQuality)));
    if (quality <= kAlwaysFittingDpi)
        return true;
    const std::uint32_t loadShare = GetItemValue(context, Item::kdmLoadShare) & kLoadShareMask;
    if (loadShare <= kLoadShareDriver32) {
        if (!IsWindows9x())
            return true;
        return BelowLimit(GetItemValue(context, Item::kdmSrcPaperWidthDot)) &&
               BelowLimit(GetItemValue(context, Item::kdmSrcPaperLengthDot));
    }
    return FitsDestinationPaperLimit(context) && FitsScaledSourceLimit(context);
}

}  // namespace kelm
