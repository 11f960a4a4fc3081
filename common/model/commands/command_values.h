// The value tables and condition chains of the command table. Only command_table.cpp includes this
// file; tables that several variables share are one array, so their rows show the same span.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "kelm/model_ids.h"
#include "model/commands/command_table.h"

namespace kelm::command_values {

inline constexpr std::uint32_t kOff = 0;

inline constexpr std::uint32_t kSwitchesOff = CommandValueFlag::SwitchesOff;
inline constexpr std::uint32_t kSecondary = CommandValueFlag::Secondary;
inline constexpr std::uint32_t kPunchVariant = CommandValueFlag::Secondary | CommandValueFlag::PunchVariant;

template <std::size_t... Sizes>
constexpr auto Concat(const std::array<CommandValue, Sizes>&... parts) {
    std::array<CommandValue, (Sizes + ...)> all{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + next), next += Sizes), ...);
    return all;
}

// Finisher options, in the orders the conditions test them.

inline constexpr ConditionTerm kAnyFinisher[] = {
    Or(Item::kdmOutputOption2TypeFIN2NA), Or(Item::kdmOutputOption2TypeFIN2EU),
    Or(Item::kdmOutputOption2TypeFIN2NE), Or(Item::kdmOutputOption2TypeFIN2NoPunch),
    Or(Item::kdmOutputOption2TypeFIN3NA), Or(Item::kdmOutputOption2TypeFIN3EU),
    Or(Item::kdmOutputOption2TypeFIN3NE), Or(Item::kdmOutputOption2TypeFIN3NoPunch),
    Or(Item::kdmOutputOption2TypeFIN1NA), Or(Item::kdmOutputOption2TypeFIN1EU),
    Or(Item::kdmOutputOption2TypeFIN1NE), And(Item::kdmOutputOption2TypeFIN1NoPunch),
};

inline constexpr ConditionTerm kAnyFinisherWithoutBookletMaker[] = {
    And(Item::kdmOutputOptionTypeFinBF, kOff),  Or(Item::kdmOutputOption2TypeFIN2NA),
    Or(Item::kdmOutputOption2TypeFIN2EU),       Or(Item::kdmOutputOption2TypeFIN2NE),
    Or(Item::kdmOutputOption2TypeFIN2NoPunch),  Or(Item::kdmOutputOption2TypeFIN3NA),
    Or(Item::kdmOutputOption2TypeFIN3EU),       Or(Item::kdmOutputOption2TypeFIN3NE),
    Or(Item::kdmOutputOption2TypeFIN3NoPunch),  Or(Item::kdmOutputOption2TypeFIN1NA),
    Or(Item::kdmOutputOption2TypeFIN1EU),       Or(Item::kdmOutputOption2TypeFIN1NE),
    And(Item::kdmOutputOption2TypeFIN1NoPunch),
};

inline constexpr ConditionTerm kFinMf[] = {
    Or(Item::kdmOutputOption2TypeFIN1NoPunch),
    Or(Item::kdmOutputOption2TypeFIN1NA),
    Or(Item::kdmOutputOption2TypeFIN1EU),
    And(Item::kdmOutputOption2TypeFIN1NE),
};

inline constexpr ConditionTerm kFin50OrFin100[] = {
    Or(Item::kdmOutputOption2TypeFIN2NA),      Or(Item::kdmOutputOption2TypeFIN2EU),
    Or(Item::kdmOutputOption2TypeFIN2NE),      Or(Item::kdmOutputOption2TypeFIN2NoPunch),
    Or(Item::kdmOutputOption2TypeFIN3NoPunch), Or(Item::kdmOutputOption2TypeFIN3NA),
    Or(Item::kdmOutputOption2TypeFIN3EU),      And(Item::kdmOutputOption2TypeFIN3NE),
};

inline constexpr ConditionTerm kFin50OrFin100WithoutBookletMaker[] = {
    And(Item::kdmOutputOptionTypeFinBF, kOff), Or(Item::kdmOutputOption2TypeFIN2NA),
    Or(Item::kdmOutputOption2TypeFIN2EU),      Or(Item::kdmOutputOption2TypeFIN2NE),
    Or(Item::kdmOutputOption2TypeFIN2NoPunch), Or(Item::kdmOutputOption2TypeFIN3NoPunch),
    Or(Item::kdmOutputOption2TypeFIN3NA),      Or(Item::kdmOutputOption2TypeFIN3EU),
    And(Item::kdmOutputOption2TypeFIN3NE),
};

inline constexpr ConditionTerm kBookletMaker[] = {And(Item::kdmOutputOptionTypeFinBF)};

