/*
 * Answers the finishers' derived items and works out the feed direction that punching or stapling
 * forces. Both entry points read the settings into one Terms value and pass it down, so the rules
 * of one call see the same paper, orientation and codes. An item goes first to FinBF's own rules
 * and then to the slots of each family row, where the row's rule kinds choose the routine. The
 * feed rule instead takes the first installed family and looks at punch before staple. Nothing is
 * kept between calls.
 */
#include "model/derived/finishing.h"

#include <algorithm>
#include <array>
#include <span>

#include "kelm/model_ids.h"
#include "model/derived/finisher_families.h"
#include "model/derived/paper_sources.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"

namespace kelm {
namespace {

using namespace finishing;

// Models on which several finishers refine their rules.
constexpr std::array<std::uint8_t, 2> kWideModels{144, 169};
// Applied in the Fin2000 staple and punch rules only; Fin50 shares the punch routine but not this
// limit.
constexpr std::uint8_t kLongFeedModel = 150;   // no turned feed of long papers on the big finishers
constexpr std::uint8_t kLegalFoldModel = 151;  // the FinBF unit folds Legal
constexpr std::uint8_t kNoChineseSizesModel = 146;

// Staple position codes.
namespace Staple {
// Codes 1, 2, 17 and 18 stand in no family's feed lists, so with stapling on and no punch code
// deciding, the feed rule answers NotFinishable for them.
enum : std::uint16_t {
    // Stored codes without a picture, still answered by the Fin2000 family.
    Legacy1 = 1,
    Legacy2 = 2,
    Legacy17 = 17,
    Legacy18 = 18,
    CornerRight = 33,
    CornerLeft = 34,
    OneRight = 49,
    OneLeft = 50,
    TwoTop = 65,
    TwoRight = 66,
    TwoLeft = 67,
    TwoMiddle = 68,
};
}

// FinBF's own derived items.
namespace FinBFItem {
enum : ItemId {
    LongSet = 688,
    ShortTurnedSet = 689,
    ShortSet = 690,
    MiddleSet = 691,
    SizeSupport = 692,
    StapleType = 693,
};
}

// Everything a finishing rule reads of the settings, read once for one evaluation.
struct Terms {
    std::int16_t paper;  // P
    bool turned;         // S
    // Set when the source feeds this paper unturned, as f2 is when it feeds it turned. Both can be
    // set, and then A and B below both hold; with neither set, the family staple and punch types
    // are refused.
    bool f1;
    bool f2;
    std::uint16_t staple;
    std::uint16_t punch;
    std::uint8_t model;
    bool wideModel;
};

bool IsOn(const PrinterContext& context, ItemId item) { return GetItemValue(context, item) != 0; }
// An empty list gives false, and the table relies on it: a family without no-punch options is
// never blocked, and one without Hlt options never punches Hlt.
bool AnyOn(const PrinterContext& context, std::span<const ItemId> items) {
    return std::ranges::any_of(items, [&](ItemId item) { return IsOn(context, item); });
}
bool Contains(std::span<const std::int16_t> papers, std::int16_t paper) {
    return std::ranges::find(papers, paper) != papers.end();
}
bool Contains(std::span<const std::uint16_t> codes, std::uint16_t code) {
    return std::ranges::find(codes, code) != codes.end();
}

// The paper is read before the feed flags, which are asked for that paper. Any orientation other
// than 1 counts as unturned.
Terms ReadTerms(const PrinterContext& context) {
    Terms terms{};
    terms.paper = static_cast<std::int16_t>(GetEffectiveOutputPaperSize(context));
    terms.turned = GetPrintPaperOrient(context) == 1;
    const std::uint32_t flags = GetSourceFeedFlags(context, terms.paper);
    terms.f1 = (flags & FeedFlag::OrientationOff) != 0;
    terms.f2 = (flags & FeedFlag::OrientationOn) != 0;
    terms.staple = static_cast<std::uint16_t>(GetItemValue(context, Item::kdmStapleType));
    terms.punch = static_cast<std::uint16_t>(GetItemValue(context, Item::kdmPunchType));
    terms.model = context.model.modelCode;
    terms.wideModel = std::ranges::find(kWideModels, terms.model) != kWideModels.end();
    return terms;
}

// A: the paper lies so that the sheet's orientation is the tray's; B: the reverse.
bool A(const Terms& t) { return (t.f1 && !t.turned) || (t.f2 && t.turned); }
// With f1 alone, a turned sheet gives B and an unturned one gives A; with f2 alone it is the other
// way round.
bool B(const Terms& t) { return (t.f1 && t.turned) || (t.f2 && !t.turned); }

bool IsInstalled(const PrinterContext& context, const FinisherFamily& family) {
    return AnyOn(context, family.options);
}

bool InSizes(const FinisherFamily& family, const Terms& t) {
    if (family.noChineseSizesOn146 && t.model == kNoChineseSizesModel &&
        (t.paper == PaperCode::K8 || t.paper == PaperCode::K16))
        return false;
    return Contains(family.sizes, t.paper);
}

// Wider than InSizes by A5 and Hlt. The port and land sets and the feed rule use it too, so both
// papers count there although they are not staple sizes.
bool InPunchSizes(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    if (InSizes(family, t))
        return true;
    if (family.punchesA5 && t.paper == PaperCode::A5)
        return true;
    return t.paper == PaperCode::Hlt && AnyOn(context, family.hltOptions);
}

// Tests the exclusion list and nothing else: a paper the family does not take at all also gives
// true. The punch rule is reached only after InPunchSizes, but the derived item returns this
// answer as it is.
bool NotNaEuExcluded(const FinisherFamily& family, const Terms& t) {
    return !Contains(family.naEuExcluded, t.paper);
}

bool IsRefused(std::span<const SizeException> exceptions, const Terms& t) {
    return std::ranges::any_of(exceptions, [&](const SizeException& exception) {
        return (exception.model == 0 || exception.model == t.model) && Contains(exception.papers, t.paper);
    });
}

bool PortSet(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    return IsInstalled(context, family) && !IsRefused(family.portExceptions, t) &&
           InPunchSizes(context, family, t) && SourceHoldsPaper(context, t.paper, 0);
}

// A paper can be in both sets when sources hold it both ways, as A4 can; a long paper such as A3
// can only be in the port set.
bool LandSet(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    return IsInstalled(context, family) && !IsRefused(family.landExceptions, t) &&
           InPunchSizes(context, family, t) && !Contains(LongSizes(), t.paper) &&
           SourceHoldsPaper(context, t.paper, 1);
}

// Papers the middle double staple refuses.
constexpr std::array<std::int16_t, 8> kMiddleRefusedFinMFWide{
    PaperCode::B5,       PaperCode::Legal, PaperCode::F,     PaperCode::Executive,
    PaperCode::Foolscap, PaperCode::K16,   PaperCode::Folio, PaperCode::K8};
constexpr std::array<std::int16_t, 5> kMiddleRefusedFinBFWide{
    PaperCode::B5, PaperCode::F, PaperCode::Executive, PaperCode::Foolscap, PaperCode::K16};
constexpr std::array<std::int16_t, 2> kMiddleRefused{PaperCode::B5, PaperCode::Legal};

// Both size rules need the paper unturned, and FinBFSizes also needs the FinBF option. The wide
// lists are not simply longer: under FinBFSizes, Legal is refused on ordinary models but accepted
// on 144 and 169.
bool MiddleStapleAllowed(const PrinterContext& context, MiddleStaple rule, const Terms& t) {
    switch (rule) {
        case MiddleStaple::FinMFSizes:
            // The arrays differ in length and so in type; the conditional needs both turned into
            // spans to have a common type.
            return t.f1 && !Contains(t.wideModel ? std::span<const std::int16_t>(kMiddleRefusedFinMFWide)
                                                 : std::span<const std::int16_t>(kMiddleRefused),
                                     t.paper);
        case MiddleStaple::FinBFSizes:
            return IsOn(context, Item::kdmOutputOptionTypeFinBF) && t.f1 &&
                   !Contains(t.wideModel ? std::span<const std::int16_t>(kMiddleRefusedFinBFWide)
                                         : std::span<const std::int16_t>(kMiddleRefused),
                             t.paper);
        case MiddleStaple::Never:
            break;
    }
    return false;
}

// The big finishers of model 150 do not take long papers turned.
Terms WithoutTurnedLongFeed(Terms t) {
    // Works on the caller's copy, so the terms seen by other rules keep f2. A3 on model 150 with
    // only f2 set then satisfies neither A nor B.
    if (t.model == kLongFeedModel && Contains(LongSizes(), t.paper))
        t.f2 = false;
    return t;
}

// Codes 49 and 50 pass in either orientation because StapleType has already required f1 or f2.
// Code 68 has no case here and is refused.
bool Fin2000StapleType(Terms t) {
    t = WithoutTurnedLongFeed(t);
    switch (t.staple) {
        case Staple::OneRight:
        case Staple::OneLeft:
            return true;
        case Staple::CornerRight:
        case Staple::TwoTop:
        case Staple::Legacy17:
        case Staple::Legacy18:
            return A(t);
        case Staple::CornerLeft:
        case Staple::TwoRight:
        case Staple::TwoLeft:
        case Staple::Legacy1:
        case Staple::Legacy2:
            return B(t);
    }
    return false;
}

// Here 49 needs A and 50 needs B, unlike the other rules, which pass both either way. B5 counts
// only when it lies turned, so f1 is cleared in the local copy.
bool Type14StapleType(Terms t) {
    if (t.paper == PaperCode::B5)
        t.f1 = false;
    if (t.staple == Staple::OneRight)
        return A(t);
    return t.staple == Staple::OneLeft && B(t);
}

// The tests of A and B written out, with B5 barred from the unturned half: B5 is stapled only
// through f2, and never with the middle double staple, which needs f1.
bool DomStapleType(const Terms& t) {
    const bool notB5 = t.paper != PaperCode::B5;
    switch (t.staple) {
        case Staple::OneRight:
        case Staple::OneLeft:
            return t.f2 || notB5;
        case Staple::CornerRight:
        case Staple::TwoTop:
            return (t.f1 && !t.turned && notB5) || (t.f2 && t.turned);
        case Staple::CornerLeft:
        case Staple::TwoRight:
        case Staple::TwoLeft:
            return (t.f1 && t.turned && notB5) || (t.f2 && !t.turned);
        case Staple::TwoMiddle:
            return t.f1 && notB5;
    }
    return false;
}

// The rule shared by Fin1000 (corners only), type 15 (no corners) and the later finishers.
bool StandardStapleType(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    // Both flags are true for StapleRule::Standard. With Fin1000 only 33 and 34 can pass; with
    // type 15 only 49, 50 and 65 to 67, since its middle staple rule is Never.
    const bool corners = family.staple != StapleRule::Type15;
    const bool edges = family.staple != StapleRule::Fin1000;
    switch (t.staple) {
        case Staple::OneRight:
        case Staple::OneLeft:
            return edges;
        case Staple::CornerRight:
            return corners && A(t);
        case Staple::CornerLeft:
            return corners && B(t);
        case Staple::TwoTop:
            return edges && A(t);
        case Staple::TwoRight:
        case Staple::TwoLeft:
            return edges && B(t);
        case Staple::TwoMiddle:
            return MiddleStapleAllowed(context, family.middleStaple, t);
    }
    return false;
}

bool StapleType(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    // Uses InSizes, not InPunchSizes, so A5 and Hlt are refused here even where the family punches
    // them.
    if (!IsInstalled(context, family) || !InSizes(family, t) || !(t.f1 || t.f2))
        return false;
    switch (family.staple) {
        case StapleRule::Fin2000:
            return Fin2000StapleType(t);
        case StapleRule::Type14:
            return Type14StapleType(t);
        case StapleRule::Dom:
            return DomStapleType(t);
        case StapleRule::FinBF:
            return false;
        default:
            return StandardStapleType(context, family, t);
    }
}

// A punch code: its group (PunchGroup bit) and whether it is the group's top code.
struct PunchCode {
    std::uint8_t group = 0;  // 0: no group
    bool top = false;
};

constexpr std::uint16_t kPunchGroupStride = 16;
constexpr std::uint16_t kPunchGroupSize = 3;

// Code 17 gives group 16 / 16 = 1 and position 0, so Holes3 and top. Code 35 gives 34 / 16 = 2 and
// position 2, so Holes4 and not top. Codes in the gaps, such as 4 (position 3), and from 65 up
// (group 4) have no group.
PunchCode ClassifyPunch(std::uint16_t code) {
    if (code == 0)
        return {};
    const std::uint16_t group = static_cast<std::uint16_t>((code - 1) / kPunchGroupStride);
    const std::uint16_t position = static_cast<std::uint16_t>((code - 1) % kPunchGroupStride);
    if (group >= 4 || position >= kPunchGroupSize)
        return {};
    return {static_cast<std::uint8_t>(1u << group), position == 0};
}

// The first test of a position rule: the paper lies turned as the position needs (S = 1 for top
// codes); the second: it lies unturned and the sheet is turned the other way.
bool TurnedFits(const Terms& t, const PunchCode& code) { return t.f2 && t.turned == code.top; }
// Never true together with TurnedFits, since the sheet's orientation either equals code.top or
// does not. Rules may therefore return from the turned case without looking at this one.
bool UnturnedFits(const Terms& t, const PunchCode& code) { return t.f1 && t.turned != code.top; }
// Equals TurnedFits or UnturnedFits, without a condition on the paper.
bool SheetFits(const Terms& t, const PunchCode& code) { return code.top ? A(t) : B(t); }

// The paper-dependent refusals of the 4-hole and 3-hole codes on the wide models.
bool HltRefused(const PrinterContext& context, const Terms& t, ItemId option) {
    return t.wideModel && IsOn(context, option) && t.paper == PaperCode::Hlt;
}

// The 3-hole or 4-hole rule of the later finishers: turned paper passes unless `refused`,
// unturned paper passes where it is not excluded.
bool TurnedOrNaEu(const Terms& t, const PunchCode& code, bool refused, bool naEu) {
    if (TurnedFits(t, code))
        return !refused;
    return UnturnedFits(t, code) && naEu;
}

// The 4-hole rule of FIN2 and FIN3: on the wide models an unturned sheet needs `option` and a paper
// other than B4.
bool FourHoleRule(const PrinterContext& context, const Terms& t, const PunchCode& code, ItemId option,
                  bool naEu) {
    // On a wide model with the option on, turned Hlt and B5 are refused; with the option off,
    // turned paper passes whatever its size.
    if (TurnedFits(t, code))
        return !(t.wideModel && IsOn(context, option) &&
                 (t.paper == PaperCode::Hlt || t.paper == PaperCode::B5));
    if (!UnturnedFits(t, code))
        return false;
    // B4 needs its own test because kNaEuExcludedSizes does not name it. With the option on,
    // unturned A3 passes on model 144 and B4 does not, while on other models both pass.
    if (t.wideModel)
        return IsOn(context, option) && t.paper != PaperCode::B4 && naEu;
    return naEu;
}

// The exclusion list bears on three and four holes only, and only on unturned paper. Code 17 on
// Letter passes when paper and sheet are both turned, but fails when both are unturned, because
// Letter is excluded; A3 passes there.
bool BigFinisherPunch(const Terms& t, const PunchCode& code, bool naEu) {
    if (code.group == PunchGroup::Holes2 || code.group == PunchGroup::Holes4B)
        return SheetFits(t, code);
    return (TurnedFits(t, code)) || (UnturnedFits(t, code) && naEu);
}

// Two holes are open to all the family's papers unless FIN4NA2 is on, which leaves A4 and Letter
// when turned and bars B4 when unturned. Three holes on turned paper always need A4 or Letter.
// Four holes need A4 turned or A3 unturned.
bool DomPunch(const PrinterContext& context, const Terms& t, const PunchCode& code, bool naEu) {
    const bool letterOrA4 = t.paper == PaperCode::A4 || t.paper == PaperCode::Letter;
    switch (code.group) {
        case PunchGroup::Holes4B:
            return SheetFits(t, code);
        case PunchGroup::Holes2: {
            const bool na2 = IsOn(context, Item::kdmOutputOption2TypeFIN4NA2);
            if (TurnedFits(t, code))
                return !na2 || letterOrA4;
            return UnturnedFits(t, code) && (!na2 || t.paper != PaperCode::B4);
        }
        case PunchGroup::Holes3:
            return TurnedFits(t, code) ? letterOrA4 : UnturnedFits(t, code) && naEu;
        case PunchGroup::Holes4:
            if (TurnedFits(t, code))
                return t.paper == PaperCode::A4;
            return UnturnedFits(t, code) && t.paper == PaperCode::A3 && naEu;
    }
    return false;
}

bool PunchPosition(const PrinterContext& context, const FinisherFamily& family, const Terms& t,
                   const PunchCode& code) {
    const bool naEu = NotNaEuExcluded(family, t);
    switch (family.punch) {
        case PunchRule::Fin2000:
            return BigFinisherPunch(WithoutTurnedLongFeed(t), code, naEu);
        case PunchRule::Fin50:
            return BigFinisherPunch(t, code, naEu);
        case PunchRule::FinMF:
            if (code.group == PunchGroup::Holes2 || code.group == PunchGroup::Holes4B)
                return SheetFits(t, code);
            return TurnedOrNaEu(t, code,
                                HltRefused(context, t, Item::kdmOutputOption2TypeFIN1NA) ||
                                    HltRefused(context, t, Item::kdmOutputOption2TypeFIN1EU),
                                naEu);
        case PunchRule::Fin2:
            if (code.group == PunchGroup::Holes2)
                return SheetFits(t, code);
            if (code.group == PunchGroup::Holes3)
                return TurnedOrNaEu(t, code, HltRefused(context, t, Item::kdmOutputOption2TypeFIN2EU), naEu);
            if (code.group == PunchGroup::Holes4)
                return FourHoleRule(context, t, code, Item::kdmOutputOption2TypeFIN2NoPunch, naEu);
            return false;
        case PunchRule::Fin100:
            if (code.group == PunchGroup::Holes2)
                return SheetFits(t, code);
            if (code.group == PunchGroup::Holes4B)
                return TurnedFits(t, code) ||
                       (UnturnedFits(t, code) && !HltRefused(context, t, Item::kdmOutputOption2TypeFIN3NE));
            if (code.group == PunchGroup::Holes3)
                return TurnedOrNaEu(t, code, HltRefused(context, t, Item::kdmOutputOption2TypeFIN3NA), naEu);
            // Only Holes4 is left at this point: the other groups have returned above, and
            // PunchType does not call this function for a code without a group.
            return FourHoleRule(context, t, code, Item::kdmOutputOption2TypeFIN3EU, naEu);
        case PunchRule::Dom:
            return DomPunch(context, t, code, naEu);
        case PunchRule::None:
            break;
    }
    return false;
}

// Whether the family's installed variant admits the punch group; every group without a variant on.
bool VariantAdmits(const PrinterContext& context, const FinisherFamily& family, const Terms& t,
                   const PunchCode& code) {
    for (const PunchVariant& variant : family.variants) {
        if (!IsOn(context, variant.option))
            continue;
        const std::uint8_t groups = variant.groups | (t.wideModel ? variant.wideModelGroups : 0);
        return (groups & code.group) != 0;
    }
    // Reached by a family without variants, or one with none of its listed options on.
    return true;
}

bool PunchType(const PrinterContext& context, const FinisherFamily& family, const Terms& t) {
    // A no-punch option wins even when another option of the family is on as well.
    if (AnyOn(context, family.noPunchOptions))
        return false;
    if (!IsInstalled(context, family) || !InPunchSizes(context, family, t) || !(t.f1 || t.f2))
        return false;
    const PunchCode code = ClassifyPunch(t.punch);
    if (!VariantAdmits(context, family, t, code))
        return false;
    // The group is tested here because VariantAdmits lets a code without a group through when no
    // variant is on.
    return code.group != 0 && PunchPosition(context, family, t, code);
}

bool FinBFOn(const PrinterContext& context) { return IsOn(context, Item::kdmOutputOptionTypeFinBF); }
bool IsLetterOrA4(const Terms& t) { return t.paper == PaperCode::A4 || t.paper == PaperCode::Letter; }

bool FinBFLongSet(const PrinterContext& context, const Terms& t) {
    return FinBFOn(context) && Contains(LongSizes(), t.paper) && SourceHoldsPaper(context, t.paper, 0);
}
bool FinBFShortTurnedSet(const PrinterContext& context, const Terms& t) {
    return FinBFOn(context) && (IsLetterOrA4(t) || t.paper == PaperCode::B5) &&
           SourceHoldsPaper(context, t.paper, 1);
}
bool FinBFShortSet(const PrinterContext& context, const Terms& t) {
    return FinBFOn(context) && IsLetterOrA4(t) && SourceHoldsPaper(context, t.paper, 0);
}
// Legal is one of the long sizes, so it needs its own test to stay out on models other than 151.
bool FinBFMiddleSet(const PrinterContext& context, const Terms& t) {
    return FinBFOn(context) && (t.paper != PaperCode::Legal || t.model == kLegalFoldModel) &&
           (IsLetterOrA4(t) || Contains(LongSizes(), t.paper)) && SourceHoldsPaper(context, t.paper, 0);
}

// Reads the sets instead of f1 and f2. Corners pass with any of the first three. The double
// staples take long papers unturned or short papers turned, matched to the sheet: 65 accepts A3 on
// an unturned sheet and turned A4 on a turned one, and 66 and 67 the reverse. Codes 49 and 50 give
// 0.
std::uint32_t FinBFStapleType(const PrinterContext& context, const Terms& t) {
    if (!FinBFOn(context))
        return 0;
    switch (t.staple) {
        case Staple::CornerRight:
        case Staple::CornerLeft:
            return FinBFLongSet(context, t) || FinBFShortTurnedSet(context, t) || FinBFShortSet(context, t);
        case Staple::TwoTop:
            return (FinBFLongSet(context, t) && !t.turned) || (FinBFShortTurnedSet(context, t) && t.turned);
        case Staple::TwoRight:
        case Staple::TwoLeft:
            return (FinBFLongSet(context, t) && t.turned) || (FinBFShortTurnedSet(context, t) && !t.turned);
        case Staple::TwoMiddle:
            return FinBFMiddleSet(context, t);
    }
    return 0;
}

std::optional<std::uint32_t> EvaluateFinBFItem(const PrinterContext& context, ItemId item, const Terms& t) {
    switch (item) {
        case FinBFItem::LongSet:
            return FinBFLongSet(context, t);
        case FinBFItem::ShortTurnedSet:
            return FinBFShortTurnedSet(context, t);
        case FinBFItem::ShortSet:
            return FinBFShortSet(context, t);
        case FinBFItem::MiddleSet:
            return FinBFMiddleSet(context, t);
        case FinBFItem::SizeSupport:
            // Does not ask whether the FinBF option is on.
            return Contains(FinBFSizes(), t.paper) ||
                   (t.paper == PaperCode::B5 && SourceHoldsPaper(context, t.paper, 1));
        case FinBFItem::StapleType:
            return FinBFStapleType(context, t);
    }
    // No value means that the id has no rule here, which differs from a rule that answers 0.
    return std::nullopt;
}

std::optional<std::uint32_t> EvaluateSlot(const PrinterContext& context, const FinisherFamily& family,
                                          ItemId item, const Terms& t) {
    const FamilyItems& slots = family.items;
    // Slots a family lacks hold 0, so an item of 0 would match the first empty one;
    // EvaluateFinishingItem turns that id away beforehand.
    if (item == slots.portSet)
        return PortSet(context, family, t);
    if (item == slots.landSet)
        return LandSet(context, family, t);
    if (item == slots.stapleSize)
        return InSizes(family, t);
    if (item == slots.punchType)
        return PunchType(context, family, t);
    if (item == slots.stapleType)
        return StapleType(context, family, t);
    if (item == slots.punchSize)
        return InPunchSizes(context, family, t);
    if (item == slots.naEuPunchSize)
        return NotNaEuExcluded(family, t);
    return std::nullopt;
}

// For code 33 in the full list, a turned sheet forces landscape and an unturned one portrait; for
// 34 it is the reverse. No row lists a code twice, so the order of the tests does not matter.
std::uint32_t FeedOfStaple(const FeedStaples& feed, const Terms& t) {
    if (Contains(feed.withSheet, t.staple))
        return t.turned ? ForcedFeed::Landscape : ForcedFeed::Portrait;
    if (Contains(feed.againstSheet, t.staple))
        return t.turned ? ForcedFeed::Portrait : ForcedFeed::Landscape;
    if (Contains(feed.either, t.staple))
        return ForcedFeed::Either;
    if (Contains(feed.portrait, t.staple))
        return ForcedFeed::Portrait;
    return ForcedFeed::NotFinishable;
}

}  // namespace

std::optional<std::uint32_t> EvaluateFinishingItem(const PrinterContext& context, ItemId item) {
    if (item == 0)
        return std::nullopt;
    const Terms terms = ReadTerms(context);
    // The condition tests that a value is present, not that it is non-zero, so an answer of 0 also
    // ends the search.
    if (std::optional<std::uint32_t> value = EvaluateFinBFItem(context, item, terms))
        return value;
    for (const FinisherFamily& family : FinisherFamilies()) {
        if (std::optional<std::uint32_t> value = EvaluateSlot(context, family, item, terms))
            return value;
    }
    return std::nullopt;
}

// Answers NotFinishable when no family is installed or the paper does not suit it, and Either when
// finishing leaves the feed open. It does not check that the punch or staple position is allowed;
// the type items do that.
std::uint32_t GetForcedFeedDirection(const PrinterContext& context) {
    const auto families = FinisherFamilies();
    const auto family = std::ranges::find_if(
        families, [&](const FinisherFamily& candidate) { return IsInstalled(context, candidate); });
    if (family == families.end())
        return ForcedFeed::NotFinishable;
    const Terms t = ReadTerms(context);
    if (!InPunchSizes(context, *family, t))
        return ForcedFeed::NotFinishable;
    // A punch code decides before any staple is looked at, so with both functions on the staple
    // code matters only if the punch code falls through.
    if (family->punch != PunchRule::None && !AnyOn(context, family->feedNoPunchOptions) &&
        IsOn(context, Item::kdmFuncSelectPunch)) {
        const PunchCode code = ClassifyPunch(t.punch);
        // For the Fin2 family the mask is 0x7, so code 49 (Holes4B, 0x8) gives 0 and the staple
        // rule decides. A code without a group falls through in the same way.
        if ((code.group & family->feedPunchGroups) != 0) {
            if (code.top)
                return t.turned ? ForcedFeed::Landscape : ForcedFeed::Portrait;
            return t.turned ? ForcedFeed::Portrait : ForcedFeed::Landscape;
        }
    }
    if (!IsOn(context, Item::kdmFuncSelectStaple))
        return ForcedFeed::Either;
    return FeedOfStaple(family->feed, t);
}

}  // namespace kelm
