// The fold items on a model with a folding unit, and the raster limit of the page at each
// resolution, load share and enlargement.
#include <doctest/doctest.h>
#include <windows.h>

#include <initializer_list>

#include "derived_fixture.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"

namespace kelm::test {
namespace {

// kdmMachineID of a model with a folding unit and of one without.
constexpr std::uint32_t kFoldingModel = 169;
// Stands for the models without fold tables: all five fold items are 0 on it, even with trays that
// let the folding model fold both ways.
constexpr std::uint32_t kModelWithoutFolding = 140;
constexpr std::uint32_t kTurnedBit = 1;  // a tray's orientation bit

// Holds expected and actual answers alike. The five numbers at the end of each table row fill the
// fields in this order: three for the paper's fold class, then two for the folds the trays allow.
struct FoldItems {
    std::uint32_t aloneNotDoubled, aloneAndDoubled, onlyDoubled, rightLeft, bottom;
};

FoldItems ReadFoldItems(const PrinterContext& context) {
    // The calls fill the fields by position, so their order must match the declaration order of
    // FoldItems; a swap would still compile and compare the wrong items.
    return {EvaluateDerivedItem(Item::KLX_FoldPaperTypeOneselfandNotDouble, context),
            EvaluateDerivedItem(Item::KLX_FoldPaperTypeOneselfandDouble, context),
            EvaluateDerivedItem(Item::KLX_FoldPaperTypeNotOneselfandDouble, context),
            EvaluateDerivedItem(Item::KLX_FoldRightLeft, context),
            EvaluateDerivedItem(Item::KLX_FoldBottom, context)};
}

// A landscape document on the paper, fed from tray 1, on the model.
PrinterContext FoldJob(std::int16_t paper, std::uint32_t model, std::initializer_list<Setting> trays) {
    const auto code = static_cast<std::uint32_t>(paper);
    // The model goes in through the kdmMachineID item here, while modelCode keeps the fixture's
    // default of 0.
    PrinterContext context = ContextWith({{Item::kdmMachineID, model},
                                          {Item::dmPaperSize, code},
                                          {Item::kdmOutPaperSize, code},
                                          {Item::dmOrientation, kLandscape},
                                          {Item::dmDefaultSource, TrayCode::Tray1}});
    // The trays come after the common settings, so a case could also override one of those.
    Apply(context, trays);
    return context;
}

TEST_CASE("fold items: the paper's fold class, and fold trays holding the paper or a larger class") {
    const std::initializer_list<Setting> a4 = {{Item::kdmTray1Paper, PaperCode::A4}};
    // Orientation items count from 0 and paper items from 1: kdmTrayOrient0 belongs to
    // kdmTray1Paper.
    const std::initializer_list<Setting> a4Turned = {{Item::kdmTray1Paper, PaperCode::A4},
                                                     {Item::kdmTrayOrient0, kTurnedBit}};
    const std::initializer_list<Setting> a4AndA3 = {{Item::kdmTray1Paper, PaperCode::A4},
                                                    {Item::kdmTray2Paper, PaperCode::A3}};
    const std::initializer_list<Setting> a5 = {{Item::kdmTray1Paper, PaperCode::A5}};
    struct Case {
        const char* name;
        std::int16_t paper;
        std::uint32_t model;
        // Copying an initializer_list does not copy its elements, so the named lists above have to
        // live as long as the table that refers to them.
        std::initializer_list<Setting> trays;
        FoldItems items;
    };
    // The first three numbers depend on paper and model alone: A4 keeps 0, 1, 0 and A5 keeps 0, 0,
    // 1 under different trays. The last two follow the trays. A4 in an unturned tray allows the
    // right-left fold, adding A3 allows the bottom fold too, and turning the A4 tray takes away
    // both. A5 needs a larger sheet, so an A4 tray gives 1, 1 and an A5 tray 0, 0.
    const Case cases[] = {
        {"A4 on a turned sheet folds right or left from an unturned A4 tray",
         PaperCode::A4,
         kFoldingModel,
         a4,
         {0, 1, 0, 1, 0}},
        {"A4 loaded turned does not fold", PaperCode::A4, kFoldingModel, a4Turned, {0, 1, 0, 0, 0}},
        {"A4 folds at the bottom when an A3 tray can double it",
         PaperCode::A4,
         kFoldingModel,
         a4AndA3,
         {0, 1, 0, 1, 1}},
        {"A5 folds only doubled, on an A4 sheet", PaperCode::A5, kFoldingModel, a4, {0, 0, 1, 1, 1}},
        {"A5 with no larger paper in a fold tray", PaperCode::A5, kFoldingModel, a5, {0, 0, 1, 0, 0}},
        {"A model without fold tables folds nothing",
         PaperCode::A4,
         kModelWithoutFolding,
         a4AndA3,
         {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        PrinterContext context = FoldJob(c.paper, c.model, c.trays);
        const FoldItems items = ReadFoldItems(context);
        // Compared field by field, so a failure names the item that differs.
        CHECK(items.aloneNotDoubled == c.items.aloneNotDoubled);
        CHECK(items.aloneAndDoubled == c.items.aloneAndDoubled);
        CHECK(items.onlyDoubled == c.items.onlyDoubled);
        CHECK(items.rightLeft == c.items.rightLeft);
        CHECK(items.bottom == c.items.bottom);
    }
}

TEST_CASE("no fold is possible while any sheet comes from the manual tray") {
    const std::initializer_list<Setting> trays = {{Item::kdmTray1Paper, PaperCode::A4},
                                                  {Item::kdmTray2Paper, PaperCode::A3}};
    // This job with A4 and A3 in the trays allows both folds in the table above, so the zeros
    // below come from the manual tray alone.
    PrinterContext fromManual = FoldJob(PaperCode::A4, kFoldingModel, trays);
    SetItemValue(fromManual, Item::dmDefaultSource, TrayCode::Manual);
    CHECK(EvaluateDerivedItem(Item::KLX_FoldRightLeft, fromManual) == 0);
    CHECK(EvaluateDerivedItem(Item::KLX_FoldBottom, fromManual) == 0);

    PrinterContext coverFromManual = FoldJob(PaperCode::A4, kFoldingModel, trays);
    // The body still comes from tray 1; one cover sheet from the manual tray is enough to rule out
    // the fold for the whole job.
    Apply(coverFromManual, {{Item::kdmFuncSelectCover, kOn}, {Item::kdmCoverInputTray, TrayCode::Manual}});
    CHECK(EvaluateDerivedItem(Item::KLX_FoldRightLeft, coverFromManual) == 0);
    // The cover's tray code stays on Manual. The fold comes back because that code counts only
    // while the cover function is switched on.
    SetItemValue(coverFromManual, Item::kdmFuncSelectCover, 0);
    CHECK(EvaluateDerivedItem(Item::KLX_FoldRightLeft, coverFromManual) == 1);
}

// kdmLoadShare: the driver's own automatic banding, and the compatible-mode automatic one whose
// pages the raster limit bounds.
constexpr std::uint32_t kLoadShareAuto = 0;
constexpr std::uint32_t kLoadShareCompatibleAuto = 16;
constexpr std::uint32_t kPosterKind = 9;           // kdmNUPPOSTKind
constexpr std::uint32_t kPosterOnePage = 0x8001;   // kdmNUPType: one page a side, doubled once
constexpr std::uint32_t kPosterTwoPages = 0x8002;  // two pages a side
constexpr std::uint32_t kScaleTypeEqual = 1;       // kdmScaleType

TEST_CASE("the page-size limit: resolution, load share, destination size, poster and zoom") {
    // The source is 20000 by 15000 dots, chosen so that doubling the short side stays within the
    // limit and doubling both sides does not.
    const std::initializer_list<Setting> poster = {{Item::kdmFuncSelectNup, kOn},
                                                   {Item::kdmNUPPOSTKind, kPosterKind},
                                                   {Item::kdmSrcPaperWidthDot, 20000},
                                                   {Item::kdmSrcPaperLengthDot, 15000}};
    struct Case {
        const char* name;
        std::uint32_t quality, loadShare;
        std::initializer_list<Setting> settings;
        std::uint32_t fits;
    };
    // The limit is exclusive: 30708 dots fit and 30709 do not, in width and in length. A source of
    // 16000 dots fits at 100 percent, but at 200 percent it becomes 32000 and is refused. At 600
    // dpi, or with the driver's own banding, even 90000 dots pass, so the size is not what decides
    // there.
    const Case cases[] = {
        {"600 dpi fits any page", 600, kLoadShareCompatibleAuto, {{Item::kdmDstPaperWidthDot, 90000}}, 1},
        {"a destination of the limit's width",
         1200,
         kLoadShareCompatibleAuto,
         {{Item::kdmDstPaperWidthDot, 30709}},
         0},
        {"a destination one dot narrower",
         1200,
         kLoadShareCompatibleAuto,
         {{Item::kdmDstPaperWidthDot, 30708}},
         1},
        {"a destination of the limit's length",
         1200,
         kLoadShareCompatibleAuto,
         {{Item::kdmDstPaperLengthDot, 30709}},
         0},
        {"the driver bands any page itself",
         1200,
         kLoadShareAuto,
         {{Item::kdmDstPaperWidthDot, 90000}, {Item::kdmSrcPaperWidthDot, 90000}},
         1},
        {"zoom 200 percent doubles both sides",
         1200,
         kLoadShareCompatibleAuto,
         {{Item::kdmFuncSelectScale, kOn},
          {Item::kdmScaleType, kScaleTypeEqual},
          {Item::kdmScaleH, 200},
          {Item::kdmSrcPaperWidthDot, 16000}},
         0},
        {"zoom 100 percent",
         1200,
         kLoadShareCompatibleAuto,
         {{Item::kdmFuncSelectScale, kOn},
          {Item::kdmScaleType, kScaleTypeEqual},
          {Item::kdmScaleH, 100},
          {Item::kdmSrcPaperWidthDot, 16000}},
         1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Sides that a case does not name stay 0 from the fixture's zero-filled settings, so only
        // the side it does name can go over the limit.
        PrinterContext context =
            ContextWith({{Item::dmPrintQuality, c.quality}, {Item::kdmLoadShare, c.loadShare}});
        Apply(context, c.settings);
        CHECK(EvaluateDerivedItem(Item::KLX_ResolutionOverCheck, context) == c.fits);
    }

    // A one-page poster doubles the short side only; two pages a side double both.
    PrinterContext posters = ContextWith({{Item::dmPrintQuality, 1200},
                                          {Item::kdmLoadShare, kLoadShareCompatibleAuto},
                                          {Item::kdmNUPType, kPosterOnePage}});
    // The poster list leaves kdmNUPType alone, so the one-page type set above remains in force.
    Apply(posters, poster);
    // 20000 by 15000 becomes 20000 by 30000, and both sides are below 30709.
    CHECK(EvaluateDerivedItem(Item::KLX_ResolutionOverCheck, posters) == 1);
    SetItemValue(posters, Item::kdmNUPType, kPosterTwoPages);
    // Now 20000 becomes 40000 as well, which is past the limit.
    CHECK(EvaluateDerivedItem(Item::KLX_ResolutionOverCheck, posters) == 0);
}

}  // namespace
}  // namespace kelm::test
