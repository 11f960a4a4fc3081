// The descriptions that the benchmarks compile, and the PPD files of the same size and shape that
// the reference reads: the same options with the same values, defaults and commands, and one
// two-term condition for each constraint.
//
// A plan is made from the model tables, so that every name of the description resolves. Both
// texts are written from the one plan, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelm/model.h"

namespace kelm::bench {

inline constexpr std::size_t kValuesPerOption = 8;

struct PlanValue {
    std::string keyword;
    std::uint16_t valueId;
};

struct PlanOption {
    std::string name;  // the option's symbol name
    ItemId item;
    std::vector<PlanValue> values;  // kValuesPerOption of them; the first is the default
};

// The first option's value and the second option's value together conflict: the description's
// condition (first == value) && (second == value) holds.
struct PlanConstraint {
    std::size_t first;
    std::size_t firstValue;
    std::size_t second;
    std::size_t secondValue;
};

struct DescriptionPlan {
    std::vector<PlanOption> options;
    std::vector<PlanConstraint> constraints;
};

// The symbols that name the options of a plan: all symbols of items, or one symbol for each item
// that holds a number in the settings, so that conditions on the options can be evaluated. Only
// names that a PPD file can carry are taken.
enum class OptionSource { ItemSymbols, NumberItems };

// How many options a plan can have.
std::size_t PlannableOptionCount(OptionSource source);

// Options in symbol order, each with its item's own values first; the first value of each
// constraint's first option is that option's default. Nothing when the model has too few symbols.
std::optional<DescriptionPlan> MakePlan(OptionSource source, std::size_t optionCount,
                                        std::size_t constraintCount);

// The plan as a model description: each option with its command frame, default and values, and
// for each option that has constraints an Alert block of their conditions tied to it by
// "Exclusive". Lines end in CR LF.
std::string WriteDescription(const DescriptionPlan& plan);

// The plan as a PPD file: each option with its order dependency, default and choices, and one
// UIConstraints line for each constraint. Lines end in CR LF.
std::string WritePpd(const DescriptionPlan& plan);

}  // namespace kelm::bench
