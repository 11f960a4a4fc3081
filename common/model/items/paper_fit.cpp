#include "model/items/paper_fit.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/lists/item_lists.h"

namespace kelm {
namespace {

constexpr std::uint32_t kHiddenMarketSwitchOn = 1;    // kdmHiddenFunc16
constexpr std::uint32_t kFrontFuncStandardFit = 0x8;  // kdmFrontFunc: fit to the standard paper allowed
constexpr std::uint32_t kScaleTypeFitToPaper = 2;     // kdmScaleType
// Print methods (kdmPrnMethod) whose jobs are never moved to the standard paper.
constexpr std::array kPrintMethodsWithoutFit = {5u, 7u};

std::uint32_t ValueOf(const PrinterContext& context, ItemId item) { return GetItemValue(context, item); }

bool IsFitOutput(std::uint32_t output) {
    return output == OutputPaper::SameAsInput || IsStandardOutputPaper(output);
}

template <std::size_t Count>
bool IsOneOf(std::uint32_t value, const std::array<unsigned, Count>& values) {
    return std::ranges::find(values, value) != values.end();
}

bool ScalesOtherThanFit(const PrinterContext& context) {
    return ValueOf(context, Item::kdmFuncSelectScale) != 0 &&
           ValueOf(context, Item::kdmScaleType) != kScaleTypeFitToPaper;
}

}  // namespace

bool IsStandardOutputPaper(std::uint32_t output) {
    return output == OutputPaper::StandardPaper1 || output == OutputPaper::StandardPaper2;
}

bool IsLetterStandard(const PrinterContext& context) {
    bool exportWithLocale =
        ValueOf(context, Item::kdmDriverType) != 0 && ValueOf(context, Item::kdmLocaleID) != 0;
    return exportWithLocale != (ValueOf(context, Item::kdmHiddenFunc16) == kHiddenMarketSwitchOn);
}

std::int16_t GetStandardPaperSize(const PrinterContext& context) {
    return IsLetterStandard(context) ? DMPAPER_LETTER : DMPAPER_A4;
}

bool UsesStandardPaperFit(const PrinterContext& context) {
    if (!(ValueOf(context, Item::kdmFrontFunc) & kFrontFuncStandardFit))
        return false;
    if (ValueOf(context, Item::kdmExtOutput2A4Fit) == 0)
        return false;
    if (!IsFitOutput(ValueOf(context, Item::kdmOutPaperSize)))
        return false;
    if (IsOneOf(ValueOf(context, Item::kdmPrnMethod), kPrintMethodsWithoutFit))
        return false;
    if (ScalesOtherThanFit(context))
        return false;
    auto paper = static_cast<std::int16_t>(ValueOf(context, Item::dmPaperSize));
    if (paper == GetStandardPaperSize(context))
        return false;
    return IsFallbackPaperSize(paper);
}

std::uint32_t GetEffectiveOutputPaperSize(const PrinterContext& context) {
    std::uint32_t output = ValueOf(context, Item::kdmOutPaperSize);
    if (output == OutputPaper::SameAsInput && !UsesStandardPaperFit(context))
        return ValueOf(context, Item::dmPaperSize);
    if (IsFitOutput(output))
        return static_cast<std::uint32_t>(GetStandardPaperSize(context));
    return output;
}

}  // namespace kelm
