// Condition chains of the command table: which settings a PJL value needs, which settings go with
// it, and when a whole variable applies.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// How a term is joined to the term after it.
enum class Join : std::uint8_t {
    Or = 0,
    And = 1,
};

// One term of a chain: it holds when the item's stored value equals `value`.
//
// A chain is read in order and "or" binds tighter than "and", so it is a conjunction of or-groups:
// {a Or, b And, c Or, d} means (a or b) and (c or d). A group ends at a term joined by And or at
// the end of the chain; the join of the last term does not matter. An empty chain holds.
//
// Chains of settings that go with a value, and test settings, are read as item = value pairs.
struct ConditionTerm {
    Join join;
    ItemId item;
    std::uint32_t value;
};

// The value a term tests when none is given: an installed option or a switch that is on.
inline constexpr std::uint32_t kTermOn = 1;

// A term joined to the next one by "or".
constexpr ConditionTerm Or(ItemId item, std::uint32_t value = kTermOn) { return {Join::Or, item, value}; }
// A term joined to the next one by "and", or the last term of a chain.
constexpr ConditionTerm And(ItemId item, std::uint32_t value = kTermOn) { return {Join::And, item, value}; }

// Evaluates a chain with `read(item)`, which gives the stored value to compare with, or nothing
// for a term that is to count as absent (its join included).
template <class ReadItem>
bool ChainHolds(std::span<const ConditionTerm> chain, ReadItem&& read) {
    bool groupOpen = false;
    bool groupHolds = false;
    for (const ConditionTerm& term : chain) {
        const std::optional<std::uint32_t> value = read(term.item);
        if (!value) {
            continue;
        }
        groupOpen = true;
        groupHolds = groupHolds || *value == term.value;
        if (term.join == Join::And) {
            if (!groupHolds) {
                return false;
            }
            groupOpen = false;
            groupHolds = false;
        }
    }
    return !groupOpen || groupHolds;
}

// The copy in the private DEVMODE of an installed-option item of the printer configuration: the
// five option words 10014, 10046, 10078, 10290 and 10322 (32 items each) are mirrored, in order,
// by the support words at items 244, 276, 308, 412 and 479. Nothing for any other item.
std::optional<ItemId> FindConfigurationMirror(ItemId item);

// True when the chain holds over the context's current values.
bool EvaluateItemCondition(const PrinterContext& context, std::span<const ConditionTerm> chain);

// True when the chain holds with every configuration item read through its DEVMODE mirror; terms on
// items without a mirror are left out. Command entries test their own condition this way, so that
// the options of the document's printer decide.
bool EvaluateOptionCondition(const PrinterContext& context, std::span<const ConditionTerm> chain);

}  // namespace kelm
