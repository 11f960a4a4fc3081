/*
 * Turns a section's listing into an index sorted by key, then answers key reads by binary search.
 * The constructor copies the listing, splits the copy into lines that view it, and sorts them;
 * Answer finds the key and passes its value, or the default, through CopiedValue. Sort and search
 * must both use CompareFolded, or the search would miss keys.
 */
#include "platform/ini_section.h"

#include <algorithm>
#include <cwctype>

namespace kelm {
namespace {

constexpr wchar_t kKeyEnd = L'=';
constexpr wchar_t kCommentStart = L';';
constexpr std::wstring_view kBlanks = L" \t";

std::wstring_view Trimmed(std::wstring_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsQuote(wchar_t c) { return c == L'"' || c == L'\''; }

// The system copies a quoted value from behind its opening quote, cut to the room, and then takes
// off the last character copied when the room holds the rest of the value with its closing quote
// (a cut of one character less than that loses the value's last character instead).
std::wstring_view CopiedValue(std::wstring_view value, std::size_t capacity) {
    // A lone quote is shorter than two characters, so it is not taken for both an opening and a
    // closing one.
    const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    if (quoted)
        value.remove_prefix(1);
    // Needs a capacity of at least 1, which Answer ensures; with 0 the subtraction would wrap and
    // cut nothing.
    std::wstring_view copied = value.substr(0, capacity - 1);
    // The value now lacks its opening quote but still has the closing one: "abc" counts 4 here.
    // Capacity 5 copies abc" and gives abc, capacity 4 gives ab, and capacity 3 also gives ab,
    // uncut.
    if (quoted && capacity >= value.size() && !copied.empty())
        copied.remove_suffix(1);
    return copied;
}

std::wstring_view DefaultAsRead(std::wstring_view text) {
    const std::size_t last = text.find_last_not_of(L' ');
    return text.substr(0, last == std::wstring_view::npos ? std::min<std::size_t>(text.size(), 1) : last + 1);
}

int CompareFolded(std::wstring_view left, std::wstring_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = std::towlower(left[i]);
        const auto b = std::towlower(right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

}  // namespace

IniSectionKeys::IniSectionKeys(std::wstring_view listing) : listing_(listing.begin(), listing.end()) {
    const std::wstring_view text(listing_.data(), listing_.size());
    std::size_t at = 0;
    while (at < text.size() && text[at] != L'\0') {
        // A last line without its zero runs to the end of the text, and the next start then lies
        // past the end and stops the loop.
        const std::size_t end = std::min(text.find(L'\0', at), text.size());
        const std::wstring_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find(kKeyEnd);
        Line entry{Trimmed(line.substr(0, equals)), std::nullopt, lines_.size()};
        if (equals != std::wstring_view::npos)
            entry.value = Trimmed(line.substr(equals + 1));
        lines_.push_back(entry);
    }
    // The sort is not stable by itself, so the place breaks ties and the first of several equal
    // keys stays in front, where the search lands.
    std::ranges::sort(lines_, [](const Line& a, const Line& b) {
        const int order = CompareFolded(a.key, b.key);
        return order != 0 ? order < 0 : a.order < b.order;
    });
}

std::optional<std::wstring_view> IniSectionKeys::Answer(std::wstring_view key, std::wstring_view defaultValue,
                                                        std::size_t capacity) const {
    if (key.empty() || key.front() == kCommentStart)
        return std::nullopt;
    if (capacity == 0)
        return std::wstring_view{};
    const auto found = std::ranges::partition_point(
        lines_, [&](const Line& line) { return CompareFolded(line.key, key) < 0; });
    // Only the first line of a key counts: a bare A followed by A=1 gives the default.
    if (found != lines_.end() && CompareFolded(found->key, key) == 0 && found->value)
        return CopiedValue(*found->value, capacity);
    return CopiedValue(DefaultAsRead(defaultValue), capacity);
}

}  // namespace kelm
