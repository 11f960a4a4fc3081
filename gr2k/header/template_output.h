// The pieces that the header texts are made of: option commands with their prefix and suffix,
// "@PJL SET" lines, and settings texts made safe for a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kelm/option_database.h"

namespace kelm::rendering {

// Appends the prefix, the text and the suffix, each when present (a null `affixes` has none).
void AppendWithAffixes(const OptionCommand* affixes, std::string_view text, std::string& output);

// Appends "@PJL SET " name " = " value " \r\n"; nothing when the name or the value is empty. The
// blank before CR LF is part of the line.
void AppendPjlSetLine(std::string_view name, std::string_view value, std::string& output);

// `name` followed by `index` in decimal, without a blank ("CHAPTERPAGE3").
std::string FormatIndexedName(std::string_view name, std::size_t index);

// `text` in double quotes.
std::string Quoted(std::string_view text);

// A wide text from outside the description as 8-bit text of the ANSI code page, cut to fit a
// field of `fieldBytes` bytes with its terminator (0: not cut), with its control bytes and
// double quotes blanked.
std::string SettingText(std::wstring_view text, std::size_t fieldBytes = 0);

}  // namespace kelm::rendering
