// The sheet-orientation flag and the tray tests: which trays take part in automatic selection,
// which orientation each holds its paper in, and which tray a tray code means on each model.
#include <doctest/doctest.h>
#include <windows.h>

#include "derived_fixture.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "model/derived/paper_sources.h"

namespace kelm::test {
namespace {

// Checks how the sheet's orientation and the choice of tray follow from the document, the trays
// and the model. GetPrintPaperOrient gives the sheet flag, and GetSourceFeedFlags gathers the
// orientations in which the selected source offers a paper. TrayHasPaperSize asks for the size
// alone, whereas TrayHoldsPaper also wants a given orientation bit. The same-size and same-paper
// items are then tested against such tray contents. The tests load trays, switch options or change
// the model code, and read the answers from the same context.
TEST_CASE(
    "the sheet is turned for landscape documents, and for portrait ones under grid N-up or a turned duplex") {
    struct Case {
        std::initializer_list<Setting> settings;
        std::uint32_t flag;
    };
    // N-up types 1 and 18 turn a portrait document's sheet, while type 33 leaves it unturned.
    // Duplex type 17 brings a landscape document back to 0, and type 16 leaves it at 1.
    const Case cases[] = {
        {{{Item::dmOrientation, kPortrait}}, 0},
        {{{Item::dmOrientation, kLandscape}}, 1},
        {{{Item::dmOrientation, kPortrait}, {Item::kdmFuncSelectNup, kOn}, {Item::kdmNUPType, 1}}, 1},
        {{{Item::dmOrientation, kPortrait}, {Item::kdmFuncSelectNup, kOn}, {Item::kdmNUPType, 18}}, 1},
        {{{Item::dmOrientation, kPortrait}, {Item::kdmFuncSelectNup, kOn}, {Item::kdmNUPType, 33}}, 0},
        {{{Item::dmOrientation, kLandscape}, {Item::kdmFuncSelectDuplex, kOn}, {Item::kdmDuplexType, 17}}, 0},
        {{{Item::dmOrientation, kLandscape}, {Item::kdmFuncSelectDuplex, kOn}, {Item::kdmDuplexType, 16}}, 1},
    };
    for (const Case& c : cases) {
        PrinterContext context = ContextWith(c.settings);
        CHECK(GetPrintPaperOrient(context) == c.flag);
        // The derived item must give the same flag as the direct call, since rules can reach the
        // orientation either way.
        CHECK(EvaluateDerivedItem(Item::KLX_PrintPaperOrient, context) == c.flag);
    }
}

TEST_CASE("feed flags: automatic selection joins the usable trays, a chosen tray ignores its lock") {
    // Tray 1 holds A4 with its orientation bit off and tray 2 holds A4 with it on, so the returned
    // flags reveal which trays were counted. kdmTrayOrient1 belongs to tray 2, as the orientation
    // and lock items count from 0.
    const std::initializer_list<Setting> a4InTray1AndTurnedInTray2 = {{Item::kdmTray1Paper, PaperCode::A4},
                                                                      {Item::kdmTray2Paper, PaperCode::A4},
                                                                      {Item::kdmTrayOrient1, kOn}};
    struct Case {
        std::initializer_list<Setting> settings;
        std::uint32_t flags;
    };
    // Auto joins both trays into both flags; locking tray 2 through kdmTrayLock1 leaves only the
    // unturned one. Tray 1 chosen by name still answers with its own lock set. Tray 3 and the
    // cover feeder hold no A4 here and give 0.
    const Case cases[] = {
        {{{Item::dmDefaultSource, TrayCode::Auto}}, FeedFlag::OrientationOff | FeedFlag::OrientationOn},
        {{{Item::dmDefaultSource, TrayCode::Auto}, {Item::kdmTrayLock1, kOn}}, FeedFlag::OrientationOff},
        {{{Item::dmDefaultSource, TrayCode::Tray1}, {Item::kdmTrayLock0, kOn}}, FeedFlag::OrientationOff},
        {{{Item::dmDefaultSource, TrayCode::Tray2}}, FeedFlag::OrientationOn},
        {{{Item::dmDefaultSource, TrayCode::Tray3}}, 0},
        {{{Item::dmDefaultSource, TrayCode::CoverFeeder}}, 0},
    };
    for (const Case& c : cases) {
        PrinterContext context = ContextWith(a4InTray1AndTurnedInTray2);
        Apply(context, c.settings);
        CHECK(GetSourceFeedFlags(context, PaperCode::A4) == c.flags);
        // No tray holds A3, so the result is 0 for each source, whether automatic or chosen.
        CHECK(GetSourceFeedFlags(context, PaperCode::A3) == 0);
    }
}

TEST_CASE("automatic selection uses the large-capacity, multi and manual trays only when present") {
    struct Case {
        std::uint8_t model;
        std::initializer_list<Setting> settings;
        bool holds;
    };
    // A3 is loaded in a single tray per case, so the answer tells whether that tray takes part. On
    // model 169 the large-capacity tray needs its option switch and drops out again when
    // kdmTrayLock25 is set. The manual tray needs its switch on model 0 but not on model 143.
    const Case cases[] = {
        // Model 169 has a tray 5 of its own; on others tray 5 reads the large-capacity tray.
        {169, {{Item::kdmTray26PaperLCT1, PaperCode::A3}}, false},
        {0, {{Item::kdmTray26PaperLCT1, PaperCode::A3}}, true},
        {169, {{Item::kdmTray26PaperLCT1, PaperCode::A3}, {Item::kdmSourceOptionTypeLCT1, kOn}}, true},
        {169,
         {{Item::kdmTray26PaperLCT1, PaperCode::A3},
          {Item::kdmSourceOptionTypeLCT1, kOn},
          {Item::kdmTrayLock25, kOn}},
         false},
        {0, {{Item::kdmTray28PaperManual, PaperCode::A3}}, false},
        {143, {{Item::kdmTray28PaperManual, PaperCode::A3}}, true},
        {0, {{Item::kdmTray28PaperManual, PaperCode::A3}, {Item::kdmSourceOptionTypeManual, kOn}}, true},
        // The multi tray takes part even where a manual tray exists.
        {143, {{Item::kdmTray29PaperMulti, PaperCode::A3}, {Item::kdmSourceOptionTypeMulti, kOn}}, true},
    };
    for (const Case& c : cases) {
        PrinterContext context = ContextWith(c.settings, c.model);
        CHECK(TrayHasPaperSize(context, TrayCode::Auto, PaperCode::A3) == c.holds);
        // No orientation bit is set in these cases, so asking for bit 0 must agree with the size
        // test, and asking for bit 1 must fail even where the size is found.
        CHECK(TrayHoldsPaper(context, TrayCode::Auto, PaperCode::A3, 0) == c.holds);
        CHECK_FALSE(TrayHoldsPaper(context, TrayCode::Auto, PaperCode::A3, 1));
    }
}

TEST_CASE("the manual code means the manual tray, else the multi tray; tray 5 depends on the model") {
    // Each tray holds a different paper, so the size that is found identifies the tray a code was
    // resolved to: B4 is the multi tray, A4 the manual one, A5 tray 5 and Letter the
    // large-capacity tray.
    PrinterContext context = ContextWith({{Item::kdmSourceOptionTypeMulti, kOn},
                                          {Item::kdmTray29PaperMulti, PaperCode::B4},
                                          {Item::kdmTray28PaperManual, PaperCode::A4},
                                          {Item::kdmTray5Paper, PaperCode::A5},
                                          {Item::kdmTray26PaperLCT1, PaperCode::Letter},
                                          {Item::kdmTrayOrient25, kOn}},
                                         169);
    // The manual option is still off and the multi option is on, so the manual code reads the
    // multi tray. Switching the manual option on below moves the same code to A4.
    CHECK(TrayHasPaperSize(context, TrayCode::Manual, PaperCode::B4));
    SetItemValue(context, Item::kdmSourceOptionTypeManual, kOn);
    CHECK(TrayHasPaperSize(context, TrayCode::Manual, PaperCode::A4));
    CHECK(TrayHasPaperSize(context, TrayCode::MassTray5, PaperCode::A5));

    // Only the model changes; the settings stay. The tray 5 code now reads the large-capacity
    // tray, so it finds the turned Letter and no longer the A5 still stored in kdmTray5Paper.
    context.model.modelCode = 141;
    CHECK(TrayHoldsPaper(context, TrayCode::MassTray5, PaperCode::Letter, 1));
    CHECK_FALSE(TrayHasPaperSize(context, TrayCode::MassTray5, PaperCode::A5));
    // The large-capacity tray asked by its own code needs no option switch.
    CHECK(TrayHoldsPaper(context, TrayCode::LargeCapacity, PaperCode::Letter, 1));
    // Letter is loaded and reachable by two named codes, yet the bare number 5 finds nothing: it
    // is not the code of tray 5.
    CHECK_FALSE(TrayHasPaperSize(context, 5, PaperCode::Letter));
    // A negative paper code matches no tray, whatever the tray's 16 bits hold.
    SetItemValue(context, Item::kdmTray1Paper, 0xffff);
    // 0xffff is -1 as a signed 16-bit number, so a plain comparison would call this a match; the
    // negative code has to be refused first.
    CHECK_FALSE(TrayHasPaperSize(context, TrayCode::Tray1, -1));
}

TEST_CASE("same-size and same-paper items compare the trays with the printed paper") {
    // Tray 1, tray 4 and the extra tray all hold the printed A4 unturned, and the cover is fed
    // from the cover feeder.
    PrinterContext context = ContextWith({{Item::dmPaperSize, PaperCode::A4},
                                          {Item::kdmOutPaperSize, PaperCode::A4},
                                          {Item::dmDefaultSource, TrayCode::Tray1},
                                          {Item::kdmTray1Paper, PaperCode::A4},
                                          {Item::kdmTray4Paper, PaperCode::A4},
                                          {Item::kdmTray30PaperExt1, PaperCode::A4},
                                          {Item::kdmCoverInputTray, TrayCode::CoverFeeder}},
                                         150);
    CHECK(EvaluateDerivedItem(Item::KLX_SameSizeTray1, context) == 1);
    CHECK(EvaluateDerivedItem(Item::KLX_SameSizeTray2, context) == 0);
    CHECK(EvaluateDerivedItem(Item::KLX_SameSizeAuto, context) == 1);
    CHECK(EvaluateDerivedItem(Item::KLX_SamePaperCoverSrcTray, context) == 1);
    // The size still matches and only the orientation bit of the cover feeder's tray changes, so
    // the same-paper item compares orientation as well as size.
    SetItemValue(context, Item::kdmTrayOrient29, kOn);
    CHECK(EvaluateDerivedItem(Item::KLX_SamePaperCoverSrcTray, context) == 0);
    // Automatic selection as the cover's own source gives 0 here, although tray 1 and tray 4 both
    // hold A4.
    SetItemValue(context, Item::kdmCoverInputTray, TrayCode::Auto);
    CHECK(EvaluateDerivedItem(Item::KLX_SamePaperCoverSrcTray, context) == 0);

    // Tries one size equal to the printed paper and one that differs, so the two items must agree
    // in both situations.
    for (std::uint32_t paper : {PaperCode::A4, PaperCode::A3}) {
        SetItemValue(context, Item::kdmTray4Paper, paper);
        CHECK(EvaluateDerivedItem(Item::Derived725, context) ==
              EvaluateDerivedItem(Item::KLX_SameSizeMassTray4, context));
    }
}

TEST_CASE("automatic selection counts as Tray1 for a cover's paper unless the model keeps it") {
    const std::initializer_list<Setting> settings = {{Item::dmDefaultSource, TrayCode::Auto},
                                                     {Item::kdmTray2Paper, PaperCode::B5},
                                                     {Item::kdmTray3Paper, PaperCode::B5},
                                                     {Item::kdmMPInputTray, TrayCode::Tray3}};
    struct Case {
        std::uint8_t model, driverType;
        std::uint32_t same;
    };
    // Model 145 depends on the driver type: type 0 gives 0 and type 1 gives 1. Model 138 gives 1
    // with type 0, and model 140 gives 0 with type 1.
    for (const Case& c : {Case{138, 0, 1}, Case{145, 0, 0}, Case{145, 1, 1}, Case{140, 1, 0}}) {
        PrinterContext context = ContextWith(settings, c.model);
        // ContextWith takes only the model code, so the driver type is set afterwards and must be
        // in place before the item is evaluated.
        context.model.driverType = c.driverType;
        CHECK(EvaluateDerivedItem(Item::KLX_SamePaperMarkSrcTray, context) == c.same);
    }
}

}  // namespace
}  // namespace kelm::test
