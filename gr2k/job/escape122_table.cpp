#include "job/escape122_table.h"

#include <algorithm>
#include <cstring>

namespace kelm::rendering {
namespace {

constexpr std::size_t kRowTextOffset = 4;  // behind the key and the string id

Escape122Table MakeInitialTable() {
    Escape122Table table{};
    constexpr std::uint16_t kKeys[kEscape122Rows] = {731, 733, 735};
    constexpr std::uint16_t kFirstStringId = 15000;
    for (std::size_t row = 0; row < kEscape122Rows; ++row) {
        table.rows[row].key = kKeys[row];
        table.rows[row].stringId = static_cast<std::uint16_t>(kFirstStringId + row);
    }
    return table;
}

// The input row's text up to its terminator, within the row and within the field.
void CopyRowText(wchar_t (&text)[kEscape122TextChars], std::span<const std::uint8_t> row) {
    std::size_t length = 0;
    for (; length + 1 < kEscape122TextChars; ++length) {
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

const Escape122Row* FindEscape122Row(const Escape122Table& table, std::uint16_t key) {
    for (const Escape122Row& row : table.rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

void CopyEscape122Texts(Escape122Table& table, std::span<const std::uint8_t> input) {
    if (input.empty())
        return;
    for (std::size_t row = 0; row < kEscape122Rows; ++row) {
        const std::size_t start = row * kEscape122RowBytes;
        if (start + kEscape122RowBytes <= input.size())
            CopyRowText(table.rows[row].text, input.subspan(start, kEscape122RowBytes));
        else
            std::fill(std::begin(table.rows[row].text), std::end(table.rows[row].text), L'\0');
    }
}

}  // namespace kelm::rendering
