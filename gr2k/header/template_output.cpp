#include "header/template_output.h"

#include <vector>

#include "header/pjl_text.h"
#include "platform/text.h"

namespace kelm::rendering {

void AppendWithAffixes(const OptionCommand* affixes, std::string_view text, std::string& output) {
    if (affixes != nullptr)
        output += affixes->prefix;
    output += text;
    if (affixes != nullptr)
        output += affixes->suffix;
}

void AppendPjlSetLine(std::string_view name, std::string_view value, std::string& output) {
    if (name.empty() || value.empty())
        return;
    output += "@PJL SET ";
    output += name;
    output += " = ";
    output += value;
    output += " \r\n";
}

std::string FormatIndexedName(std::string_view name, std::size_t index) {
    return std::string(name) + std::to_string(index);
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string SettingText(std::wstring_view text, std::size_t fieldBytes) {
    std::string converted;
    if (fieldBytes == 0) {
        converted = WideToAnsi(text);
    } else {
        std::vector<char> field(fieldBytes);
        converted.assign(field.data(), WideToAnsi(field, text));
    }
    BlankPjlUnsafeBytes(converted);
    return converted;
}

}  // namespace kelm::rendering
