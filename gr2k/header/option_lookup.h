// What the header texts read of the option database and of the printer: options by symbol and
// variant, their commands and values, keywords of stored values, and the log-file name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::rendering {

// The first option of that symbol whose variant is `variant` or which mirrors another option
// (Identity matches every variant); null without one or without a database.
const OptionNode* FindOptionNodeVariant(SymbolId symbol, std::uint16_t variant,
                                        const PrinterContext& context);

// The base type (low byte of the type word) of the item's option; 0 without an option.
std::uint8_t GetOptionTypeByte(ItemId item, const PrinterContext& context);

// The prefix and suffix of the option's command; null when it has none.
const OptionCommand* GetOptionAffixes(const PrinterContext& context, const OptionNode& option);

// The option's value data of one kind; null when it has other data or none.
template <class Data>
const Data* GetOptionData(const PrinterContext& context, const OptionNode& option) {
    if (context.options == nullptr || option.values < 0 ||
        static_cast<std::size_t>(option.values) >= context.options->values.size())
        return nullptr;
    return std::get_if<Data>(&context.options->values[option.values]);
}

// The value of a list option with that value id, compared as 16-bit numbers; null without one.
const ListValue* FindListValue(const PrinterContext& context, const OptionNode& option,
                               std::uint32_t valueId);

// The command text of a stored value of the item: for a PickOne-based option the command of the
// value whose id maps to it, for a Boolean option the text for on (nonzero) or off (0). Empty for
// other types, without an option or without a text.
std::string_view GetOptionKeyword(const PrinterContext& context, ItemId item, std::uint32_t storedValue);

// Whether the item's current value is one of `values`.
bool ItemValueInList(const PrinterContext& context, ItemId item, std::initializer_list<std::uint32_t> values);

// The printer's "LogFileName" (at most 259 characters); empty when it cannot be read.
std::wstring ReadLogFileName(const PrinterContext& context);

}  // namespace kelm::rendering
