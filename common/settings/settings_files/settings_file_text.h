// The text of the driver's settings files, held whole in memory as 8-bit text (the system's ANSI
// code page; the conversion is the caller's). No Windows header: the parser also builds for the
// host, where it is fuzzed.
//
// Format: a section starts at a line whose first character is '[', holding "[", the name and
// "]"; it ends before the next line whose first character is '['. A key line is the key, '=' and
// the value; the value runs to the first CR, LF or the end of the text. Section names and keys
// are compared without regard to case (ASCII letters). What is written here is exactly
// "[name]" CR LF and "key=value" CR LF: no spaces, no comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// The room of one saved section: header line, header keys and one line per item.
inline constexpr std::size_t kSectionTextBytes = 32768;

// The start of the line after the one that begins at `from` (the text's size at its end), and
// in `stepped` the characters stepped over, the LF included.
std::size_t SkipLineCounted(std::string_view text, std::size_t from, std::size_t& stepped);

// The same without the count.
std::size_t SkipLine(std::string_view text, std::size_t from);

// `name` with every '[' and ']' replaced by ',', so that any printer name can name a section.
std::string SanitizeSectionName(std::string_view name);
std::wstring SanitizeSectionName(std::wstring_view name);

// The offset of the first line after the header line of section `name`; nothing when the
// section is missing.
std::optional<std::size_t> FindIniSection(std::string_view image, std::string_view name);

// A section found in a file image, with the read position at which the next key search begins
// (an offset from the section's first line). Keys are mostly read in the order they were
// written, so each search normally finds its key on the next line.
class SectionImage {
public:
    SectionImage() = default;  // no section: every read gives its default
    SectionImage(std::string_view image, std::string_view name);

    bool Found() const { return start_.has_value(); }

    // The value of `key`: the search runs from the read position to the section's end, then
    // from the section's start back to the read position. A key found moves the read position
    // to the next line; a key not found sets it to 0.
    std::optional<std::string_view> ReadString(std::string_view key);

    // The value of `key`, at most its first 10 characters, read as a number (ParseIniNumber);
    // the default when the key is absent.
    std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue);

private:
    // A key line: the text before the line's first '=', and where the line starts.
    struct KeyLine {
        std::string_view key;
        std::size_t line;
    };

    std::optional<std::string_view> Take(std::size_t line, std::size_t keySize);
    bool LineHasKey(std::size_t line, std::string_view key) const;
    void IndexKeyLines();

    std::string_view image_;
    std::optional<std::size_t> start_;
    std::size_t end_ = 0;  // the start of the line that ends the section
    std::size_t position_ = 0;
    // The section's key lines ordered by key (without regard to case), then by place, made when
    // a key is not on the line at the read position: a search then costs a look-up, not a scan.
    std::vector<KeyLine> keyLines_;
    bool indexed_ = false;
};

// Decimal text with an optional sign, up to the first character that is not a digit; 0 without
// digits. The number wraps as a 32-bit one.
std::int32_t ParseIniNumber(std::string_view text);

// A new section assembled in memory, never beyond kSectionTextBytes.
class SectionText {
public:
    SectionText() { text_.reserve(kSectionTextBytes); }

    // "[name]" CR LF; an empty name appends nothing. False when it would not fit.
    bool AppendHeader(std::string_view name);

    // "key=value" CR LF; an empty key appends nothing. The value is cut at its first CR or LF,
    // where a reader ends it anyway, so that no text can start a key line of its own. False when
    // the line would not fit.
    bool AppendKeyLine(std::string_view key, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    bool Append(std::string_view first, std::string_view second, std::string_view third);

    std::string text_;
};

// The text of a file after saving `section` (a section text whose header line names `name`):
// the new section first, then the old text before the old section of that name, then the old
// text after it. The other sections keep their text and order. Lines that stand before the
// file's first section stay at its head, ahead of the new section, so none of them joins it.
std::string ReplaceIniSection(std::string_view oldText, std::string_view name, std::string_view section);

// One key of a section to be set.
struct IniKeyValue {
    std::string key;
    std::string value;
};

// The text of a file after setting `keys` in section `name` one after the other, as the system's
// profile writes do: a key the section holds (its first line of that key) keeps its line and
// takes the new value; a new key gets a line after the section's last line that is not blank; a
// missing section is appended at the end of the text. Values are cut at their first CR or LF.
// Every other byte of the text stays as it was.
std::string SetIniKeys(std::string_view oldText, std::string_view name, std::span<const IniKeyValue> keys);

}  // namespace kelm
