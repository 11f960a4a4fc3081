// The library's copy of the document strings that escape 122 brings (kelm/document_strings.h). A
// job-header template that names one of the keys prints the text of that row's string id from the
// language resource library.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "kelm/document_strings.h"

namespace kelm::rendering {

struct Escape122Table {
    std::array<DocumentStringRow, kDocumentStringRows> rows;
};

// The process's one table: the keys and string ids of kDocumentStrings, texts empty until the
// first escape 122. Escapes run on GDI's thread; the table has no lock.
Escape122Table& GetEscape122Table();

// The row of `key`, or null.
const DocumentStringRow* FindEscape122Row(const Escape122Table& table, std::uint16_t key);

// Replaces each row's text by the text of the input row at the same position, cut to fit and
// terminated. A row that the input does not reach becomes empty; an empty input changes nothing.
void CopyEscape122Texts(Escape122Table& table, std::span<const std::uint8_t> input);

}  // namespace kelm::rendering
