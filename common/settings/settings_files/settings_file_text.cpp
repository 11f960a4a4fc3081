#include "settings/settings_files/settings_file_text.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kelm {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kSectionOpen = '[';
constexpr char kSectionClose = ']';
constexpr char kNameReplacement = ',';
constexpr char kKeySeparator = '=';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLineBreaks = "\r\n";  // either ends a value
constexpr std::size_t kNumberChars = 10;

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

bool StartsSection(std::string_view text, std::size_t line) {
    return line < text.size() && text[line] == kSectionOpen;
}

// The line's text without its line break.
std::string_view LineAt(std::string_view text, std::size_t line) {
    std::string_view rest = text.substr(line);
    return rest.substr(0, rest.find_first_of(kLineBreaks));
}

// Whether the line at `line` is the header line of section `name`.
bool IsHeaderOf(std::string_view text, std::size_t line, std::string_view name) {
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

std::string FoldedKey(std::string_view key) {
    std::string folded(key);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Appends a line break to a text whose last line lacks one, so that what follows starts a line.
void EndLine(std::string& text) {
    if (!text.empty() && text.back() != kLineFeed)
        text.append(kLineEnd);
}

std::string KeyLines(std::span<const IniKeyValue> keys) {
    std::string lines;
    for (const IniKeyValue& key : keys)
        lines.append(key.key).append(1, kKeySeparator).append(key.value).append(kLineEnd);
    return lines;
}

// The keys with each key's last value, in the order of their first appearance, values cut at
// their first line break; empty keys dropped.
std::vector<IniKeyValue> MergeKeys(std::span<const IniKeyValue> keys,
                                   std::map<std::string, std::size_t>& index) {
    std::vector<IniKeyValue> merged;
    for (const IniKeyValue& key : keys) {
        if (key.key.empty())
            continue;
        std::string value = key.value.substr(0, key.value.find_first_of(kLineBreaks));
        auto [at, added] = index.try_emplace(FoldedKey(key.key), merged.size());
        if (added)
            merged.push_back({key.key, std::move(value)});
        else
            merged[at->second].value = std::move(value);
    }
    return merged;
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
    value = value.substr(0, value.find_first_of(kLineBreaks));
    return Append(key, std::string_view(&kKeySeparator, 1), value);
}

std::string ReplaceIniSection(std::string_view oldText, std::string_view name, std::string_view section) {
    // Lines before the first section belong to none; they stay ahead of the new section rather
    // than become keys of it.
    std::string_view prelude = oldText.substr(0, SectionEnd(oldText, 0));
    std::string text(prelude);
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
    std::map<std::string, std::size_t> index;
    const std::vector<IniKeyValue> merged = MergeKeys(keys, index);
    std::string text;
    const std::optional<std::size_t> header = FindHeaderLine(oldText, name);
    if (!header) {
        text.assign(oldText);
        EndLine(text);
        text.append(1, kSectionOpen).append(name).append(1, kSectionClose).append(kLineEnd);
        return text.append(KeyLines(merged));
    }
    const std::size_t start = SkipLine(oldText, *header);
    const std::size_t end = SectionEnd(oldText, start);
    text.assign(oldText.substr(0, start));
    std::size_t insertAt = text.size();
    std::vector<bool> placed(merged.size());
    for (std::size_t line = start; line < end; line = SkipLine(oldText, line)) {
        const std::string_view content = LineAt(oldText, line);
        const std::string_view lineBreak =
            oldText.substr(line + content.size(), SkipLine(oldText, line) - line - content.size());
        const std::size_t separator = content.find(kKeySeparator);
        auto match = separator == std::string_view::npos
                         ? index.end()
                         : index.find(FoldedKey(content.substr(0, separator)));
        if (match != index.end() && !placed[match->second]) {
            placed[match->second] = true;
            text.append(content.substr(0, separator + 1))
                .append(merged[match->second].value)
                .append(lineBreak);
        } else {
            text.append(oldText.substr(line, content.size() + lineBreak.size()));
        }
        if (!IsBlankLine(content))
            insertAt = text.size();
    }
    std::vector<IniKeyValue> added;
    for (std::size_t at = 0; at < merged.size(); ++at) {
        if (!placed[at])
            added.push_back(merged[at]);
    }
    if (!added.empty()) {
        std::string tail = text.substr(insertAt);
        text.resize(insertAt);
        EndLine(text);
        text.append(KeyLines(added)).append(tail);
    }
    return text.append(oldText.substr(end));
}

}  // namespace kelm
