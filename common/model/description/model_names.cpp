#include "model/description/model_names.h"

namespace kelm::description {
namespace {

template <class Map>
std::optional<typename Map::mapped_type> Find(const Map& map, typename Map::key_type key) {
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

}  // namespace

ModelNames::ModelNames(const ModelDescriptor& model) {
    symbols_.reserve(model.symbols.size());
    for (const SymbolNameRow& row : model.symbols) {
        if (row.name)
            symbols_.emplace(row.name, SymbolName{row.number, row.item});
    }
    values_.reserve(model.valueNames.size());
    for (const ValueNameRow& row : model.valueNames) {
        if (row.keyword)
            values_.emplace(row.keyword, static_cast<std::uint16_t>(row.valueId));
    }
    for (const PageRecord& page : model.pages) {
        if (page.name)
            pages_.emplace(page.name, page.dialogId);
        for (const ControlRecord& control : page.controls)
            controls_.emplace(control.symbol, control.controlId);
    }
    for (const MessageRow& row : model.messages) {
        if (row.name)
            messages_.emplace(row.name, row.symbol);
    }
}

std::optional<SymbolName> ModelNames::FindSymbol(std::string_view name) const { return Find(symbols_, name); }

std::optional<std::uint16_t> ModelNames::FindValue(std::string_view keyword) const {
    return Find(values_, keyword);
}

std::optional<std::uint16_t> ModelNames::FindPage(std::string_view name) const { return Find(pages_, name); }

std::optional<SymbolId> ModelNames::FindMessage(std::string_view name) const { return Find(messages_, name); }

std::optional<std::uint16_t> ModelNames::FindControl(std::string_view symbolName) const {
    const std::optional<SymbolName> symbol = FindSymbol(symbolName);
    if (!symbol)
        return std::nullopt;
    return Find(controls_, symbol->symbol);
}

}  // namespace kelm::description
