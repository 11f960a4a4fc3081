#include "settings/settings_files/settings_file_text.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace kelm {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kNameReplacement = ',';
constexpr char kKeySeparator = '=';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kNumberChars = 10;
// FNV-1a, 32 bits, over at most the last kHashedChars characters of a key.
constexpr std::size_t kHashedChars = 8;
constexpr std::uint32_t kHashBasis = 2166136261u;
constexpr std::uint32_t kHashPrime = 16777619u;

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Keys are mostly compared with themselves as written: the plain comparison comes first.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a == b || std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                                        return FoldCase(x) == FoldCase(y);
                                    }));
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

bool StartsSection(std::string_view text, std::size_t line) {
    return line < text.size() && text[line] == kSectionOpen;
}

// The text up to its first CR or LF. (A search for either character, not find_first_of, which
// looks each character up in the set.)
std::string_view UpToLineBreak(std::string_view text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == kLineFeed; });
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

// The line's text without its line break.
std::string_view LineAt(std::string_view text, std::size_t line) { return UpToLineBreak(text.substr(line)); }

// Whether the line at `line` is the header line of section `name`.
bool IsHeaderOf(std::string_view text, std::size_t line, std::string_view name) {
    if (!StartsSection(text, line))
        return false;
    std::string_view rest = LineAt(text, line);
    return rest.size() >= name.size() + 2 && rest[0] == kSectionOpen &&
           EqualsNoCase(rest.substr(1, name.size()), name) && rest[name.size() + 1] == kSectionClose;
}

// The start of the header line of section `name`; nothing when it is missing.
std::optional<std::size_t> FindHeaderLine(std::string_view image, std::string_view name) {
    for (std::size_t line = 0; line < image.size(); line = SkipLine(image, line)) {
        if (IsHeaderOf(image, line, name))
            return line;
    }
    return std::nullopt;
}

// The start of the line that ends the section whose first line is `from`.
std::size_t SectionEnd(std::string_view image, std::size_t from) {
    std::size_t line = from;
    while (line < image.size() && !StartsSection(image, line))
        line = SkipLine(image, line);
    return line;
}

template <typename Char>
std::basic_string<Char> Sanitized(std::basic_string_view<Char> name) {
    std::basic_string<Char> text(name);
    for (Char& c : text) {
        if (c == Char(kSectionOpen) || c == Char(kSectionClose))
            c = Char(kNameReplacement);
    }
    return text;
}

// A key to be set: its last value, cut at its first line break, and whether a line took it.
struct MergedKey {
    std::string_view key;
    std::string_view value;
    bool placed = false;
};

// The positions of the keys to be set, found without regard to case: an open-addressing table
// whose hash takes a key's length and last characters, where keys of one family differ.
class KeyIndex {
public:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    explicit KeyIndex(std::size_t count) : slots_(std::bit_ceil(2 * count + 1), kEmpty) {}

    // The slot of `key`: the one holding its position, or the empty one where it goes.
    std::uint32_t& Slot(std::string_view key, std::span<const MergedKey> keys) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            std::uint32_t& slot = slots_[at];
            if (slot == kEmpty || EqualsNoCase(keys[slot].key, key))
                return slot;
        }
    }

private:
    static std::size_t Hash(std::string_view key) {
        std::uint32_t hash = (kHashBasis ^ static_cast<std::uint32_t>(key.size())) * kHashPrime;
        for (char c : key.substr(key.size() - std::min(key.size(), kHashedChars)))
            hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * kHashPrime;
        return hash;
    }

    std::vector<std::uint32_t> slots_;
};

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Appends a line break to a text whose last line lacks one, so that what follows starts a line.
void EndLine(std::string& text) {
    if (!text.empty() && text.back() != kLineFeed)
        text.append(kLineEnd);
}

void AppendKeyLine(std::string& text, const MergedKey& key) {
    text.append(key.key).append(1, kKeySeparator).append(key.value).append(kLineEnd);
}

