// A context with the library's tables and zero-filled settings, set item by item.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kelm/printer_context.h"
#include "model/derived/paper_sources.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"

namespace kelm::test {

// Builds a PrinterContext for a test by writing item values through SetItemValue in list order, on
// top of a context made without a settings source of the test's own.
struct Setting {
    ItemId item;
    std::uint32_t value;
};

inline constexpr std::uint32_t kOn = 1;
inline constexpr std::uint32_t kPortrait = 1;   // dmOrientation
inline constexpr std::uint32_t kLandscape = 2;  // dmOrientation

inline void Apply(PrinterContext& context, std::initializer_list<Setting> settings) {
    for (const Setting& setting : settings)
        SetItemValue(context, setting.item, setting.value);
}

inline PrinterContext ContextWith(std::initializer_list<Setting> settings, std::uint8_t modelCode = 0) {
    PrinterContext context = MakeContextWith(nullptr);
    // The model code is in place before the first item is written, so each SetItemValue call
    // already sees the model the test asked for.
    context.model.modelCode = modelCode;
    Apply(context, settings);
    return context;
}

}  // namespace kelm::test
