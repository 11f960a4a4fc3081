// The finisher families at their edges: the extra punch sizes, the sizes one model refuses, the
// punch codes each variant admits in each feed, and the feed that punching or stapling forces.
#include <doctest/doctest.h>
#include <windows.h>

#include <vector>

#include "derived_fixture.h"
#include "kelm/model_ids.h"
#include "model/derived/derived_items.h"
#include "model/derived/finishing.h"

namespace kelm::test {
namespace {

// Model codes the finishing rules single out.
constexpr std::uint8_t kAnyModel = 0;
// On this model the type 14 staple item refuses 8K, which it accepts under kAnyModel.
constexpr std::uint8_t kNoChineseSizesModel = 146;
// Models 169 and 140 form a pair: with the same Fin100 settings and side 3-hole punch, the first
// admits the code and the second refuses it.
constexpr std::uint8_t kWideModel = 169;
constexpr std::uint8_t kNarrowModel = 140;

// Punch codes (kdmPunchType) and staple codes (kdmStapleType).
constexpr std::uint32_t kPunchTop2 = 1;
constexpr std::uint32_t kPunchTop3 = 17;
constexpr std::uint32_t kPunchSide3 = 18;
// Stapling with this code leaves the feed open, so the result is ForcedFeed::Either whenever the
// staple is what decides.
constexpr std::uint32_t kStapleEither = 50;

// The Fin2000 family's items by slot.
constexpr ItemId kFin2000StapleSize = Item::Derived626;
// This item answers for the code in kdmPunchType, while the two size items below answer for the
// paper and are tested with no punch code set.
constexpr ItemId kFin2000PunchType = Item::Derived627;
constexpr ItemId kFin2000PunchSize = Item::Derived629;
constexpr ItemId kFin2000NaEuPunchSize = Item::Derived630;
constexpr ItemId kType14StapleSize = Item::Derived642;

// The paper as the document's and the output size, loaded in tray 1 with that orientation bit,
// the source tray 1 and a portrait document.
std::vector<Setting> PaperInTray1(std::int16_t paper, std::uint32_t orientationBit = 0) {
    // Setting holds an unsigned 32-bit value, and a braced list does not accept a narrowing
    // conversion from a 16-bit variable, so the code is cast first.
    const auto code = static_cast<std::uint32_t>(paper);
    // Document size, output size and tray content carry the same code, so a case does not depend
    // on which of them a rule reads.
    return {{Item::dmPaperSize, code},
            {Item::kdmOutPaperSize, code},
            {Item::kdmTray1Paper, code},
            {Item::kdmTrayOrient0, orientationBit},
            {Item::dmDefaultSource, TrayCode::Tray1},
            {Item::dmOrientation, kPortrait}};
}

// Takes a vector because the cases put their settings together at run time, and Apply accepts only
// an initializer_list. The entries are written in order, so the last one for an item counts.
PrinterContext Finishing(std::vector<Setting> settings, std::uint8_t model = kAnyModel) {
    PrinterContext context = ContextWith({}, model);
    for (const Setting& setting : settings)
        SetItemValue(context, setting.item, setting.value);
    return context;
}

// Appends the additions, which lets them override the base when Finishing writes the list. For
// example, a dmDefaultSource of Auto added to PaperInTray1 comes after its Tray1 and replaces it.
// The base is taken by value, so a shared list can be extended for one case without changing the
// next.
std::vector<Setting> With(std::vector<Setting> settings, const std::vector<Setting>& more) {
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

TEST_CASE("finishing items at the edges of the families' size lists, punch variants and models") {
    struct Case {
        const char* name;
        std::vector<Setting> settings;
        std::uint8_t model;
        ItemId item;
        std::uint32_t value;
    };
    // The three A5 cases use this one list and differ only in the item asked: stapling refuses the
    // size, punching accepts it and the NA/EU punch refuses it again.
    const std::vector<Setting> fin2000A5 =
        With(PaperInTray1(PaperCode::A5), {{Item::kdmOutputOptionTypeFin2000, kOn}});
    const std::vector<Setting> fin3000Hlt =
        With(PaperInTray1(PaperCode::Hlt), {{Item::kdmOutputOptionTypeFin3000, kOn}});
    const std::vector<Setting> type14K8 =
        With(PaperInTray1(PaperCode::K8), {{Item::kdmOutputOptionType14, kOn}});
    // Automatic selection finds the paper only in tray 1, loaded with its orientation bit off.
    const auto fin2000NaAuto = [](std::int16_t paper) {
        // With the source on Auto, the feed follows from the trays that hold the paper. Tray 1
        // offers it unturned only, which the top 3-hole code accepts for B4 and refuses for A4.
        return With(PaperInTray1(paper), {{Item::kdmOutputOptionTypeFin2000NA, kOn},
                                          {Item::dmDefaultSource, TrayCode::Auto},
                                          {Item::kdmPunchType, kPunchTop3}});
    };
    // A side punch on a portrait sheet needs the paper loaded with the orientation bit on.
    const std::vector<Setting> fin100Side3 =
        With(PaperInTray1(PaperCode::A4, kOn),
             {{Item::kdmOutputOption2TypeFin100, kOn}, {Item::kdmPunchType, kPunchSide3}});
    // The rows of a group differ in a single input, be it the item, one added setting, the paper
    // or the model, so a wrong answer points to the rule for that input. HLT, for instance, goes
    // from 0 to 1 just by switching the Fin2000 on beside the Fin3000.
    const Case cases[] = {
        {"A5 is not stapled", fin2000A5, kAnyModel, kFin2000StapleSize, 0},
        {"A5 is punched", fin2000A5, kAnyModel, kFin2000PunchSize, 1},
        {"A5 has no NA/EU punch", fin2000A5, kAnyModel, kFin2000NaEuPunchSize, 0},
        {"HLT is not punched by the Fin3000 alone", fin3000Hlt, kAnyModel, kFin2000PunchSize, 0},
        {"HLT is punched with the Fin2000 on", With(fin3000Hlt, {{Item::kdmOutputOptionTypeFin2000, kOn}}),
         kAnyModel, kFin2000PunchSize, 1},
        {"type 14 staples 8K", type14K8, kAnyModel, kType14StapleSize, 1},
        {"type 14 does not staple 8K on model 146", type14K8, kNoChineseSizesModel, kType14StapleSize, 0},
        {"Fin2000NA top 3-hole on A4 from an unturned tray", fin2000NaAuto(PaperCode::A4), kAnyModel,
         kFin2000PunchType, 0},
        {"Fin2000NA top 3-hole on B4 from an unturned tray", fin2000NaAuto(PaperCode::B4), kAnyModel,
         kFin2000PunchType, 1},
        {"Fin100 side 3-hole on model 169", fin100Side3, kWideModel, Item::KLX_Fin100PunchTypeSupport, 1},
        {"Fin100 side 3-hole on model 140", fin100Side3, kNarrowModel, Item::KLX_Fin100PunchTypeSupport, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new context for each case keeps the finisher switches of one row from leaking into the
        // next.
        PrinterContext context = Finishing(c.settings, c.model);
        CHECK(EvaluateDerivedItem(c.item, context) == c.value);
    }
}

TEST_CASE("the forced feed: punching decides before stapling, unless the step's no-punch option is on") {
    const std::vector<Setting> a4 = PaperInTray1(PaperCode::A4);
    const std::vector<Setting> stapleEither = {{Item::kdmFuncSelectStaple, kOn},
                                               {Item::kdmStapleType, kStapleEither}};
    // The orientation here has to come after the kPortrait that PaperInTray1 writes, so this list
    // is added last wherever it is used. The staple settings of the base stay on, which sets punch
    // and staple against each other.
    const std::vector<Setting> landscapeTopPunch = {
        {Item::dmOrientation, kLandscape}, {Item::kdmFuncSelectPunch, kOn}, {Item::kdmPunchType, kPunchTop2}};
    const std::vector<Setting> fin2000 =
        With(With(a4, {{Item::kdmOutputOptionTypeFin2000, kOn}}), stapleEither);
    const std::vector<Setting> fin2 = With(With(a4, {{Item::kdmOutputOption2TypeFIN2NA, kOn}}), stapleEither);
    struct Case {
        const char* name;
        std::vector<Setting> settings;
        std::uint32_t feed;
    };
    // The staple alone gives Either, and adding the punch gives Landscape, so the punch is asked
    // first. Clearing the staple code changes nothing, since the punch has already decided. With
    // the FIN3 no-punch option the punch is passed over and the answer falls back to the staple's
    // Either. Without a finisher the staple settings have no effect.
    const Case cases[] = {
        {"no finisher", With(a4, stapleEither), ForcedFeed::NotFinishable},
        {"Fin2000 stapling either way", fin2000, ForcedFeed::Either},
        {"Fin2000 top punch on a turned sheet", With(fin2000, landscapeTopPunch), ForcedFeed::Landscape},
        {"Fin2000 top punch, no staple code",
         With(With(fin2000, landscapeTopPunch), {{Item::kdmStapleType, 0}}), ForcedFeed::Landscape},
        {"FIN2 top punch on a turned sheet", With(fin2, landscapeTopPunch), ForcedFeed::Landscape},
        {"FIN2 with the FIN3 no-punch option: the staple decides",
         With(With(fin2, landscapeTopPunch), {{Item::kdmOutputOption2TypeFIN3NoPunch, kOn}}),
         ForcedFeed::Either},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        PrinterContext context = Finishing(c.settings);
        CHECK(GetForcedFeedDirection(context) == c.feed);
        // The two items are yes-or-no views of the same direction. For Either and NotFinishable
        // both must be 0, so neither item can tell those two results apart.
        CHECK(EvaluateDerivedItem(Item::KLX_ForceFeedPort, context) == (c.feed == ForcedFeed::Portrait));
        CHECK(EvaluateDerivedItem(Item::KLX_ForceFeedLand, context) == (c.feed == ForcedFeed::Landscape));
    }
}

}  // namespace
}  // namespace kelm::test
