// The page-number text of the designated-pages dialog: single pages and ranges, joined by commas,
// such as "1-3,5,12-10". The parser knows nothing of windows; it gives the pages, sorted and each
// once, or the message that tells the user what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelm::ui {

inline constexpr std::uint16_t kFirstDesignatedPage = 1;
inline constexpr std::uint16_t kLastDesignatedPage = 30000;
// The most page numbers one entry of the text may name, ranges spelt out.
inline constexpr std::size_t kPageListLimit = 511;

// The resource strings of the parser's errors.
namespace PageListError {
enum : std::uint16_t {
    None = 0,
    TooMany = 10065,       // more pages than the list may hold
    BadCharacter = 10067,  // a character other than a digit, "," or "-"
    Malformed = 10073,     // a malformed range or list, or a page outside 1-30000
};
}

struct PageListResult {
    std::uint16_t error = PageListError::None;
    std::vector<std::uint16_t> pages{};  // ascending, each once; empty on an error
};

// Reads `text`. A range gives each of its pages; its ends may come in either order. The pages of
// the ranges may number at most `rangeLimit` together, and the pages of the whole text at most
// kPageListLimit. One comma may end the text; an empty text names no page.
PageListResult ParsePageList(std::string_view text, std::size_t rangeLimit);

}  // namespace kelm::ui