// The keys with each key's last value, in the order of their first appearance, values cut at
// their first line break; empty keys dropped. The views point into `keys`.
std::vector<MergedKey> MergeKeys(std::span<const IniKeyValue> keys, KeyIndex& index) {
    std::vector<MergedKey> merged;
    merged.reserve(keys.size());
    for (const IniKeyValue& key : keys) {
        if (key.key.empty())
            continue;
        std::uint32_t& slot = index.Slot(key.key, merged);
        if (slot == KeyIndex::kEmpty) {
            slot = static_cast<std::uint32_t>(merged.size());
            merged.push_back({key.key, UpToLineBreak(key.value)});
        } else {
            merged[slot].value = UpToLineBreak(key.value);
        }
    }
    return merged;
}

// The room the text of SetIniKeys needs at most.
std::size_t SetKeysBytes(std::string_view oldText, std::string_view name, std::span<const MergedKey> keys) {
    std::size_t bytes = oldText.size() + name.size() + 2 * kLineEnd.size() + 2;
    for (const MergedKey& key : keys)
        bytes += key.key.size() + key.value.size() + 1 + kLineEnd.size();
    return bytes;
}

}  // namespace

std::size_t SkipLineCounted(std::string_view text, std::size_t from, std::size_t& stepped) {
    std::size_t next = text.find(kLineFeed, std::min(from, text.size()));
    next = next == std::string_view::npos ? text.size() : next + 1;
    stepped = next - std::min(from, next);
    return next;
}

std::size_t SkipLine(std::string_view text, std::size_t from) {
    std::size_t stepped = 0;
    return SkipLineCounted(text, from, stepped);
}

std::string SanitizeSectionName(std::string_view name) { return Sanitized(name); }

std::wstring SanitizeSectionName(std::wstring_view name) { return Sanitized(name); }

std::optional<std::size_t> FindIniSection(std::string_view image, std::string_view name) {
    std::optional<std::size_t> header = FindHeaderLine(image, name);
    if (!header)
        return std::nullopt;
    return SkipLine(image, *header);
}

SectionImage::SectionImage(std::string_view image, std::string_view name)
    : image_(image), start_(FindIniSection(image, name)), end_(start_ ? SectionEnd(image, *start_) : 0) {}

void SectionImage::IndexKeyLines() {
    indexed_ = true;
    for (std::size_t line = *start_; line < end_; line = SkipLine(image_, line)) {
        std::string_view text = LineAt(image_, line);
        std::size_t separator = text.find(kKeySeparator);
        if (separator != std::string_view::npos && separator > 0)
            keyLines_.push_back({text.substr(0, separator), line});
    }
    std::stable_sort(keyLines_.begin(), keyLines_.end(),
                     [](const KeyLine& a, const KeyLine& b) { return LessNoCase(a.key, b.key); });
}

bool SectionImage::LineHasKey(std::size_t line, std::string_view key) const {
    std::string_view text = LineAt(image_, line);
    return text.size() > key.size() && text[key.size()] == kKeySeparator &&
           EqualsNoCase(text.substr(0, key.size()), key);
}

std::optional<std::string_view> SectionImage::Take(std::size_t line, std::size_t keySize) {
    position_ = SkipLine(image_, line) - *start_;
    return LineAt(image_, line).substr(keySize + 1);
}

std::optional<std::string_view> SectionImage::ReadString(std::string_view key) {
    // A key holding '=' matches no line: the line's key ends at its first '='.
    if (!start_ || key.empty() || key.find(kKeySeparator) != std::string_view::npos) {
        position_ = 0;
        return std::nullopt;
    }
    // The first line from the read position on, else the first of the section.
    const std::size_t from = std::min(*start_ + position_, end_);
    if (from < end_ && LineHasKey(from, key))
        return Take(from, key.size());
    if (!indexed_)
        IndexKeyLines();
    auto [first, last] =
        std::equal_range(keyLines_.begin(), keyLines_.end(), KeyLine{key, 0},
                         [](const KeyLine& a, const KeyLine& b) { return LessNoCase(a.key, b.key); });
    if (first == last) {
        position_ = 0;
        return std::nullopt;
    }
    auto after = std::find_if(first, last, [from](const KeyLine& line) { return line.line >= from; });
    return Take(after != last ? after->line : first->line, key.size());
}