inline constexpr ConditionTerm kBookletMakerOrFinMf[] = {
    Or(Item::kdmOutputOptionTypeFinBF),         Or(Item::kdmOutputOption2TypeFIN1NA),
    Or(Item::kdmOutputOption2TypeFIN1EU),       Or(Item::kdmOutputOption2TypeFIN1NE),
    And(Item::kdmOutputOption2TypeFIN1NoPunch),
};

// Punch units, by the hole patterns they punch.
inline constexpr ConditionTerm kAnyTwoHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN2NE), Or(Item::kdmOutputOption2TypeFIN2NA),
    Or(Item::kdmOutputOption2TypeFIN3EU), Or(Item::kdmOutputOption2TypeFIN3NA),
    Or(Item::kdmOutputOption2TypeFIN1EU), And(Item::kdmOutputOption2TypeFIN1NA),
};
inline constexpr ConditionTerm kJapanTwoHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN2NE),
    Or(Item::kdmOutputOption2TypeFIN1EU),
    And(Item::kdmOutputOption2TypeFIN3EU),
};
inline constexpr ConditionTerm kUsTwoHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN2NA),
    Or(Item::kdmOutputOption2TypeFIN1NA),
    And(Item::kdmOutputOption2TypeFIN3NA),
};
inline constexpr ConditionTerm kUsThreeHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN2EU),
    Or(Item::kdmOutputOption2TypeFIN1NA),
    And(Item::kdmOutputOption2TypeFIN3NA),
};
inline constexpr ConditionTerm kEuropeFourHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN2NoPunch),
    Or(Item::kdmOutputOption2TypeFIN1EU),
    And(Item::kdmOutputOption2TypeFIN3EU),
};
inline constexpr ConditionTerm kNorthEuropeFourHolePunch[] = {
    Or(Item::kdmOutputOption2TypeFIN1NE),
    And(Item::kdmOutputOption2TypeFIN3NE),
};

inline constexpr ConditionTerm kLargeCapacityTray[] = {And(Item::kdmSourceOptionTypeLCT1)};
inline constexpr ConditionTerm kSeventhTray[] = {And(Item::kdmSourceOptionType31)};
inline constexpr ConditionTerm kDuplexOn[] = {And(Item::kdmFuncSelectDuplex)};
inline constexpr ConditionTerm kDuplexOff[] = {And(Item::kdmFuncSelectDuplex, kOff)};
inline constexpr ConditionTerm kNupOn[] = {And(Item::kdmFuncSelectNup)};

// Settings that go with a value.

inline constexpr ConditionTerm kSortOn[] = {And(Item::kdmFuncSelectSort)};
inline constexpr ConditionTerm kSortOff[] = {And(Item::kdmFuncSelectSort, kOff)};
inline constexpr ConditionTerm kStapleOn[] = {And(Item::kdmFuncSelectStaple)};
inline constexpr ConditionTerm kStapleOff[] = {And(Item::kdmFuncSelectStaple, kOff)};
inline constexpr ConditionTerm kPunchOn[] = {And(Item::kdmFuncSelectPunch)};
inline constexpr ConditionTerm kPunchOff[] = {And(Item::kdmFuncSelectPunch, kOff)};
inline constexpr ConditionTerm kScaleOn[] = {And(Item::kdmFuncSelectScale)};
inline constexpr ConditionTerm kScaleOff[] = {And(Item::kdmFuncSelectScale, kOff)};
inline constexpr ConditionTerm kNupOff[] = {And(Item::kdmFuncSelectNup, kOff)};
inline constexpr ConditionTerm kTwoUp[] = {And(Item::kdmNUPPOSTKind, 1), And(Item::kdmFuncSelectNup)};
inline constexpr ConditionTerm kFourUp[] = {And(Item::kdmNUPPOSTKind, 2), And(Item::kdmFuncSelectNup)};
inline constexpr ConditionTerm kNineUp[] = {And(Item::kdmNUPPOSTKind, 3), And(Item::kdmFuncSelectNup)};
inline constexpr ConditionTerm kSixteenUp[] = {And(Item::kdmNUPPOSTKind, 4), And(Item::kdmFuncSelectNup)};
inline constexpr ConditionTerm kStandardMacro[] = {And(Item::kdmBalanceMacro, 17),
                                                   And(Item::kdmUseUserMacro, kOff)};
inline constexpr ConditionTerm kFineMacro[] = {And(Item::kdmBalanceMacro, 18),
                                               And(Item::kdmUseUserMacro, kOff)};

inline constexpr ConditionTerm kUserCodeInUse[] = {And(Item::kdmLogCodeUse)};

// Value tables.

inline constexpr auto kCollateValues = std::to_array<CommandValue>({
    {"SORT", 1, 0, kSortOn},
    {"ROTATEALL", 6, 0, kSortOn},
    {"SHIFT", 4, 0, kSortOn, kAnyFinisher},
    {"OFF", 0, kSwitchesOff, kSortOff},
});

