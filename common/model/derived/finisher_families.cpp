/*
 * Holds the constant data behind the finisher rules. Small arrays of papers, option ids and staple
 * codes come first, and the rows of the table at the end join them as spans, so one array can
 * serve several families. finishing.cpp walks the rows to answer derived items, and for the feed
 * rule takes the first row with an option on, which makes the row order part of the behaviour. The
 * spans do not copy, so the arrays must live as long as the program, as they do at namespace
 * scope.
 */
#include "model/derived/finisher_families.h"

#include <array>

#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"

namespace kelm::finishing {
namespace {

using Papers = std::int16_t;

// The array sizes are written by hand: an entry too many does not compile, but one too few is
// padded with a silent 0, which then counts as a listed paper or option id.
constexpr std::array<Papers, 13> kFinishingSizes{
    PaperCode::A3,        PaperCode::A4,  PaperCode::B4, PaperCode::B5,       PaperCode::Letter,
    PaperCode::Legal,     PaperCode::Dlt, PaperCode::F,  PaperCode::Foolscap, PaperCode::Folio,
    PaperCode::Executive, PaperCode::K8,  PaperCode::K16};
// Consulted for three- and four-hole codes on paper lying unturned. Of kFinishingSizes it leaves
// A3, B4, Dlt and K8. It also names A5 and Hlt, which families punch without listing them in their
// sizes.
constexpr std::array<Papers, 11> kNaEuExcludedSizes{
    PaperCode::A4,     PaperCode::A5,        PaperCode::B5, PaperCode::Legal,
    PaperCode::Letter, PaperCode::Hlt,       PaperCode::F,  PaperCode::Foolscap,
    PaperCode::Folio,  PaperCode::Executive, PaperCode::K16};
// Serves both as the FinBF row's sizes and, through FinBFSizes(), as the size-support item 692.
// That item admits B5 separately, when a source holds it turned.
constexpr std::array<Papers, 7> kFinBFSizes{PaperCode::A3,     PaperCode::A4,    PaperCode::B4,
                                            PaperCode::Letter, PaperCode::Legal, PaperCode::Dlt,
                                            PaperCode::Folio};
constexpr std::array<Papers, 11> kType14Sizes{
    PaperCode::A3,  PaperCode::A4,    PaperCode::B4, PaperCode::B5,  PaperCode::Letter,   PaperCode::Legal,
    PaperCode::Dlt, PaperCode::Folio, PaperCode::K8, PaperCode::K16, PaperCode::Executive};
constexpr std::array<Papers, 14> kType15Sizes{
    PaperCode::A3,    PaperCode::A4,  PaperCode::B4,        PaperCode::B5,       PaperCode::Letter,
    PaperCode::Legal, PaperCode::Dlt, PaperCode::F,         PaperCode::Foolscap, PaperCode::Folio,
    PaperCode::K8,    PaperCode::K16, PaperCode::Executive, PaperCode::A3Wide};
// One list with several effects: these papers stay out of the families' land sets, lose the turned
// feed in the Fin2000 rules on model 150, and fill FinBF's long and middle sets.
constexpr std::array<Papers, 9> kLongSizes{PaperCode::A3,    PaperCode::B4, PaperCode::Legal,
                                           PaperCode::Dlt,   PaperCode::F,  PaperCode::Foolscap,
                                           PaperCode::Folio, PaperCode::K8, PaperCode::A3Wide};
constexpr std::array<Papers, 7> kDomSizes{PaperCode::A3,     PaperCode::A4,    PaperCode::B4, PaperCode::B5,
                                          PaperCode::Letter, PaperCode::Legal, PaperCode::Dlt};
// Unlike kNaEuExcludedSizes it names B4 and K8 but not A5 and Hlt. Of the papers the Dom family
// punches, A3, Dlt and Hlt remain.
constexpr std::array<Papers, 11> kDomNaEuExcludedSizes{
    PaperCode::A4,        PaperCode::B4, PaperCode::B5,       PaperCode::Letter,
    PaperCode::Legal,     PaperCode::F,  PaperCode::Foolscap, PaperCode::Folio,
    PaperCode::Executive, PaperCode::K8, PaperCode::K16};

// Size exceptions of the port and land sets.
constexpr std::array<Papers, 3> kType14PortRefused{PaperCode::B5, PaperCode::K16, PaperCode::Executive};
constexpr std::array<Papers, 1> kExecutive{PaperCode::Executive};
constexpr std::array<Papers, 1> kA3Wide{PaperCode::A3Wide};
constexpr std::array<Papers, 1> kA5{PaperCode::A5};
// Model 0 matches every model, so these papers never enter the type 14 port set. They stay in
// kType14Sizes, so the staple-size item still accepts them.
constexpr std::array<SizeException, 1> kType14Port{{{0, kType14PortRefused}}};
constexpr std::array<SizeException, 1> kType14Land{{{131, kExecutive}}};
constexpr std::array<SizeException, 1> kType15Port{{{142, kA3Wide}}};
// punchesA5 lets A5 into the port and land sets, and this takes it out again on model 138. The
// punch-size item does not look at exceptions and still accepts A5 there.
constexpr std::array<SizeException, 1> kNoA5On138{{{138, kA5}}};

// Options of the families.
constexpr std::array<ItemId, 5> kFin2000Options{
    Item::kdmOutputOptionTypeFin2000, Item::kdmOutputOptionTypeFin2000NA, Item::kdmOutputOptionTypeFin2000EU,
    Item::kdmOutputOptionTypeFin2000NE, Item::kdmOutputOptionTypeFin2000NoPunch};
// Only the first five are also Hlt options of this family, so with nothing but a Fin3000 option
// on, Hlt is not a punch size.
constexpr std::array<ItemId, 10> kFin2000And3000Options{
    Item::kdmOutputOptionTypeFin2000,        Item::kdmOutputOptionTypeFin2000NA,
    Item::kdmOutputOptionTypeFin2000EU,      Item::kdmOutputOptionTypeFin2000NE,
    Item::kdmOutputOptionTypeFin2000NoPunch, Item::kdmOutputOptionTypeFin3000,
    Item::kdmOutputOption2TypeFin3000NA2,    Item::kdmOutputOption2TypeFin3000EU2,
    Item::kdmOutputOption2TypeFin3000NA3,    Item::kdmOutputOption2TypeFin3000NoPunch};
constexpr std::array<ItemId, 1> kFin1000Options{Item::kdmOutputOptionTypeFin1000};
constexpr std::array<ItemId, 1> kFinBFOptions{Item::kdmOutputOptionTypeFinBF};
constexpr std::array<ItemId, 1> kType14Options{Item::kdmOutputOptionType14};
constexpr std::array<ItemId, 1> kType15Options{Item::kdmOutputOptionType15};
constexpr std::array<ItemId, 5> kFinMFOptions{
    Item::kdmOutputOption2TypeFinMF, Item::kdmOutputOption2TypeFIN1NA, Item::kdmOutputOption2TypeFIN1EU,
    Item::kdmOutputOption2TypeFIN1NE, Item::kdmOutputOption2TypeFIN1NoPunch};
// These ids also stand in kFin50Options. With FIN2NA on both families count as installed: each
// answers its own item ids, but the feed rule meets the Fin2 row before the Fin50 row.
constexpr std::array<ItemId, 4> kFin2Options{
    Item::kdmOutputOption2TypeFIN2NA, Item::kdmOutputOption2TypeFIN2EU, Item::kdmOutputOption2TypeFIN2NE,
    Item::kdmOutputOption2TypeFIN2NoPunch};
constexpr std::array<ItemId, 5> kFin50Options{
    Item::kdmOutputOption2TypeFin50, Item::kdmOutputOption2TypeFIN2NA, Item::kdmOutputOption2TypeFIN2EU,
    Item::kdmOutputOption2TypeFIN2NE, Item::kdmOutputOption2TypeFIN2NoPunch};
constexpr std::array<ItemId, 5> kFin100Options{
    Item::kdmOutputOption2TypeFin100, Item::kdmOutputOption2TypeFIN3NA, Item::kdmOutputOption2TypeFIN3EU,
    Item::kdmOutputOption2TypeFIN3NE, Item::kdmOutputOption2TypeFIN3NoPunch};
constexpr std::array<ItemId, 6> kDomOptions{
    Item::kdmOutputOption2TypeFin1Dom,     Item::kdmOutputOption2TypeFIN4NA2,
    Item::kdmOutputOption2TypeFIN4EU,      Item::kdmOutputOption2TypeFIN4NE,
    Item::kdmOutputOption2TypeFIN4NoPunch, Item::kdmOutputOption2TypeFin2Dom};

constexpr std::array<ItemId, 2> kFin2000NoPunch{Item::kdmOutputOptionTypeFin2000NoPunch,
                                                Item::kdmOutputOption2TypeFin3000NoPunch};
constexpr std::array<ItemId, 1> kFin1NoPunch{Item::kdmOutputOption2TypeFIN1NoPunch};
// Blocks punching in the Fin50 family. The Fin2 family lists the same id as a variant that admits
// Holes4.
constexpr std::array<ItemId, 1> kFin2NoPunch{Item::kdmOutputOption2TypeFIN2NoPunch};
constexpr std::array<ItemId, 1> kFin3NoPunch{Item::kdmOutputOption2TypeFIN3NoPunch};
constexpr std::array<ItemId, 1> kFin4NoPunch{Item::kdmOutputOption2TypeFIN4NoPunch};

using namespace PunchGroup;
// Order counts, since the first option that is on decides alone: with Fin2000 and Fin2000NA both
// on, only Holes2 is admitted. Each option of a punching family stands either in its variants or
// in its no-punch list; one left out of both would pass this check for all groups.
constexpr std::array<PunchVariant, 8> kFin2000Variants{{
    {Item::kdmOutputOptionTypeFin2000, Holes2},
    {Item::kdmOutputOptionTypeFin3000, Holes2},
    {Item::kdmOutputOption2TypeFin3000NA2, Holes2},
    {Item::kdmOutputOption2TypeFin3000EU2, Holes2},
    {Item::kdmOutputOptionTypeFin2000NA, Holes2 | Holes3},
    {Item::kdmOutputOptionTypeFin2000EU, Holes2 | Holes4},
    {Item::kdmOutputOptionTypeFin2000NE, Holes4B},
    {Item::kdmOutputOption2TypeFin3000NA3, Holes3},
}};
constexpr std::array<PunchVariant, 4> kFinMFVariants{{
    {Item::kdmOutputOption2TypeFinMF, Holes2},
    {Item::kdmOutputOption2TypeFIN1NA, Holes2 | Holes3},
    {Item::kdmOutputOption2TypeFIN1EU, Holes2 | Holes4},
    {Item::kdmOutputOption2TypeFIN1NE, Holes4B},
}};
// The same ids admit other groups here than in kFin50Variants: FIN2EU gives Holes3 here, but
// Holes2 and Holes4 there.
constexpr std::array<PunchVariant, 4> kFin2Variants{{
    {Item::kdmOutputOption2TypeFIN2NA, Holes2},
    {Item::kdmOutputOption2TypeFIN2NE, Holes2},
    {Item::kdmOutputOption2TypeFIN2EU, Holes3},
    {Item::kdmOutputOption2TypeFIN2NoPunch, Holes4},
}};
constexpr std::array<PunchVariant, 4> kFin50Variants{{
    {Item::kdmOutputOption2TypeFin50, Holes2},
    {Item::kdmOutputOption2TypeFIN2NA, Holes2 | Holes3},
    {Item::kdmOutputOption2TypeFIN2EU, Holes2 | Holes4},
    {Item::kdmOutputOption2TypeFIN2NE, Holes4B},
}};
// The first row widens by model: with Fin100 on, code 17 (Holes3) meets the mask 0x1 | 0x2 = 0x3
// on models 144 and 169 and passes, while elsewhere the mask is 0x1 and the code is refused.
constexpr std::array<PunchVariant, 4> kFin100Variants{{
    {Item::kdmOutputOption2TypeFin100, Holes2, Holes3},
    {Item::kdmOutputOption2TypeFIN3NA, Holes2 | Holes3},
    {Item::kdmOutputOption2TypeFIN3EU, Holes2 | Holes4},
    {Item::kdmOutputOption2TypeFIN3NE, Holes4B},
}};
constexpr std::array<PunchVariant, 5> kDomVariants{{
    {Item::kdmOutputOption2TypeFin1Dom, Holes2},
    {Item::kdmOutputOption2TypeFIN4NA2, Holes2 | Holes3},
    {Item::kdmOutputOption2TypeFIN4EU, Holes2},
    {Item::kdmOutputOption2TypeFIN4NE, Holes4B},
    {Item::kdmOutputOption2TypeFin2Dom, Holes4},
}};

// Staple codes by the feed they force.
constexpr std::array<std::uint16_t, 1> kS33{33};
constexpr std::array<std::uint16_t, 1> kS34{34};
constexpr std::array<std::uint16_t, 1> kS49{49};
constexpr std::array<std::uint16_t, 1> kS50{50};
constexpr std::array<std::uint16_t, 1> kS65{65};
constexpr std::array<std::uint16_t, 1> kS68{68};
constexpr std::array<std::uint16_t, 2> kS33And65{33, 65};
constexpr std::array<std::uint16_t, 3> kS34And66And67{34, 66, 67};
constexpr std::array<std::uint16_t, 2> kS66And67{66, 67};
constexpr std::array<std::uint16_t, 2> kS33And34{33, 34};
constexpr std::array<std::uint16_t, 2> kS49And50{49, 50};

// A code in none of the four lists makes the feed rule answer NotFinishable; here that is the case
// for 68.
constexpr FeedStaples kCornerAndEdgeFeed{kS33And65, kS34And66And67, kS49And50, {}};
constexpr FeedStaples kFullFeed{kS33And65, kS34And66And67, kS49And50, kS68};

// Designated fields must keep their declaration order. The full item lists are positional, with
// punchType before stapleType: in the first row 627 is the punch type and 628 the staple type.
// Rows without punching name their slots instead, so that their fourth id lands in stapleType.
// FinBF has no slot ids, because its items 688-693 have rules of their own. When several families
// are installed, the earlier row wins in the feed rule: with FinBF and a Fin100 option on, the
// FinBF row is used.
const std::array<FinisherFamily, 10> kFamilies{{
    {.options = kFin2000And3000Options,
     .items = {624, 625, 626, 627, 628, 629, 630},
     .sizes = kFinishingSizes,
     .punchesA5 = true,
     .hltOptions = kFin2000Options,
     .naEuExcluded = kNaEuExcludedSizes,
     .staple = StapleRule::Fin2000,
     .punch = PunchRule::Fin2000,
     .noPunchOptions = kFin2000NoPunch,
     .feedNoPunchOptions = kFin2000NoPunch,
     .variants = kFin2000Variants,
     .feed = kCornerAndEdgeFeed},
    {.options = kFin1000Options,
     .items = {.portSet = 656, .landSet = 657, .stapleSize = 658, .stapleType = 659},
     .sizes = kFinishingSizes,
     .staple = StapleRule::Fin1000,
     .feed = {kS33, kS34, {}, {}}},
    {.options = kFinBFOptions,
     .items = {},
     .sizes = kFinBFSizes,
     .staple = StapleRule::FinBF,
     .feed = {kS65, kS66And67, kS33And34, kS68}},
    {.options = kType14Options,
     .items = {.portSet = 640, .landSet = 641, .stapleSize = 642, .stapleType = 643},
     .sizes = kType14Sizes,
     .noChineseSizesOn146 = true,
     .portExceptions = kType14Port,
     .landExceptions = kType14Land,
     .staple = StapleRule::Type14,
     .feed = {kS49, kS50, {}, {}}},
    {.options = kType15Options,
     .items = {.portSet = 672, .landSet = 673, .stapleSize = 674, .stapleType = 675},
     .sizes = kType15Sizes,
     .noChineseSizesOn146 = true,
     .portExceptions = kType15Port,
     .staple = StapleRule::Type15,
     .feed = {kS65, kS66And67, kS49And50, {}}},
    {.options = kFinMFOptions,
     .items = {704, 705, 706, 707, 708, 709, 710},
     .sizes = kFinishingSizes,
     .punchesA5 = true,
     .hltOptions = kFinMFOptions,
     .naEuExcluded = kNaEuExcludedSizes,
     .portExceptions = kNoA5On138,
     .landExceptions = kNoA5On138,
     .staple = StapleRule::Standard,
     .middleStaple = MiddleStaple::FinMFSizes,
     .punch = PunchRule::FinMF,
     .noPunchOptions = kFin1NoPunch,
     .feedNoPunchOptions = kFin1NoPunch,
     .variants = kFinMFVariants,
     .feed = kFullFeed},
    {.options = kFin2Options,
     .items = {712, 713, 714, 715, 716, 717, 718},
     .sizes = kFinishingSizes,
     .punchesA5 = true,
     .hltOptions = kFin2Options,
     .naEuExcluded = kNaEuExcludedSizes,
     .portExceptions = kNoA5On138,
     .landExceptions = kNoA5On138,
     .staple = StapleRule::Standard,
     .middleStaple = MiddleStaple::FinBFSizes,
     .punch = PunchRule::Fin2,
     .feedNoPunchOptions = kFin3NoPunch,
     .feedPunchGroups = Holes2 | Holes3 | Holes4,
     .variants = kFin2Variants,
     .feed = kFullFeed},
    {.options = kFin50Options,
     .items = {660, 661, 662, 663, 664, 665, 666},
     .sizes = kFinishingSizes,
     .punchesA5 = true,
     .hltOptions = kFin50Options,
     .naEuExcluded = kNaEuExcludedSizes,
     .portExceptions = kNoA5On138,
     .landExceptions = kNoA5On138,
     .staple = StapleRule::Standard,
     .punch = PunchRule::Fin50,
     .noPunchOptions = kFin2NoPunch,
     .feedNoPunchOptions = kFin2NoPunch,
     .variants = kFin50Variants,
     .feed = kCornerAndEdgeFeed},
    {.options = kFin100Options,
     .items = {696, 697, 698, 699, 700, 701, 702},
     .sizes = kFinishingSizes,
     .punchesA5 = true,
     .hltOptions = kFin100Options,
     .naEuExcluded = kNaEuExcludedSizes,
     .portExceptions = kNoA5On138,
     .landExceptions = kNoA5On138,
     .staple = StapleRule::Standard,
     .middleStaple = MiddleStaple::FinBFSizes,
     .punch = PunchRule::Fin100,
     .noPunchOptions = kFin3NoPunch,
     .feedNoPunchOptions = kFin3NoPunch,
     .variants = kFin100Variants,
     .feed = kFullFeed},
    {.options = kDomOptions,
     .items = {676, 677, 678, 679, 680, 681, 682},
     .sizes = kDomSizes,
     .hltOptions = kDomOptions,
     .naEuExcluded = kDomNaEuExcludedSizes,
     .staple = StapleRule::Dom,
     .punch = PunchRule::Dom,
     .noPunchOptions = kFin4NoPunch,
     .feedNoPunchOptions = kFin4NoPunch,
     .variants = kDomVariants,
     .feed = kFullFeed},
}};

}  // namespace

std::span<const FinisherFamily> FinisherFamilies() { return kFamilies; }

std::span<const std::int16_t> LongSizes() { return kLongSizes; }

std::span<const std::int16_t> FinBFSizes() { return kFinBFSizes; }

}  // namespace kelm::finishing