std::int32_t SectionImage::ReadInt(std::string_view key, std::int32_t defaultValue) {
    std::optional<std::string_view> value = ReadString(key);
    return value ? ParseIniNumber(value->substr(0, kNumberChars)) : defaultValue;
}

std::int32_t ParseIniNumber(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::uint32_t number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        number = number * 10u + static_cast<std::uint32_t>(text[at] - '0');
    return static_cast<std::int32_t>(negative ? 0u - number : number);
}

bool SectionText::Append(std::string_view first, std::string_view second, std::string_view third) {
    std::size_t size = first.size() + second.size() + third.size() + kLineEnd.size();
    if (size > kSectionTextBytes - text_.size())
        return false;
    text_.append(first).append(second).append(third).append(kLineEnd);
    return true;
}

bool SectionText::AppendHeader(std::string_view name) {
    if (name.empty())
        return true;
    return Append(std::string_view(&kSectionOpen, 1), name, std::string_view(&kSectionClose, 1));
}

bool SectionText::AppendKeyLine(std::string_view key, std::string_view value) {
    if (key.empty())
        return true;
    value = UpToLineBreak(value);
    return Append(key, std::string_view(&kKeySeparator, 1), value);
}

std::string ReplaceIniSection(std::string_view oldText, std::string_view name, std::string_view section) {
    // Lines before the first section belong to none; they stay ahead of the new section rather
    // than become keys of it.
    std::string_view prelude = oldText.substr(0, SectionEnd(oldText, 0));
    std::string text;
    text.reserve(oldText.size() + section.size() + kLineEnd.size());
    text.assign(prelude);
    if (!prelude.empty() && prelude.back() != kLineFeed)
        text.append(kLineEnd);
    text.append(section);
    std::string_view rest = oldText.substr(prelude.size());
    std::optional<std::size_t> header = FindHeaderLine(rest, name);
    if (!header)
        return text.append(rest);
    std::size_t after = SectionEnd(rest, SkipLine(rest, *header));
    text.append(rest.substr(0, *header)).append(rest.substr(after));
    return text;
}

std::string SetIniKeys(std::string_view oldText, std::string_view name, std::span<const IniKeyValue> keys) {
    KeyIndex index(keys.size());
    std::vector<MergedKey> merged = MergeKeys(keys, index);
    std::string text;
    text.reserve(SetKeysBytes(oldText, name, merged));
    const std::optional<std::size_t> header = FindHeaderLine(oldText, name);
    if (!header) {
        text.assign(oldText);
        EndLine(text);
        text.append(1, kSectionOpen).append(name).append(1, kSectionClose).append(kLineEnd);
        for (const MergedKey& key : merged)
            AppendKeyLine(text, key);
        return text;
    }
    const std::size_t start = SkipLine(oldText, *header);
    const std::size_t end = SectionEnd(oldText, start);
    text.assign(oldText.substr(0, start));
    std::size_t insertAt = text.size();
    for (std::size_t line = start; line < end;) {
        const std::size_t next = SkipLine(oldText, line);
        const std::string_view content = LineAt(oldText, line);
        const std::string_view whole = oldText.substr(line, next - line);
        const std::size_t separator = content.find(kKeySeparator);
        const std::uint32_t match = separator == std::string_view::npos
                                        ? KeyIndex::kEmpty
                                        : index.Slot(content.substr(0, separator), merged);
        if (match != KeyIndex::kEmpty && !merged[match].placed) {
            MergedKey& key = merged[match];
            key.placed = true;
            text.append(content.substr(0, separator + 1))
                .append(key.value)
                .append(whole.substr(content.size()));
        } else {
            text.append(whole);
        }
        if (!IsBlankLine(content))
            insertAt = text.size();
        line = next;
    }
    if (std::any_of(merged.begin(), merged.end(), [](const MergedKey& key) { return !key.placed; })) {
        // The blank lines that end the section stay after the new keys.
        const std::string tail = text.substr(insertAt);
        text.resize(insertAt);
        EndLine(text);
        for (const MergedKey& key : merged) {
            if (!key.placed)
                AppendKeyLine(text, key);
        }
        text.append(tail);
    }
    return text.append(oldText.substr(end));
}

}  // namespace kelm