inline constexpr auto kOutputBinValues = std::to_array<CommandValue>({
    {"FINISHERPROOF", 39, 0, {}, kFinMf},
    {"FINISHERSHIFT", 40, 0, {}, kFinMf},
    {"FINISHERBOOKLET", 41, 0, {}, kFinMf},
    {"FINISHERPROOF", 44, kSecondary, {}, kFin50OrFin100},
    {"FINISHERSHIFT", 45, kSecondary, {}, kFin50OrFin100WithoutBookletMaker},
    {"FINISHERSHIFT", 35, kSecondary, {}, kBookletMaker},
    {"MANUAL", 0, kSecondary},
});

inline constexpr auto kTrayValues = std::to_array<CommandValue>({
    {"ALL", 7},
    {"TRAY1", 1},
    {"TRAY2", 3},
    {"TRAY3", 2},
    {"TRAY4", 256, 0, {}, kLargeCapacityTray},
    {"TRAY5", 261, 0, {}, kLargeCapacityTray},
    {"TRAY6", 262, 0, {}, kLargeCapacityTray},
    {"TRAY7", 263, 0, {}, kSeventhTray},
});

inline constexpr auto kDuplexValues = std::to_array<CommandValue>({{"ON", 1}, {"OFF", 0}});

inline constexpr auto kStapleValues = std::to_array<CommandValue>({
    {"LEFTTOPSLANT", 34, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"RIGHTTOPSLANT", 33, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"TOP2", 65, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"LEFT2", 67, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"RIGHT2", 66, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"BOOKLET", 68, 0, kStapleOn, kBookletMakerOrFinMf},
    {"LEFTTOP", 50, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"RIGHTTOP", 49, 0, kStapleOn, kAnyFinisherWithoutBookletMaker},
    {"OFF", 0, kSwitchesOff, kStapleOff},
});

inline constexpr auto kPunchValues = std::to_array<CommandValue>({
    {"TOP", 1, 0, kPunchOn, kAnyTwoHolePunch},
    {"RIGHT", 2, 0, kPunchOn, kAnyTwoHolePunch},
    {"LEFT", 3, 0, kPunchOn, kAnyTwoHolePunch},
    {"TOP", 17, kPunchVariant, kPunchOn, kUsThreeHolePunch},
    {"RIGHT", 18, kPunchVariant, kPunchOn, kUsThreeHolePunch},
    {"LEFT", 19, kPunchVariant, kPunchOn, kUsThreeHolePunch},
    {"TOP", 33, kPunchVariant, kPunchOn, kEuropeFourHolePunch},
    {"RIGHT", 34, kPunchVariant, kPunchOn, kEuropeFourHolePunch},
    {"LEFT", 35, kPunchVariant, kPunchOn, kEuropeFourHolePunch},
    {"TOP", 49, kPunchVariant, kPunchOn, kNorthEuropeFourHolePunch},
    {"RIGHT", 50, kPunchVariant, kPunchOn, kNorthEuropeFourHolePunch},
    {"LEFT", 51, kPunchVariant, kPunchOn, kNorthEuropeFourHolePunch},
    {"OFF", 0, kSwitchesOff, kPunchOff},
});

// DEVMODE paper sizes that a PJL page size names.
inline constexpr auto kPageSizeValues = std::to_array<CommandValue>({
    {"A3", 8},
    {"A4", 9},
    {"A5", 11},
    {"JISB4", 12},
    {"JISB5", 13},
    {"LETTER", 1},
    {"LEGAL", 5},
    {"HALFLETTER", 6},
    {"LEDGER", 3},
    {"EXECUTIVE", 7},
    {"FGL", 514},
    {"FOLIO", 513},
    {"FOOLSCAP", 14},
    {"K8", 517},
    {"K16", 93},
    {"CUSTOM", 256},
});

inline constexpr auto kTrayPaperValues = Concat(std::to_array<CommandValue>({{"NONE", 0}}), kPageSizeValues);

// The stored custom sizes 384-392 are written as CUSTOM too.
inline constexpr auto kOutputPaperValues =
    Concat(std::to_array<CommandValue>({{"SAME", 1024}}), kPageSizeValues,
           std::to_array<CommandValue>({
               {"CUSTOM", 384, kSecondary},
               {"CUSTOM", 385, kSecondary},
               {"CUSTOM", 386, kSecondary},
               {"CUSTOM", 387, kSecondary},
               {"CUSTOM", 388, kSecondary},
               {"CUSTOM", 389, kSecondary},
               {"CUSTOM", 390, kSecondary},
               {"CUSTOM", 391, kSecondary},
               {"CUSTOM", 392, kSecondary},
           }));

inline constexpr auto kTrayOrientationValues =
    std::to_array<CommandValue>({{"PORTRAIT", 0}, {"LANDSCAPE", 1}});
