// The page-number text of the designated-pages dialog: what it names, and the message each kind of
// mistake gets.
#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pages/designated/page_list.h"

namespace kelm::test {
namespace {

using ui::PageListError::BadCharacter;
using ui::PageListError::Malformed;
using ui::PageListError::TooMany;

// The boundary cases sit one page above this limit: "1-51" names 51 pages, and "1-30,40-60" names
// 30 + 21 = 51 over two ranges.
constexpr std::size_t kRangeLimit = 50;

TEST_CASE("the page text names its pages in order, each once") {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> pages;
    };
    // The order of the text does not matter and a range may run backwards: "5,3-1" gives 1, 2, 3,
    // 5. One trailing comma is allowed, and 30000 is the highest page accepted here.
    const Case cases[] = {
        {"", {}},
        {"1-3,5", {1, 2, 3, 5}},
        {"5,3-1", {1, 2, 3, 5}},
        {"1,1,1-2", {1, 2}},
        {"1,", {1}},
        {"7,2-3,9-8,4", {2, 3, 4, 7, 8, 9}},
        {"30000", {30000}},
        {"00012", {12}},
    };
    for (const Case& row : cases) {
        CAPTURE(row.text);
        const ui::PageListResult result = ui::ParsePageList(row.text, kRangeLimit);
        CHECK(result.error == ui::PageListError::None);
        CHECK(result.pages == row.pages);
    }
}

TEST_CASE("each mistake in the page text gets its message and names no page") {
    struct Case {
        std::string text;
        std::uint16_t error;
    };
    // A comma needs a number before it, so "1,," fails where "1," passes. The large numbers are
    // chosen for their remainders: 65537 cut to 16 bits and 4294967297 cut to 32 bits would both
    // become page 1.
    const Case cases[] = {
        {"3-", Malformed},
        {"-3", Malformed},
        {"3--4", Malformed},
        {"3-,4", Malformed},
        {"1-2-3", Malformed},
        {",1-3", Malformed},
        {"1,,2", Malformed},
        {"0", Malformed},
        {"30001", Malformed},
        {"0-4", Malformed},
        {"5-30001", Malformed},
        {",", Malformed},
        {"1,,", Malformed},
        {"1 2", BadCharacter},
        {"1;2", BadCharacter},
        {"1-3\n", BadCharacter},
        // A number of many digits is too large, not one that wrapped around to a small page.
        {"4294967297", Malformed},
        {"65537", Malformed},
        {"1-4294967297", Malformed},
        // More pages than the list may hold are refused, not cut short.
        {"1-51", TooMany},
        {"1-30,40-60", TooMany},
    };
    for (const Case& row : cases) {
        CAPTURE(row.text);
        const ui::PageListResult result = ui::ParsePageList(row.text, kRangeLimit);
        CHECK(result.error == row.error);
        // A refused text hands back nothing of its valid parts either: "1-30,40-60" does not yield
        // its first thirty pages.
        CHECK(result.pages.empty());
    }
}

TEST_CASE("a text naming more pages than one list can take is refused whole") {
    std::string singles;
    // Builds "1,2,3," and so on up to one page more than kPageListLimit, in single numbers without
    // a range. The closing comma is valid by itself, so the count is the only reason for refusal.
    for (int page = 1; page <= static_cast<int>(ui::kPageListLimit) + 1; ++page)
        singles += std::to_string(page) + ",";
    const ui::PageListResult tooMany = ui::ParsePageList(singles, kRangeLimit);
    CHECK(tooMany.error == TooMany);
    CHECK(tooMany.pages.empty());

    // Drops the last number and keeps the comma before it. The search starts at size - 2 to step
    // over the closing comma: "1,2,3," becomes "1,2,". What remains names exactly kPageListLimit
    // pages, the largest text that passes.
    singles.erase(singles.rfind(',', singles.size() - 2) + 1);
    const ui::PageListResult full = ui::ParsePageList(singles, kRangeLimit);
    CHECK(full.error == ui::PageListError::None);
    CHECK(full.pages.size() == ui::kPageListLimit);
}

}  // namespace
}  // namespace kelm::test
