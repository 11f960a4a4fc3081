#include "model/items/item_text.h"

#include <algorithm>
#include <vector>

#include "kelm/library_traits.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"

namespace kelm {
namespace {

constexpr std::wstring_view kNotText = L"wrong";

bool IsPlainAnsiText(std::uint8_t type) {
    return type == ValueType::AnsiText || type == ValueType::AnsiText2;
}
bool IsPlainWideText(std::uint8_t type) {
    return type == ValueType::WideText || type == ValueType::WideText2;
}
bool IsAnyText(std::uint8_t type) { return IsAnsiTextType(type) || IsWideTextType(type); }

const ItemRow* RowOfControl(const PrinterContext& context, std::uint16_t controlId) {
    const ControlRecord* control = FindControl(context, nullptr, controlId);
    return control ? FindItemRow(context, control->item) : nullptr;
}

}  // namespace

bool GetRowString(const PrinterContext& context, const ItemRow* row, std::span<wchar_t> buffer) {
    std::span<const std::uint8_t> field = GetRowValueAddress(context, row);
    if (field.empty() || buffer.empty())
        return false;
    if (IsPlainAnsiText(row->type)) {
        ReadAnsiField(buffer, field);
    } else if (IsPlainWideText(row->type)) {
        ReadWideField(buffer, field);
    } else {
        std::size_t count = std::min(kNotText.size(), buffer.size() - 1);
        std::fill(std::copy_n(kNotText.begin(), count, buffer.begin()), buffer.end(), L'\0');
    }
    return true;
}

bool GetControlString(const PrinterContext& context, std::uint16_t controlId, std::span<wchar_t> buffer) {
    return GetRowString(context, RowOfControl(context, controlId), buffer);
}

std::wstring ReadRowText(const PrinterContext& context, const ItemRow* row) {
    // A field of n bytes holds at most n characters, and any field can read as kNotText.
    const std::size_t fieldSize = GetRowValueAddress(context, row).size();
    std::vector<wchar_t> buffer(std::max(fieldSize, kNotText.size()) + 1, L'\0');
    if (!GetRowString(context, row, buffer))
        return {};
    buffer.back() = L'\0';
    return buffer.data();
}

std::wstring ReadItemText(const PrinterContext& context, ItemId id) {
    return ReadRowText(context, FindItemRow(context, id));
}

std::wstring ReadControlText(const PrinterContext& context, std::uint16_t controlId) {
    return ReadRowText(context, RowOfControl(context, controlId));
}

bool SetRowString(PrinterContext& context, const ItemRow* row, std::wstring_view text) {
    std::span<std::uint8_t> field = GetRowValueAddress(context, row);
    if (field.empty())
        return false;
    SetRowValue(context, row, std::uint32_t{0});
    if (IsPlainAnsiText(row->type))
        WriteAnsiField(field, text);
    if (IsPlainWideText(row->type))
        WriteWideField(field, text);
    return true;
}

bool SetControlString(PrinterContext& context, std::uint16_t controlId, std::wstring_view text) {
    return SetRowString(context, RowOfControl(context, controlId), text);
}

void SetItemValueIdOrText(PrinterContext& context, ItemId id, std::uint32_t value) {
    const ItemRow* row = FindItemRow(context, id);
    if (!row)
        return;
    if (!IsAnyText(row->type)) {
        SetRowValueId(context, row, value);
        return;
    }
    // A text row takes the value as the id of a string of the language library.
    const ResourceTextHook loadText = GetLibraryTraits().actionTexts;
    std::span<std::uint8_t> field = GetRowValueAddress(context, row);
    if (!loadText || field.empty())
        return;
    std::span<wchar_t> text = context.work.actionText;
    loadText(context, value, text);
    text.back() = L'\0';
    SetRowValue(context, row, std::uint32_t{0});
    if (IsAnsiTextType(row->type))
        WriteAnsiField(field, text.data());
    else
        WriteWideField(field, text.data());
}

}  // namespace kelm
