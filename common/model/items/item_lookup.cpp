#include "model/items/item_lookup.h"

#include <algorithm>
#include <ranges>

namespace kelm {
namespace {

// Ids above this follow the dense ids in the table.
constexpr ItemId kHighIdBase = 10000;

const ModelDescriptor& TablesOf(const PrinterContext* context) {
    return context && context->tables ? *context->tables : GetModelDescriptor();
}

// The row index at which the dense numbering of ids first breaks; 0 when it never does.
std::size_t FindDenseBreak(std::span<const ItemRow> rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].id != rows[i - 1].id + 1)
            return i;
    }
    return 0;
}

// The tables are constant and shared by every context, so the break is found once.
std::size_t DenseBreak(std::span<const ItemRow> rows) {
    static const std::size_t position = FindDenseBreak(rows);
    return position;
}

const ItemRow* SearchItemRow(std::span<const ItemRow> rows, ItemId id) {
    auto found = std::ranges::lower_bound(rows, id, {}, &ItemRow::id);
    if (found != rows.end() && found->id == id)
        return &*found;
    // The ids are ascending in the table; a row out of order is still found.
    auto any = std::ranges::find(rows.rbegin(), rows.rend(), id, &ItemRow::id);
    return any != rows.rend() ? &*any : nullptr;
}

// The first row that `matches`, or null.
template <typename Row, typename Matches>
const Row* FirstWhere(std::span<const Row> rows, Matches matches) {
    auto found = std::ranges::find_if(rows, matches);
    return found != rows.end() ? &*found : nullptr;
}

// The first row whose `member` equals `value`, or null.
template <typename Row, typename Value, typename Member>
const Row* FirstWith(std::span<const Row> rows, const Value& value, Member Row::*member) {
    return FirstWhere(rows, [&](const Row& row) { return row.*member == value; });
}

// The first row whose name `member` is `name` exactly; rows without a name match nothing.
template <typename Row>
const Row* FirstNamed(std::span<const Row> rows, std::string_view name, const char* Row::*member) {
    return FirstWhere(rows,
                      [&](const Row& row) { return row.*member && std::string_view(row.*member) == name; });
}

}  // namespace

const ItemRow* FindItemRow(const PrinterContext& context, ItemId id) {
    if (id == 0)
        return nullptr;
    std::span<const ItemRow> rows = TablesOf(&context).items;
    std::size_t position = id;
    if (id > kHighIdBase) {
        std::size_t denseBreak = DenseBreak(rows);
        if (denseBreak != 0)
            position = id - kHighIdBase + denseBreak;
    }
    // A direct hit is checked, so an id the table lacks never lands on another item's row.
    if (position <= rows.size() && rows[position - 1].id == id)
        return &rows[position - 1];
    return SearchItemRow(rows, id);
}

const ItemRow* FindItemRowBySymbol(const PrinterContext& context, SymbolId symbol) {
    if (symbol == 0)
        return nullptr;
    if (const ItemRow* row = FirstWith(TablesOf(&context).items, symbol, &ItemRow::symbol))
        return row;
    const SymbolNameRow* name = FindSymbolByNumber(symbol);
    return name ? FindItemRow(context, name->item) : nullptr;
}

const SymbolNameRow* FindSymbolByNumber(SymbolId symbol) {
    return FirstWith(GetModelDescriptor().symbols, symbol, &SymbolNameRow::number);
}

const SymbolNameRow* FindSymbolByName(std::string_view name) {
    return FirstNamed(GetModelDescriptor().symbols, name, &SymbolNameRow::name);
}

const wchar_t* GetItemKeyName(const PrinterContext& context, ItemId id) {
    const ItemRow* row = FindItemRow(context, id);
    return row ? row->keyName : nullptr;
}

const ValueNameRow* FindValueNameByValue(ItemId item, std::uint32_t valueId) {
    auto sameId = [&](const ValueNameRow& row) {
        return row.item == item &&
               static_cast<std::uint16_t>(row.valueId) == static_cast<std::uint16_t>(valueId);
    };
    return FirstWhere(GetModelDescriptor().valueNames, sameId);
}

const ValueNameRow* FindValueNameByName(std::string_view keyword) {
    return FirstNamed(GetModelDescriptor().valueNames, keyword, &ValueNameRow::keyword);
}

const PageRecord* FindPage(const PrinterContext& context, std::uint16_t dialogId) {
    return FirstWith(TablesOf(&context).pages, dialogId, &PageRecord::dialogId);
}

const ControlRecord* GetPageControl(const PageRecord* page, std::size_t index) {
    if (!page || index >= page->controlCount || index >= page->controls.size())
        return nullptr;
    return &page->controls[index];
}

namespace {

template <typename Matches>
const ControlRecord* FindControlWhere(const PrinterContext& context, const PageRecord* page,
                                      Matches matches) {
    auto search = [&](const PageRecord& one) -> const ControlRecord* {
        for (std::size_t i = 0; const ControlRecord* control = GetPageControl(&one, i); ++i) {
            if (matches(*control))
                return control;
        }
        return nullptr;
    };
    if (page)
        return search(*page);
    for (const PageRecord& one : TablesOf(&context).pages) {
        if (const ControlRecord* control = search(one))
            return control;
    }
    return nullptr;
}

}  // namespace

const ControlRecord* FindControl(const PrinterContext& context, const PageRecord* page,
                                 std::uint16_t controlId) {
    return FindControlWhere(context, page, [&](const ControlRecord& c) { return c.controlId == controlId; });
}

const ControlRecord* FindControlBySymbol(const PrinterContext& context, const PageRecord* page,
                                         SymbolId symbol) {
    return FindControlWhere(context, page, [&](const ControlRecord& c) { return c.symbol == symbol; });
}

const ItemRow* FindControlItemRow(const PrinterContext& context, const ControlRecord* control,
                                  SymbolId symbol) {
    return control != nullptr ? FindItemRow(context, control->item) : FindItemRowBySymbol(context, symbol);
}

const ItemRow* FindControlItemRow(const PrinterContext& context, std::uint16_t dialogId,
                                  std::uint16_t controlId, SymbolId symbol) {
    const PageRecord* page = FindPage(context, dialogId);
    return FindControlItemRow(context, page ? FindControl(context, page, controlId) : nullptr, symbol);
}

const MessageRow* FindMessage(const PrinterContext* context, SymbolId symbol) {
    return FirstWith(TablesOf(context).messages, symbol, &MessageRow::symbol);
}

const MessageRow* FindMessageByName(const PrinterContext* context, std::string_view name) {
    return FirstNamed(TablesOf(context).messages, name, &MessageRow::name);
}

}  // namespace kelm
