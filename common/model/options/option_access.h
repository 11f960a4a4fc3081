// Read access to a context's option database: the option of an item or a symbol, its type word,
// its declared default, its values and the name of the description's resource library.
//
// A context without a database (kinds 4 and above, or before a database is loaded) answers every
// query as for a missing option.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm {

// The base type of a type word: its low byte.
constexpr std::uint16_t BaseType(std::uint16_t type) { return type & 0x00ff; }

// The option of an item: ids with a slot (1-1164, 10001-10385) read their slot, other ids take
// the first option of the list for that item. Null for id 0 and for items without an option.
const OptionNode* FindOptionNode(const PrinterContext& context, ItemId item);
inline const OptionNode* GetOptionNode(const PrinterContext& context, ItemId item) {
    return FindOptionNode(context, item);
}
// The same on a database that is still being compiled, where id 0 also walks the list.
const OptionNode* FindOptionNode(const OptionDatabase& database, ItemId item);

// The option of an item row of the context's table; null for a row index past the table.
const OptionNode* GetOptionNodeOfRow(const PrinterContext& context, std::size_t rowIndex);

// The first option of the list with that symbol number, or null.
const OptionNode* FindOptionNodeBySymbol(const PrinterContext& context, SymbolId symbol);
inline const OptionNode* GetOptionNodeForSymbol(const PrinterContext& context, SymbolId symbol) {
    return FindOptionNodeBySymbol(context, symbol);
}

// The type word without the Identity and TypeUnknown flags, and the whole word; 0 without an
// option.
std::uint16_t GetOptionType(const PrinterContext& context, ItemId item);
std::uint16_t GetOptionTypeWord(const PrinterContext& context, ItemId item);

// The default the description declares, by the base type: PickOne-based types the value id at
// the default index (0 when the list is shorter), Boolean its flag, Numeric its number, String
// its default string id; 0 for other types and without an option or values.
std::uint32_t GetOptionDefault(const PrinterContext& context, ItemId item);
std::uint32_t GetDatabaseOptionDefault(const OptionDatabase& database, ItemId item);

// The option's value data, or null. For list types the default index is stored through
// `defaultIndex`; without an option it is left as it was.
const ValueData* GetOptionValues(const PrinterContext& context, ItemId item,
                                 std::uint16_t* defaultIndex = nullptr);

// The number of values of a list option; 0 for Boolean, Numeric and String options and for an
// option without values; -1 without an option.
std::int32_t CountOptionValues(const PrinterContext& context, ItemId item);

// The values of a PickOne- or PickMany-based option in description order; empty for other types.
std::span<const ListValue> GetListValues(const PrinterContext& context, const OptionNode& node);

// The value id of the option's value at `index`: for PickOne- and PickMany-based options the
// value's id, for String options the default string id (any index), else 0. When `valueRules` is
// given it receives the per-value rules of the option's rule record for a nonzero id, else an
// empty list; IsValueHidden and IsValueDisabled take the option and the id.
std::uint32_t GetValueEntryId(const PrinterContext& context, const OptionNode& node, std::size_t index,
                              std::span<const ValueRule>* valueRules = nullptr);

// The "UIResDLLName" of the description, the base of the language and bitmap library names;
// empty when it names none.
std::u16string_view GetResourceLibraryName(const PrinterContext& context);

}  // namespace kelm
