// The standard paper follows the market settings, the output paper follows kdmOutPaperSize, and
// the fit scale is recomputed only where it applies.
#include <doctest/doctest.h>
#include <windows.h>

#include "context_fixture.h"
#include "kelm/model_ids.h"
#include "model/items/paper_fit.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kA4Width = 9921;  // 1/1200 inch
constexpr std::uint32_t kA4Length = 14031;
constexpr std::uint32_t kLetterWidth = 10200;
constexpr std::uint32_t kLetterLength = 13200;

TEST_CASE("Letter is standard for an export driver with a locale, unless the market switch turns it") {
    struct Case {
        std::uint32_t driverType, locale, marketSwitch;
        bool letter;
    };
    for (const Case& c :
         {Case{0, 0, 0, false}, Case{1, 0, 0, false}, Case{0, 1, 0, false}, Case{1, 1, 0, true},
          Case{1, 1, 1, false}, Case{0, 0, 1, true}, Case{1, 0, 1, true}}) {
        CAPTURE(c.driverType);
        CAPTURE(c.locale);
        CAPTURE(c.marketSwitch);
        PrinterContext context = MakeContext();
        SetItemValue(context, Item::kdmDriverType, c.driverType);
        SetItemValue(context, Item::kdmLocaleID, c.locale);
        SetItemValue(context, Item::kdmHiddenFunc16, c.marketSwitch);
        CHECK(IsLetterStandard(context) == c.letter);
        CHECK(GetStandardPaperSize(context) == (c.letter ? DMPAPER_LETTER : DMPAPER_A4));
    }
}

TEST_CASE("the output paper is the document's, the standard paper, or the output size itself") {
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::dmPaperSize, DMPAPER_A3);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::SameAsInput);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_A3);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper1);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_A4);
    SetItemValue(context, Item::kdmHiddenFunc16, 1);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper2);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_LETTER);
    SetItemValue(context, Item::kdmOutPaperSize, DMPAPER_B4);
    CHECK(GetEffectiveOutputPaperSize(context) == DMPAPER_B4);
}

// A4 document printed on the standard paper, here Letter.
PrinterContext FitContext() {
    PrinterContext context = MakeContext();
    SetItemValue(context, Item::kdmHiddenFunc16, 1);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper1);
    SetItemValue(context, Item::kdmSrcPaperWidthDot, kA4Width);
    SetItemValue(context, Item::kdmSrcPaperLengthDot, kA4Length);
    SetItemValue(context, Item::kdmDstPaperWidthDot, kLetterWidth);
    SetItemValue(context, Item::kdmDstPaperLengthDot, kLetterLength);
    SetItemValue(context, Item::kdmScaleType, 2);
    SetItemValue(context, Item::kdmScaleH, 50);
    SetItemValue(context, Item::kdmScaleV, 50);
    return context;
}

TEST_CASE("the fit scale is the smaller of the width and length ratios") {
    PrinterContext context = FitContext();
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 94);  // 13200 / 14031 beats 10200 / 9921
    CHECK(GetItemValue(context, Item::kdmScaleV) == 94);

    context = FitContext();
    SetItemValue(context, Item::kdmOutPaperSize, DMPAPER_A5);
    SetItemValue(context, Item::kdmFuncSelectScale, 1);
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 94);
}

TEST_CASE(
    "the fit scale stays while N-up is on, for other reasons and duplex types, and without a source size") {
    auto unchanged = [](auto&& prepare, std::uint32_t reason = FitScaleReason::PaperChanged) {
        PrinterContext context = FitContext();
        prepare(context);
        UpdateFitScale(context, reason);
        return GetItemValue(context, Item::kdmScaleH) == 50 && GetItemValue(context, Item::kdmScaleV) == 50;
    };
    CHECK(unchanged([](PrinterContext&) {}, 2));
    CHECK(unchanged([](PrinterContext& c) { SetItemValue(c, Item::kdmFuncSelectNup, 1); }));
    CHECK(unchanged([](PrinterContext& c) {
        SetItemValue(c, Item::kdmFuncSelectDuplex, 1);
        SetItemValue(c, Item::kdmDuplexType, 4);
    }));
    CHECK(unchanged([](PrinterContext& c) { SetItemValue(c, Item::kdmSrcPaperWidthDot, 0); }));
    CHECK_FALSE(unchanged([](PrinterContext& c) {
        SetItemValue(c, Item::kdmFuncSelectDuplex, 1);
        SetItemValue(c, Item::kdmDuplexType, 3);
    }));
}

TEST_CASE("printing on the document's paper unscaled sets the scale back to 100") {
    PrinterContext context = FitContext();
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::SameAsInput);
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 100);
    CHECK(GetItemValue(context, Item::kdmScaleV) == 100);
}

}  // namespace
}  // namespace kelm::test
