#include "job/escape122_table.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kelm::rendering {
namespace {

constexpr std::size_t kRowTextOffset = offsetof(DocumentStringRow, text);
constexpr std::size_t kRowBytes = sizeof(DocumentStringRow);

Escape122Table MakeInitialTable() {
    Escape122Table table{};
    for (std::size_t row = 0; row < kDocumentStringRows; ++row) {
        table.rows[row].key = kDocumentStrings[row].key;
        table.rows[row].stringId = kDocumentStrings[row].stringId;
    }
    return table;
}

// The input row's text up to its terminator, within the row and within the field.
void CopyRowText(wchar_t (&text)[kDocumentStringChars], std::span<const std::uint8_t> row) {
    std::size_t length = 0;
    for (; length + 1 < kDocumentStringChars; ++length) {
        wchar_t character;
        std::memcpy(&character, row.data() + kRowTextOffset + length * sizeof(wchar_t), sizeof character);
        if (character == L'\0')
            break;
        text[length] = character;
    }
    std::fill(std::begin(text) + length, std::end(text), L'\0');
}

}  // namespace

Escape122Table& GetEscape122Table() {
    static Escape122Table table = MakeInitialTable();
    return table;
}

const DocumentStringRow* FindEscape122Row(const Escape122Table& table, std::uint16_t key) {
    for (const DocumentStringRow& row : table.rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

void CopyEscape122Texts(Escape122Table& table, std::span<const std::uint8_t> input) {
    if (input.empty())
        return;
    for (std::size_t row = 0; row < kDocumentStringRows; ++row) {
        const std::size_t start = row * kRowBytes;
        if (start + kRowBytes <= input.size())
            CopyRowText(table.rows[row].text, input.subspan(start, kRowBytes));
        else
            std::fill(std::begin(table.rows[row].text), std::end(table.rows[row].text), L'\0');
    }
}

}  // namespace kelm::rendering
