/*
 * Turns the page text into a sorted list in two passes over a private copy. GatherRanges goes
 * first and cuts each range out of the copy, so that GatherSingles then meets only numbers and
 * commas. Both add to one PageSet, which drops repeats and enforces the overall limit. The first
 * error ends the work and is returned without pages.
 */
#include "pages/designated/page_list.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kelm::ui {
namespace {

constexpr std::uint32_t kPastLastPage = kLastDesignatedPage + 1;

bool IsPageCharacter(char c) { return (c >= '0' && c <= '9') || c == ',' || c == '-'; }

// The leading decimal digits of `text`, 0 without any. A number past the last page reads as one
// more than it, however many digits follow, so that nothing wraps.
std::uint32_t LeadingNumber(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        // Clamping at each digit keeps the product below 300020: 99999 is read as 9, 99, 999,
        // 9999, 30001.
        value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), kPastLastPage);
    }
    return value;
}

bool IsPageNumber(std::uint32_t value) {
    return value >= kFirstDesignatedPage && value <= kLastDesignatedPage;
}

// The pages gathered so far, each once.
class PageSet {
public:
    // One slot more than the last page lets a page number index the flags directly. Add does not
    // check its argument, so callers test the range first.
    PageSet() : seen_(kPastLastPage, false) {}

    // False when a new page finds the list full.
    bool Add(std::uint32_t page) {
        // A repeat succeeds even when the list is full, since it takes no room.
        if (seen_[page])
            return true;
        if (pages_.size() == kPageListLimit)
            return false;
        seen_[page] = true;
        pages_.push_back(static_cast<std::uint16_t>(page));
        return true;
    }
    std::size_t size() const { return pages_.size(); }
    // Moves the list out, so this is the last call on a set.
    std::vector<std::uint16_t> TakeSorted() {
        std::ranges::sort(pages_);
        return std::move(pages_);
    }

private:
    std::vector<bool> seen_;
    std::vector<std::uint16_t> pages_;
};

// The ranges, each cut out of `text` with its comma once its pages are gathered; what is left are
// the single pages.
std::uint16_t GatherRanges(std::string& text, std::size_t rangeLimit, PageSet& pages) {
    std::size_t scan = 0;
    for (;;) {
        const std::size_t dash = text.find('-', scan);
        if (dash == std::string::npos)
            return PageListError::None;
        // A dash right at scan has no low end, as in "-3".
        if (dash == scan || dash + 1 == text.size() || text[dash + 1] == ',' || text[dash + 1] == '-')
            return PageListError::Malformed;
        const std::size_t lowComma = text.rfind(',', dash);
        if (lowComma == 0)
            return PageListError::Malformed;
        const std::size_t start = lowComma == std::string::npos ? scan : std::max(scan, lowComma + 1);
        const std::size_t highComma = text.find(',', dash + 1);
        const std::size_t highEnd = highComma == std::string::npos ? text.size() : highComma;
        // A second dash before the next comma, as in "1-3-5".
        if (text.find('-', dash + 1) < highEnd)
            return PageListError::Malformed;
        std::uint32_t low = LeadingNumber(std::string_view(text).substr(start));
        std::uint32_t high = LeadingNumber(std::string_view(text).substr(dash + 1));
        if (low > high)
            std::swap(low, high);
        // An end without digits reads as 0 and fails here, as in "5,-3".
        if (!IsPageNumber(low) || !IsPageNumber(high))
            return PageListError::Malformed;
        for (std::uint32_t page = low; page <= high; ++page) {
            // Distinct pages count, so "1-3,2-4" uses 4 of the range limit. Single pages are
            // gathered later and do not count towards it.
            if (!pages.Add(page) || pages.size() > rangeLimit)
                return PageListError::TooMany;
        }
        if (highComma != std::string::npos) {
            // In "1-3,5,12-10" this first cut leaves "5,12-10" with scan at 0. The second range
            // has no comma behind it, so the other branch cuts from index 1 and leaves "5".
            text.erase(start, highComma + 1 - start);
            scan = start;
        } else {
            scan = start > 0 ? start - 1 : 0;  // the comma before a last range goes with it
            text.erase(scan);
        }
    }
}

std::uint16_t GatherSingles(std::string_view text, PageSet& pages) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t comma = text.find(',', begin);
        // An empty piece reads as 0, so "5,,6" fails, while the comma ending "5," puts begin at
        // the size and stops the loop.
        const std::uint32_t page = LeadingNumber(text.substr(begin, comma - begin));
        if (!IsPageNumber(page))
            return PageListError::Malformed;
        if (!pages.Add(page))
            return PageListError::TooMany;
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    return PageListError::None;
}

}  // namespace

PageListResult ParsePageList(std::string_view text, std::size_t rangeLimit) {
    if (!std::ranges::all_of(text, IsPageCharacter))
        return {.error = PageListError::BadCharacter};
    std::string rest(text);
    PageSet pages;
    std::uint16_t error = GatherRanges(rest, rangeLimit, pages);
    if (error == PageListError::None)
        error = GatherSingles(rest, pages);
    if (error != PageListError::None)
        return {.error = error};
    return {.pages = pages.TakeSorted()};
}

}  // namespace kelm::ui
