// A context over a small option database of a test's own, with a copy of the library's item rows
// whose handling codes a test may change, for the header texts built from its templates.
#pragma once

#include <doctest/doctest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "header/job_header.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"

namespace kelm::test {

inline TemplateItem OptionItem(SymbolId symbol, std::int16_t variant = 0) {
    return {.type = TemplateItemType::OptionCommand, .symbol = symbol, .variant = variant};
}
inline TemplateItem GroupItem(std::int32_t list) { return {.type = TemplateItemType::Group, .group = list}; }
inline TemplateItem DeviceFontsItem() { return {.type = TemplateItemType::DeviceFonts}; }

inline ListValue CommandValue(std::uint16_t valueId, std::string command) {
    ListValue value;
    value.valueId = valueId;
    value.command = std::move(command);
    return value;
}

inline NumericValue Scale(std::uint16_t multiplier, std::uint16_t divisor) {
    NumericValue numeric;
    numeric.multiplier = multiplier;
    numeric.divisor = divisor;
    return numeric;
}

class HeaderFixture {
public:
    HeaderFixture(const HeaderFixture&) = delete;
    HeaderFixture& operator=(const HeaderFixture&) = delete;
    HeaderFixture() : rows_(GetModelDescriptor().items.begin(), GetModelDescriptor().items.end()) {
        tables_ = GetModelDescriptor();
        tables_.items = rows_;
        context = MakeContextWith(&builder.database());
        context.tables = &tables_;
    }

    // The item's row in the fixture's copy of the table, given another handling code.
    void SetSpecialKind(ItemId item, std::uint16_t kind) {
        const ItemRow* row = FindItemRow(context, item);
        REQUIRE(row != nullptr);
        rows_[static_cast<std::size_t>(row - rows_.data())].special = static_cast<SpecialHandling>(kind);
    }

    // Appends an option whose command has that prefix and suffix.
    std::int32_t AddOption(OptionNode node, std::optional<ValueData> values, std::string prefix = {},
                           std::string suffix = {}) {
        OptionDatabase& database = builder.database();
        node.command = static_cast<std::int32_t>(database.commands.size());
        database.commands.push_back({std::move(prefix), std::move(suffix)});
        return builder.AddOption(node, std::move(values));
    }

    std::int32_t AddText(std::string text) {
        builder.database().commandStrings.push_back(std::move(text));
        return static_cast<std::int32_t>(builder.database().commandStrings.size() - 1);
    }
    TemplateItem TextItem(std::string text) {
        return {.type = TemplateItemType::Text, .text = AddText(text)};
    }

    std::int32_t AddList(std::vector<TemplateItem> whenTrue, std::int32_t condition = kNone,
                         std::vector<TemplateItem> whenFalse = {}) {
        std::vector<TemplateList>& lists = builder.database().templateLists;
        lists.push_back({condition, std::move(whenTrue), std::move(whenFalse)});
        return static_cast<std::int32_t>(lists.size() - 1);
    }

    // The text of a template made of these items alone.
    std::optional<std::string> Run(std::vector<TemplateItem> items) {
        builder.database().templates[TemplateSlot::JobStart] = AddList(std::move(items));
        return rendering::RunTemplateRoot(context, TemplateSlot::JobStart);
    }

    // The same, or "<failed>".
    std::string Text(std::vector<TemplateItem> items) { return Run(std::move(items)).value_or("<failed>"); }

    OptionDbBuilder builder;
    PrinterContext context;

private:
    std::vector<ItemRow> rows_;
    ModelDescriptor tables_;
};

}  // namespace kelm::test
