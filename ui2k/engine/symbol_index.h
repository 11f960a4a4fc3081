// The first item row, symbol name and option of each symbol number, made once for a binding: the
// controls of every page find theirs here rather than each walking the tables.
#pragma once

#include <unordered_map>

#include "engine/sheet_work.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"

namespace kelm::ui {

class SymbolIndex {
public:
    explicit SymbolIndex(const PrinterContext& context) : context_(context) {
        for (const ItemRow& row : context.tables->items) {
            if (row.symbol != 0)
                rows_.try_emplace(row.symbol, &row);
        }
        for (const SymbolNameRow& name : GetModelDescriptor().symbols)
            names_.try_emplace(name.number, &name);
        if (context.options != nullptr) {
            for (const OptionNode& node : context.options->options)
                options_.try_emplace(node.symbol, &node);
        }
    }

    // What FindItemRowBySymbol answers: a symbol that names no row directly stands for the item
    // its name belongs to.
    const ItemRow* Row(SymbolId symbol) const {
        if (const auto found = rows_.find(symbol); found != rows_.end())
            return found->second;
        const auto name = names_.find(symbol);
        return symbol != 0 && name != names_.end() ? FindItemRow(context_, name->second->item) : nullptr;
    }

    // What GetOptionNodeForSymbol answers.
    const OptionNode* Option(SymbolId symbol) const {
        const auto found = options_.find(symbol);
        return found != options_.end() ? found->second : nullptr;
    }

private:
    const PrinterContext& context_;
    std::unordered_map<SymbolId, const ItemRow*> rows_;
    std::unordered_map<SymbolId, const SymbolNameRow*> names_;
    std::unordered_map<SymbolId, const OptionNode*> options_;
};

}  // namespace kelm::ui
