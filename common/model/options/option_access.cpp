#include "model/options/option_access.h"

#include <algorithm>
#include <variant>

#include "model/options/database_records.h"

namespace kelm {
namespace {

const OptionNode* WalkOptionList(const OptionDatabase& database, ItemId item) {
    auto found = std::ranges::find(database.options, item, &OptionNode::item);
    return found == database.options.end() ? nullptr : &*found;
}

const OptionNode* FindSlottedOption(const OptionDatabase& database, ItemId item) {
    const std::int32_t* option = RecordAt(database.itemSlots, ItemSlotIndex(item));
    return option ? RecordAt(database.options, *option) : nullptr;
}

std::uint32_t DeclaredDefault(const OptionDatabase& database, const OptionNode* node) {
    if (!node)
        return 0;
    const ValueData* data = RecordAt(database.values, node->values);
    if (!data)
        return 0;
    switch (BaseType(node->type)) {
        case UiType::PickOne: {
            const auto* list = std::get_if<std::vector<ListValue>>(data);
            const ListValue* value = list ? RecordAt(*list, node->defaultIndex) : nullptr;
            return value ? value->valueId : 0;
        }
        case UiType::Boolean: {
            const auto* boolean = std::get_if<BooleanValue>(data);
            return boolean ? boolean->defaultValue : 0;
        }
        case UiType::Numeric: {
            const auto* numeric = std::get_if<NumericValue>(data);
            return numeric ? static_cast<std::uint32_t>(numeric->defaultValue) : 0;
        }
        case UiType::String: {
            const auto* text = std::get_if<StringValue>(data);
            return text ? text->defaultStringId : 0;
        }
        default:
            return 0;
    }
}

bool IsListBase(std::uint16_t type) {
    return BaseType(type) == UiType::PickOne || BaseType(type) == UiType::PickMany;
}

}  // namespace

const OptionNode* FindOptionNode(const PrinterContext& context, ItemId item) {
    if (item == 0 || !context.options)
        return nullptr;
    if (ItemSlotIndex(item) != kNone)
        return FindSlottedOption(*context.options, item);
    return WalkOptionList(*context.options, item);
}

const OptionNode* FindOptionNode(const OptionDatabase& database, ItemId item) {
    if (ItemSlotIndex(item) != kNone)
        return FindSlottedOption(database, item);
    return WalkOptionList(database, item);
}

const OptionNode* GetOptionNodeOfRow(const PrinterContext& context, std::size_t rowIndex) {
    if (!context.tables || rowIndex >= context.tables->items.size())
        return nullptr;
    return FindOptionNode(context, context.tables->items[rowIndex].id);
}

const OptionNode* FindOptionNodeBySymbol(const PrinterContext& context, SymbolId symbol) {
    if (!context.options)
        return nullptr;
    const auto& options = context.options->options;
    auto found = std::ranges::find(options, symbol, &OptionNode::symbol);
    return found == options.end() ? nullptr : &*found;
}

std::uint16_t GetOptionType(const PrinterContext& context, ItemId item) {
    return GetOptionTypeWord(context, item) & ~UiType::FlagMask;
}

std::uint16_t GetOptionTypeWord(const PrinterContext& context, ItemId item) {
    const OptionNode* node = FindOptionNode(context, item);
    return node ? node->type : 0;
}

std::uint32_t GetOptionDefault(const PrinterContext& context, ItemId item) {
    return context.options ? DeclaredDefault(*context.options, FindOptionNode(context, item)) : 0;
}

std::uint32_t GetDatabaseOptionDefault(const OptionDatabase& database, ItemId item) {
    return DeclaredDefault(database, FindOptionNode(database, item));
}

const ValueData* GetOptionValues(const PrinterContext& context, ItemId item, std::uint16_t* defaultIndex) {
    const OptionNode* node = FindOptionNode(context, item);
    if (!node)
        return nullptr;
    if (defaultIndex && (node->type & UiType::ListBit))
        *defaultIndex = node->defaultIndex;
    return RecordAt(context.options->values, node->values);
}

std::int32_t CountOptionValues(const PrinterContext& context, ItemId item) {
    const OptionNode* node = FindOptionNode(context, item);
    if (!node)
        return -1;
    const std::uint16_t type = node->type & ~UiType::FlagMask;
    if (type == UiType::Boolean || type == UiType::Numeric || type == UiType::String)
        return 0;
    const ValueData* data = RecordAt(context.options->values, node->values);
    const auto* list = data ? std::get_if<std::vector<ListValue>>(data) : nullptr;
    return list ? static_cast<std::int32_t>(list->size()) : 0;
}

std::span<const ListValue> GetListValues(const PrinterContext& context, const OptionNode& node) {
    if (!context.options || !IsListBase(node.type))
        return {};
    const ValueData* data = RecordAt(context.options->values, node.values);
    const auto* list = data ? std::get_if<std::vector<ListValue>>(data) : nullptr;
    return list ? std::span<const ListValue>(*list) : std::span<const ListValue>();
}

std::uint32_t GetValueEntryId(const PrinterContext& context, const OptionNode& node, std::size_t index,
                              std::span<const ValueRule>* valueRules) {
    std::uint32_t id = 0;
    if (IsListBase(node.type)) {
        std::span<const ListValue> values = GetListValues(context, node);
        id = index < values.size() ? values[index].valueId : 0;
    } else if (BaseType(node.type) == UiType::String && context.options) {
        const ValueData* data = RecordAt(context.options->values, node.values);
        const auto* text = data ? std::get_if<StringValue>(data) : nullptr;
        id = text ? text->defaultStringId : 0;
    }
    if (valueRules) {
        *valueRules = {};
        const RuleRecord* rule = context.options ? RecordAt(context.options->rules, node.rule) : nullptr;
        if (id != 0 && rule)
            *valueRules = ListAt(context.options->valueRuleLists, rule->valueRules);
    }
    return id;
}

std::u16string_view GetResourceLibraryName(const PrinterContext& context) {
    return context.options ? std::u16string_view(context.options->resourceLibraryName)
                           : std::u16string_view();
}

}  // namespace kelm