inline constexpr auto kPageLayoutValues = std::to_array<CommandValue>({{"PORTRAIT", 1}, {"LANDSCAPE", 2}});

inline constexpr auto kMediaValues = std::to_array<CommandValue>({
    {"PLAINORRECYCLED", 300},
    {"PLAIN", 1},
    {"RECYCLED", 260},
    {"SPECIAL", 258},
    {"USERCOLOR1", 264},
    {"USERCOLOR2", 279},
    {"LETTERHEAD", 265},
    {"LABELS", 262},
    {"YELLOW", 280},
    {"GREEN", 281},
    {"BLUE", 282},
    {"PURPLE", 283},
    {"IVORY", 284},
    {"ORANGE", 285},
    {"PINK", 286},
    {"RED", 287},
    {"GRAY", 288},
    {"TRANSPARENCY", 2},
    {"THICK", 257},
    {"TABSTOCK", 272},
    {"TRANSLUCENT", 263},
    {"BOND", 268},
    {"PREPUNCHED", 267},
    {"PREPRINTED", 266},
    {"CARDSTOCK", 269},
});

inline constexpr auto kScaleTypeValues = std::to_array<CommandValue>({
    {"PAPERDEFSCALE", 2, 0, kScaleOn},
    {"PAPERSCALE", 1, 0, kScaleOn},
    {"OFF", 0, kSwitchesOff, kScaleOff},
});

inline constexpr auto kBindingValues = std::to_array<CommandValue>({
    {"LEFT", 3, 0, {}, kDuplexOn},
    {"RIGHT", 2, 0, {}, kDuplexOn},
    {"TOP", 1, 0, {}, kDuplexOn},
    {"LEFT", 19, kSecondary, {}, kDuplexOn},
    {"RIGHT", 18, kSecondary, {}, kDuplexOn},
    {"TOP", 17, kSecondary, {}, kDuplexOn},
    {"LEFT", 22, kSecondary, {}, kDuplexOn},
    {"RIGHT", 21, kSecondary, {}, kDuplexOn},
    {"TOP", 20, kSecondary, {}, kDuplexOn},
});

inline constexpr auto kNupValues = std::to_array<CommandValue>({
    {"2IN1P1", 1, 0, kTwoUp},
    {"2IN1P2", 2, 0, kTwoUp},
    {"2IN1P1", 3, kSecondary, kTwoUp},
    {"4IN1P1", 33, 0, kFourUp},
    {"4IN1P2", 37, 0, kFourUp},
    {"4IN1P3", 34, 0, kFourUp},
    {"4IN1P4", 38, 0, kFourUp},
    {"9IN1P1", 65, 0, kNineUp},
    {"9IN1P2", 69, 0, kNineUp},
    {"9IN1P3", 66, 0, kNineUp},
    {"9IN1P4", 70, 0, kNineUp},
    {"16IN1P1", 97, 0, kSixteenUp},
    {"16IN1P2", 101, 0, kSixteenUp},
    {"16IN1P3", 98, 0, kSixteenUp},
    {"16IN1P4", 102, 0, kSixteenUp},
    {"OFF", 0, kSwitchesOff, kNupOff},
});

inline constexpr auto kNupEnclosureValues = std::to_array<CommandValue>({
    {"CHAINSTITCH", 1, 0, {}, kNupOn},
    {"OFF", 0, 0, {}, kNupOn},
});

inline constexpr auto kResolutionValues = std::to_array<CommandValue>({
    {"600", 600, 0, kStandardMacro},
    {"1200", 1200, 0, kFineMacro},
});

inline constexpr auto kColorSelectValues = std::to_array<CommandValue>({{"MONO", 1}});

inline constexpr auto kSimplexBindingValues = std::to_array<CommandValue>({
    {"LEFT", 3, 0, {}, kDuplexOff},
    {"RIGHT", 2, 0, {}, kDuplexOff},
    {"TOP", 1, 0, {}, kDuplexOff},
    {"BOTTOM", 4, 0, {}, kDuplexOff},
});

inline constexpr auto kPunchHoleValues = std::to_array<CommandValue>({
    {"JP2", 1, 0, {}, kJapanTwoHolePunch},
    {"US2", 2, 0, {}, kUsTwoHolePunch},
    {"US3", 3, 0, {}, kUsThreeHolePunch},
    {"EU4", 4, 0, {}, kEuropeFourHolePunch},
    {"NEU4", 5, 0, {}, kNorthEuropeFourHolePunch},
});

inline constexpr auto kBookletValues = std::to_array<CommandValue>({
    {"BOOKLETF", 2, 0, {}, kDuplexOn},
    {"BOOKLETC", 1, 0, {}, kDuplexOn},
    {"OFF", 0},
});

}  // namespace kelm::command_values
