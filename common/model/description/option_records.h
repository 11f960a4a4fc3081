// Access to the options and value data that a compile pass is building.
//
// A statement that assumes an option type (NumericValue, StringValue, PageValue, SlotPaper, TTFS,
// values and defaults) acts only on options of that type, so value data is only ever of the kind
// its option's type word gives, and the cache writes each record with its own layout.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "model/description/compile_state.h"

namespace kelm::description {

// The first option declared with the symbol, or kNone.
std::int32_t FirstOptionOfSymbol(const CompileState& state, SymbolId symbol);

// The option that value statements of the open block act on: the first one with the open symbol,
// whose value data its variants share. kNone when no block is open.
std::int32_t OpenBaseOption(const CompileState& state);

// The option that default, close and command statements of the open block act on: the first one
// with the open symbol and variant field. kNone when no block is open.
std::int32_t OpenVariantOption(const CompileState& state);

// The option's value data of type Record, created when it has none; null when it has data of
// another kind.
template <class Record>
Record* EnsureValueRecord(CompileState& state, std::int32_t option) {
    OptionNode& node = state.database.options[option];
    if (node.values == kNone) {
        state.valuePool.emplace_back(std::in_place_type<Record>);
        node.values = static_cast<std::int32_t>(state.valuePool.size() - 1);
    }
    return std::get_if<Record>(&state.valuePool[node.values]);
}

// Adds a value at the end of a list option's values unless one of the same id is there.
void AppendListValue(CompileState& state, std::int32_t option, ListValue value);

// The value of that id in the list of a value-data handle, or null.
ListValue* FindListValue(CompileState& state, std::int32_t handle, std::uint16_t valueId);
// Its position in the list, or kNone.
std::int32_t ListValuePosition(const CompileState& state, std::int32_t handle, std::uint16_t valueId);

// The value id of a keyword, reporting a keyword that the tables do not hold.
std::optional<std::uint16_t> FindValueReported(CompileState& state, std::string_view keyword);

}  // namespace kelm::description
