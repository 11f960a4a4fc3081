// The fit scale of the document paper on the output paper: recomputed only where it applies, from
// the geometry of the papers as they stand.
#include <doctest/doctest.h>
#include <windows.h>

#include "model/items/paper_fit.h"
#include "paper_fixture.h"
#include "settings/paper/fit_scale.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kA4Width = 9921;  // 1/1200 inch
constexpr std::uint32_t kA4Length = 14031;
constexpr std::uint32_t kLetterWidth = 10200;
constexpr std::uint32_t kLetterLength = 13200;

// A4 document printed on the standard paper, here Letter.
PrinterContext FitContext() {
    // Without a description there are no page records to measure, so the geometry set below stands
    // as it is.
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::kdmHiddenFunc16, 1);
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::StandardPaper1);
    SetItemValue(context, Item::kdmSrcPaperWidthDot, kA4Width);
    SetItemValue(context, Item::kdmSrcPaperLengthDot, kA4Length);
    SetItemValue(context, Item::kdmDstPaperWidthDot, kLetterWidth);
    SetItemValue(context, Item::kdmDstPaperLengthDot, kLetterLength);
    SetItemValue(context, Item::kdmScaleType, 2);
    // 50 is neither the fitted 94 nor the reset value 100, so an untouched scale can be told from
    // both.
    SetItemValue(context, Item::kdmScaleH, 50);
    SetItemValue(context, Item::kdmScaleV, 50);
    return context;
}

TEST_CASE("the fit scale is the smaller of the width and length ratios") {
    PrinterContext context = FitContext();
    // The width ratio is 102.8 percent and the length ratio 94.1. The smaller one is taken for
    // both axes, so the page fits without distortion.
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 94);  // 13200 / 14031 beats 10200 / 9921
    CHECK(GetItemValue(context, Item::kdmScaleV) == 94);

    // A fresh context, since the first call has already replaced the start value.
    context = FitContext();
    // Another output paper code together with kdmFuncSelectScale is fitted too. The geometry items
    // still hold the Letter size, hence 94 again.
    SetItemValue(context, Item::kdmOutPaperSize, DMPAPER_A5);
    SetItemValue(context, Item::kdmFuncSelectScale, 1);
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 94);
}

TEST_CASE(
    "the fit scale stays while N-up is on, for other reasons and duplex types, and without a source size") {
    // Builds a new context for each call, applies one change and tells whether both scales kept
    // their 50. The checks therefore cannot influence one another.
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
    // A source width of 0 would otherwise be the divisor of the width ratio.
    CHECK(unchanged([](PrinterContext& c) { SetItemValue(c, Item::kdmSrcPaperWidthDot, 0); }));
    // The counterpart to the duplex check above: type 3 is fitted where type 4 is not. It also
    // shows that the start values do change when nothing prevents it.
    CHECK_FALSE(unchanged([](PrinterContext& c) {
        SetItemValue(c, Item::kdmFuncSelectDuplex, 1);
        SetItemValue(c, Item::kdmDuplexType, 3);
    }));
}

TEST_CASE("printing on the document's paper unscaled sets the scale back to 100") {
    PrinterContext context = FitContext();
    // The old 50 must not survive: with the output the same as the input there is no ratio to fit.
    SetItemValue(context, Item::kdmOutPaperSize, OutputPaper::SameAsInput);
    UpdateFitScale(context, FitScaleReason::PaperChanged);
    CHECK(GetItemValue(context, Item::kdmScaleH) == 100);
    CHECK(GetItemValue(context, Item::kdmScaleV) == 100);
}

TEST_CASE("the fit scale measures the document paper and the standard paper first") {
    PaperContext paper;
    // No geometry is set here, unlike in FitContext. A scale of 94 can only result if
    // UpdateFitScale measures both papers itself before it divides.
    paper.Apply({{Item::dmPaperSize, DMPAPER_A4},
                 {Item::kdmHiddenFunc16, 1},
                 {Item::kdmOutPaperSize, OutputPaper::StandardPaper1},
                 {Item::kdmScaleH, 50},
                 {Item::kdmScaleV, 50}});
    UpdateFitScale(paper.context, FitScaleReason::PaperChanged);
    // A4 and Letter at 600 dpi.
    CHECK(SrcGeometry(paper.context) == Geometry{7016, 4961, 6816, 4761, 100, 100});
    // Letter is 11 by 8.5 inches, which is 6600 by 5100 dots at 600 dpi.
    CHECK(paper.Value(Item::kdmDstPaperLengthDot) == 6600);
    CHECK(paper.Value(Item::kdmDstPaperWidthDot) == 5100);
    CHECK(paper.Value(Item::kdmScaleH) == 94);  // 6600 / 7016 beats 5100 / 4961
    CHECK(paper.Value(Item::kdmScaleV) == 94);
}

}  // namespace
}  // namespace kelm::test
