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
    auto any = std::ranges::find(rows | std::views::reverse, id, &ItemRow::id);
    return any != (rows | std::views::reverse).end() ? &*any : nullptr;
}

bool NameIs(const char* name, std::string_view wanted) { return name && std::string_view(name) == wanted; }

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
    std::span<const ItemRow> rows = TablesOf(&context).items;
    auto found = std::ranges::find(rows, symbol, &ItemRow::symbol);
    if (found != rows.end())
        return &*found;
    const SymbolNameRow* name = FindSymbolByNumber(symbol);
    return name ? FindItemRow(context, name->item) : nullptr;
}

const SymbolNameRow* FindSymbolByNumber(SymbolId symbol) {
    std::span<const SymbolNameRow> rows = GetModelDescriptor().symbols;
    auto found = std::ranges::find(rows, symbol, &SymbolNameRow::number);
    return found != rows.end() ? &*found : nullptr;
}

const SymbolNameRow* FindSymbolByName(std::string_view name) {
    for (const SymbolNameRow& row : GetModelDescriptor().symbols) {
        if (NameIs(row.name, name))
            return &row;
    }
    return nullptr;
}

const wchar_t* GetItemKeyName(const PrinterContext& context, ItemId id) {
    const ItemRow* row = FindItemRow(context, id);
    return row ? row->keyName : nullptr;
}

const ValueNameRow* FindValueNameByValue(ItemId item, std::uint32_t valueId) {
    for (const ValueNameRow& row : GetModelDescriptor().valueNames) {
        if (row.item == item &&
            static_cast<std::uint16_t>(row.valueId) == static_cast<std::uint16_t>(valueId))
            return &row;
    }
    return nullptr;
}

const ValueNameRow* FindValueNameByName(std::string_view keyword) {
    for (const ValueNameRow& row : GetModelDescriptor().valueNames) {
        if (NameIs(row.keyword, keyword))
            return &row;
    }
    return nullptr;
}

const PageRecord* FindPage(const PrinterContext& context, std::uint16_t dialogId) {
    std::span<const PageRecord> pages = TablesOf(&context).pages;
    auto found = std::ranges::find(pages, dialogId, &PageRecord::dialogId);
    return found != pages.end() ? &*found : nullptr;
}

const PageRecord* FindPageByName(const PrinterContext* context, std::string_view name) {
    for (const PageRecord& page : TablesOf(context).pages) {
        if (NameIs(page.name, name))
            return &page;
    }
    return nullptr;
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

const ControlRecord* FindControlByName(const PrinterContext& context, const PageRecord* page,
                                       std::string_view name) {
    const SymbolNameRow* symbol = FindSymbolByName(name);
    return symbol ? FindControlBySymbol(context, page, symbol->number) : nullptr;
}

std::size_t GetMessageCount(const PrinterContext& context) { return TablesOf(&context).messages.size(); }

const MessageRow* GetMessageRow(const PrinterContext& context, std::size_t index) {
    std::span<const MessageRow> messages = TablesOf(&context).messages;
    return index < messages.size() ? &messages[index] : nullptr;
}

const MessageRow* FindMessage(const PrinterContext* context, SymbolId symbol) {
    std::span<const MessageRow> messages = TablesOf(context).messages;
    auto found = std::ranges::find(messages, symbol, &MessageRow::symbol);
    return found != messages.end() ? &*found : nullptr;
}

const MessageRow* FindMessageByName(const PrinterContext* context, std::string_view name) {
    for (const MessageRow& message : TablesOf(context).messages) {
        if (NameIs(message.name, name))
            return &message;
    }
    return nullptr;
}

}  // namespace kelm
