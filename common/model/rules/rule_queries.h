// The questions that the user interface, the capability answers and the validation ask of an
// option's rules under the current settings: is the option or one of its values hidden or
// disabled, and which of its alerts is active.
//
// Missing rule records, lists and conditions count as absent: nothing is hidden or disabled and
// no alert fires. A condition that reads an unknown item is false.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// The option's rule record, or null.
const RuleRecord* GetRuleRecord(const PrinterContext& context, const OptionNode* node);

// The first record of the database's rule list for that option symbol, or null.
const RuleRecord* FindRuleRecord(const PrinterContext& context, SymbolId symbol);

// The first per-value rule of the record for that value id (compared as 16-bit numbers), or null.
const ValueRule* FindValueRule(const PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId);

// The first alert of the record with that message symbol, or null.
const Alert* FindAlertEntry(const PrinterContext& context, const RuleRecord* rule, SymbolId message);

// Value id 0 asks about the option itself, any other id about that value.
bool EvaluateHideRule(PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId);
bool EvaluateDisableRule(PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId);
bool IsValueHidden(PrinterContext& context, const OptionNode* node, std::uint32_t valueId);
bool IsValueDisabled(PrinterContext& context, const OptionNode* node, std::uint32_t valueId);

// Whether the option of the symbol is hidden; false for symbol 0 and a symbol without an option.
bool IsOptionHiddenBySymbol(PrinterContext& context, SymbolId symbol);

// The message symbol of the first alert whose condition holds; 0 when none does. An alert
// without a condition never fires.
SymbolId FirstActiveAlertMessage(PrinterContext& context, std::span<const Alert> alerts);
SymbolId GetActiveAlert(PrinterContext& context, const OptionNode* node);

}  // namespace kelm
