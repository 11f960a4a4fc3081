// Where a settings file of a driver set or package applies, and its installed copy. A [disable]
// section switches a file off for named drivers (key: the driver name, value nonzero); a
// [condition] section holds expressions over the values of the description option
// KLX_ConditionOption under keys "ConditionOption<a>_<b>" (digits a, b): the groups of one first
// digit are ANDed, the alternatives of a group ORed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

bool HasSettingsVersion(PrinterContext& context, std::wstring_view path);
bool IsSettingsFileEnabled(PrinterContext& context, std::wstring_view path);
bool CheckSettingsFileConditions(PrinterContext& context, std::wstring_view path);

// One term of a condition: an optional '!' and a value name, then an optional connector.
struct ConditionTerm {
    std::string_view name;
    bool negated = false;
    bool andConnector = false;  // '&' follows; '|' or none: false
    std::size_t consumed = 0;   // characters of the text the term took
};
ConditionTerm ParseConditionTerm(std::string_view text);

// The section's "[" in an ini image and its length (name, brackets and every line up to the next
// section); empty when the image has none.
struct ImageSection {
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::optional<ImageSection> FindIniSectionInImage(std::string_view image, std::string_view name);
// The section's lines after its header, without the blank ones, each ended by CR LF; empty
// when the image has no such section or it holds nothing.
std::string SectionLines(std::string_view image, std::string_view name);

// Whether the key's number is present and not 0.
bool IsIniKeySet(std::wstring_view path, std::wstring_view section, const wchar_t* key);

// Makes `destination` an installed copy of `source` for an item class (SettingsFileFlag
// PresetClass or QualityClass): its [condition] and [disable] sections, the class's items and
// the Readonly mark. The context's settings are left as they were.
bool CopySettingsFile(PrinterContext& context, std::wstring_view destination, std::wstring_view source,
                      std::uint32_t classFlags);

}  // namespace kelm
