// The action lists (Transact lists) that description rules attach to options, to the buttons of
// alerts and to named entries.
//
// Each entry whose condition holds, or that has none, runs its actions in order: an action on an
// item writes its value to the item (a value id, or for a text item the id of a resource
// string); an action on wdmBuiltInFunc runs the built-in function its value names, where the
// library's traits ask for that; an action that names a dialog ends the whole run, and the caller
// opens that dialog.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// The dialog id of the action that ended the run, or 0 after the last entry. An entry with the
// same condition as the entry before it, when that was false, is passed over without a second
// evaluation.
std::uint16_t RunTransactList(PrinterContext& context, std::span<const Transact> entries);

// The actions of the option's rule record; 0 without one.
std::uint16_t RunOptionTransact(PrinterContext& context, const OptionNode* node);

// The actions of the rule record of a symbol, such as the named entry KLX_ConvertDevmode; 0
// without one.
std::uint16_t RunSymbolActions(PrinterContext& context, SymbolId symbol);

// The reaction of an alert to the pressed button (a dialog result, IDOK upward): its action list
// runs and its result is dropped. Nothing happens for a null alert or a button without a
// reaction. Gives the reaction that ran, or null: it also names the control of a page that takes
// the keyboard focus, which the property sheets move there when that page is open.
const AlertReaction* RunAlertButtonReaction(PrinterContext& context, const Alert* alert,
                                            std::uint16_t button);

// RunAlertButtonReaction on the option's alert with that message; nothing without one.
void RunAlertAction(PrinterContext& context, const OptionNode* node, SymbolId message, std::uint16_t button);

}  // namespace kelm
