// The names that descriptions use, looked up in the model tables: symbol names, value keywords,
// page names, message names and the control ids of control symbols.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "kelm/model.h"

namespace kelm::description {

struct SymbolName {
    SymbolId symbol;
    ItemId item;  // 0 when the symbol names no settings item
};

// An index of the names of one model database. Where a name stands in several rows, the first
// row counts. The tables must outlive the index.
class ModelNames {
public:
    explicit ModelNames(const ModelDescriptor& model);

    std::optional<SymbolName> FindSymbol(std::string_view name) const;
    std::optional<std::uint16_t> FindValue(std::string_view keyword) const;  // value id
    std::optional<std::uint16_t> FindPage(std::string_view name) const;      // dialog id
    std::optional<SymbolId> FindMessage(std::string_view name) const;
    // The control id of the first control, over the pages in order, whose symbol has this name.
    std::optional<std::uint16_t> FindControl(std::string_view symbolName) const;

private:
    std::unordered_map<std::string_view, SymbolName> symbols_;
    std::unordered_map<std::string_view, std::uint16_t> values_;
    std::unordered_map<std::string_view, std::uint16_t> pages_;
    std::unordered_map<std::string_view, SymbolId> messages_;
    std::unordered_map<SymbolId, std::uint16_t> controls_;
};

// The index of the compiled-in model tables, built on first use.
const ModelNames& ModelTableNames();

}  // namespace kelm::description
