// Look-ups over the model tables: item rows by id or symbol, symbol and value names, pages,
// their controls and the messages of the description's alerts.
//
// Every look-up gives null (or 0) when nothing matches. Forms that take a context pointer accept
// null and then search the library's own tables, which every context shares.
#pragma once

#include <cstddef>
#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// The row of an item id; null for id 0 and for ids the table lacks. Ids above 10000 follow the
// dense ids in the table, so both ranges are found by index.
const ItemRow* FindItemRow(const PrinterContext& context, ItemId id);

// The row that carries the symbol number, else the row of the item the symbol names; null for
// symbol 0.
const ItemRow* FindItemRowBySymbol(const PrinterContext& context, SymbolId symbol);

const SymbolNameRow* FindSymbolByNumber(SymbolId symbol);

// Exact, case-sensitive.
const SymbolNameRow* FindSymbolByName(std::string_view name);

// The item's name in settings files; null when it has none.
const wchar_t* GetItemKeyName(const PrinterContext& context, ItemId id);

// The value name of an option value of an item; value ids compare as 16-bit numbers.
const ValueNameRow* FindValueNameByValue(ItemId item, std::uint32_t valueId);
const ValueNameRow* FindValueNameByName(std::string_view keyword);

const PageRecord* FindPage(const PrinterContext& context, std::uint16_t dialogId);

// The index-th control of a page; null for a null page or an index past its controls.
const ControlRecord* GetPageControl(const PageRecord* page, std::size_t index);

// Controls of the given page, or of every page in table order when `page` is null.
const ControlRecord* FindControl(const PrinterContext& context, const PageRecord* page,
                                 std::uint16_t controlId);
const ControlRecord* FindControlBySymbol(const PrinterContext& context, const PageRecord* page,
                                         SymbolId symbol);

// The row of the item that a control edits: the item its record binds, or, where the model has
// no record of the control (null), the item that the control's symbol names, since a control
// edits the item its symbol names. Null when neither gives a row.
const ItemRow* FindControlItemRow(const PrinterContext& context, const ControlRecord* control,
                                  SymbolId symbol);
// The same for control `controlId` of dialog `dialogId`.
const ItemRow* FindControlItemRow(const PrinterContext& context, std::uint16_t dialogId,
                                  std::uint16_t controlId, SymbolId symbol);

const MessageRow* FindMessage(const PrinterContext* context, SymbolId symbol);
const MessageRow* FindMessageByName(const PrinterContext* context, std::string_view name);

}  // namespace kelm
