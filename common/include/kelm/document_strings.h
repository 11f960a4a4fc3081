// The document strings that the user-interface library hands the rendering library with printer
// escape 122 at the start of every document, so that a job header in the worded page-number
// forms of the header and footer prints the words of the user's display language.
//
// Escape 122's input is a run of rows of 526 bytes, little-endian, ended by a row of zeros:
//   u16 key        the value id of kdmHFPageForm whose words the row holds
//   u16 string id  the words' string in the help-string library
//   261 wide characters of text, ending in a zero; empty when the library or the string is missing
// The rendering library takes the rows by position; their keys and string ids are its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kelm/model_ids.h"

namespace kelm {

inline constexpr std::uint32_t kDocumentStringsEscape = 122;
inline constexpr std::size_t kDocumentStringChars = 261;  // with the terminator

struct DocumentStringRow {
    std::uint16_t key;
    std::uint16_t stringId;
    wchar_t text[kDocumentStringChars];
};
static_assert(sizeof(DocumentStringRow) == 526, "escape 122 rows are 526 bytes");

struct DocumentStringName {
    std::uint16_t key;
    std::uint16_t stringId;
};

// The rows in the order the escape passes them.
inline constexpr std::array<DocumentStringName, 3> kDocumentStrings{{
    {Value::IDS_HF_PAGE_WORDED, 15000},
    {Value::IDS_HF_PAGE_WORDED_OF_TOTAL, 15001},
    {Value::IDS_HF_PAGE_ABBREVIATED, 15002},
}};
inline constexpr std::size_t kDocumentStringRows = kDocumentStrings.size();

}  // namespace kelm
