// The text items of the job's identification, read and written as wide text in the tests.
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"

namespace kelm::test {

inline std::wstring TextOf(const PrinterContext& context, ItemId item) {
    std::wstring text(kActionTextChars, L'\0');
    GetRowString(context, FindItemRow(context, item), text);
    text.resize(text.find(L'\0'));
    return text;
}

inline void SetText(PrinterContext& context, ItemId item, std::wstring_view text) {
    SetRowString(context, FindItemRow(context, item), text);
}

}  // namespace kelm::test
