// The evaluator of the description's compiled conditions.
//
// A condition is a postfix array of cells ended by the end operator: items push their current
// value id (derived items their computed value, text items the length of their text), literals
// push their 16-bit number, operators pop their operands and push 0 or 1. Values are 32-bit and
// compare unsigned; there is no precedence, the compiler has already ordered the cells. A cell of
// an unknown kind or operator is passed over.
//
// The values live on the context's evaluator stack, shared by nested evaluations (the library's
// page-extension hook may evaluate conditions of its own); each evaluation leaves the depth as it
// found it. Derived items are computed here from the settings and evaluate no condition. Nothing
// is allocated.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// The value that the end cell pops; 0 for no cells, a condition without an end cell or a value,
// a condition that reads an item the model does not know or has no value for, and one that would
// reach outside the stack.
std::uint32_t EvaluateCondition(std::span<const ConditionCell> cells, PrinterContext& context);

// The condition of that index in the context's database; 0 for no condition.
std::uint32_t EvaluateConditionAt(std::int32_t condition, PrinterContext& context);

// The stack itself. A push onto a full stack is dropped and a pop of an empty one gives 0.
void PushEvaluatorValue(PrinterContext& context, std::uint32_t value);
std::uint32_t PopEvaluatorValue(PrinterContext& context);

// Whether an item that the condition reads, up to its end cell, is marked changed.
bool ConditionUsesChangedItem(const PrinterContext& context, std::span<const ConditionCell> cells);

}  // namespace kelm
