#include "header/option_lookup.h"

#include <algorithm>
#include <array>
#include <span>

#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm::rendering {

const OptionNode* FindOptionNodeVariant(SymbolId symbol, std::uint16_t variant,
                                        const PrinterContext& context) {
    if (context.options == nullptr)
        return nullptr;
    for (const OptionNode& option : context.options->options) {
        if (option.symbol == symbol && (option.variant == variant || (option.type & UiType::Identity) != 0))
            return &option;
    }
    return nullptr;
}

std::uint8_t GetOptionTypeByte(ItemId item, const PrinterContext& context) {
    return static_cast<std::uint8_t>(BaseType(GetOptionTypeWord(context, item)));
}

const OptionCommand* GetOptionAffixes(const PrinterContext& context, const OptionNode& option) {
    if (context.options == nullptr || option.command < 0 ||
        static_cast<std::size_t>(option.command) >= context.options->commands.size())
        return nullptr;
    return &context.options->commands[option.command];
}

const ListValue* FindListValue(const PrinterContext& context, const OptionNode& option,
                               std::uint32_t valueId) {
    const auto* values = GetOptionData<std::vector<ListValue>>(context, option);
    if (values == nullptr)
        return nullptr;
    const auto found = std::ranges::find(*values, static_cast<std::uint16_t>(valueId), &ListValue::valueId);
    return found != values->end() ? &*found : nullptr;
}

std::string_view GetOptionKeyword(const PrinterContext& context, ItemId item, std::uint32_t storedValue) {
    const OptionNode* option = FindOptionNode(context, item);
    if (option == nullptr)
        return {};
    switch (GetOptionTypeByte(item, context)) {
        case UiType::PickOne: {
            const auto* values = GetOptionData<std::vector<ListValue>>(context, *option);
            if (values == nullptr)
                return {};
            const ItemRow* row = FindItemRow(context, item);
            for (const ListValue& value : *values) {
                if (MapValueIdToValue(context, row, value.valueId) == storedValue)
                    return value.command;
            }
            return {};
        }
        case UiType::Boolean: {
            const auto* flag = GetOptionData<BooleanValue>(context, *option);
            if (flag == nullptr)
                return {};
            return storedValue != 0 ? flag->commandTrue : flag->commandFalse;
        }
        default:
            return {};
    }
}

bool ItemValueInList(const PrinterContext& context, ItemId item,
                     std::initializer_list<std::uint32_t> values) {
    return std::ranges::find(values, GetItemValue(context, item)) != values.end();
}

std::wstring ReadLogFileName(const PrinterContext& context) {
    std::array<wchar_t, kPathChars> name{};
    if (!GetPrinterDataValue(context.printer, std::as_writable_bytes(std::span(name)),
                             PrinterDataName::kLogFile))
        return {};
    name.back() = L'\0';
    return name.data();
}

}  // namespace kelm::rendering
