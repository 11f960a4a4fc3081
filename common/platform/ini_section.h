// The keys of one ini section as the system's section read lists them, answered as the system's
// key read would answer. No Windows header: the parser also builds for the host.
//
// Format of a listing: lines that each end in a zero, and one more zero after the last. A key
// line is the key, '=' and the value; a line without '=' names a key that has no value. Spaces
// and tabs around the key and the value do not count. A listing leaves out comment lines, so a
// key that begins with ';' is not answered from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

class IniSectionKeys {
public:
    IniSectionKeys() = default;  // an empty section: every key is absent
    explicit IniSectionKeys(std::wstring_view listing);

    IniSectionKeys(IniSectionKeys&&) noexcept = default;
    IniSectionKeys& operator=(IniSectionKeys&&) noexcept = default;
    IniSectionKeys(const IniSectionKeys&) = delete;
    IniSectionKeys& operator=(const IniSectionKeys&) = delete;

    // What a key read of `key` into `capacity` characters copies: the value on the section's first
    // line of the key (compared without regard to case), or, where no line names the key or the
    // first that does has no '=', the default without its trailing spaces (but never empty for
    // that). Either is cut to capacity - 1 characters, and taken without its quotes when it stands
    // between matching ones (' or "). Nothing for an empty key or one that begins with ';', which
    // no listing holds.
    std::optional<std::wstring_view> Answer(std::wstring_view key, std::wstring_view defaultValue,
                                            std::size_t capacity) const;

private:
    struct Line {
        std::wstring_view key;
        std::optional<std::wstring_view> value;
        std::size_t order;  // the line's place in the section
    };

    std::vector<wchar_t> listing_;  // the lines point into it; a move keeps its storage
    std::vector<Line> lines_;       // ordered by key without regard to case, then by place
};

}  // namespace kelm
