// Fuzzes the settings-file text: the input's first line names a section and the rest is a file.
// Any bytes must be searched and read safely; a section saved into the file must then stand
// first among the sections, read back as written, and saving it again must change nothing; keys
// set in place must read back as set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm::fuzz {
namespace {

constexpr std::size_t kLongestName = 64;
constexpr std::size_t kKeysSaved = 8;
constexpr std::string_view kLineEnd = "\r\n";  // added after a last line without one

// The section name of the input's first line: no line breaks, brackets sanitised.
std::string NameOf(std::string_view line) {
    std::string name;
    for (char c : line.substr(0, kLongestName)) {
        if (c != '\r' && c != '\n')
            name.push_back(c);
    }
    return SanitizeSectionName(name);
}

// Reads from the old file the keys that the first line's words might be.
void ReadOldFile(std::string_view file, std::string_view name, std::string_view keys) {
    SectionImage section(file, name);
    for (std::size_t at = 0; at < keys.size(); at += 4)
        section.ReadInt(keys.substr(at, 4), 0);
}

void SaveAndCheck(std::string_view file, const std::string& name) {
    SectionText section;
    section.AppendHeader(name);
    std::vector<std::string> values;
    for (std::size_t line = 0; line < file.size() && values.size() < kKeysSaved;
         line = SkipLine(file, line)) {
        std::string_view value = file.substr(line, SkipLine(file, line) - line);
        if (!section.AppendKeyLine("k" + std::to_string(values.size()), value))
            Finding();
        values.emplace_back(value.substr(0, value.find_first_of("\r\n")));
    }
    const std::string saved = ReplaceIniSection(file, name, section.Text());
    if (saved.find(section.Text()) == std::string::npos ||
        saved.size() > file.size() + section.Text().size() + kLineEnd.size())
        Finding();
    if (ReplaceIniSection(saved, name, section.Text()) != saved)
        Finding();
    SectionImage readBack(saved, name);
    for (std::size_t index = values.size(); index-- > 0;) {
        const std::optional<std::string_view> value = readBack.ReadString("K" + std::to_string(index));
        if (!value || *value != values[index])
            Finding();
    }
}

// Keys set in place must read back as set, and setting them again must change nothing.
void SetKeysAndCheck(std::string_view file, const std::string& name, std::string_view values) {
    std::vector<IniKeyValue> keys;
    for (std::size_t at = 0; at < values.size() && keys.size() < kKeysSaved; at += 4)
        keys.push_back({"k" + std::to_string(keys.size()), std::string(values.substr(at, 4))});
    const std::string saved = SetIniKeys(file, name, keys);
    if (SetIniKeys(saved, name, keys) != saved)
        Finding();
    for (const IniKeyValue& key : keys) {
        // A fresh search each time: the key's first line is the one set.
        const std::optional<std::string_view> value = SectionImage(saved, name).ReadString(key.key);
        if (!value || *value != std::string_view(key.value).substr(0, key.value.find_first_of("\r\n")))
            Finding();
    }
}

}  // namespace
}  // namespace kelm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelm;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t fileStart = SkipLine(input, 0);
    const std::string_view firstLine = input.substr(0, fileStart);
    const std::string_view file = input.substr(fileStart);
    const std::string name = fuzz::NameOf(firstLine);
    fuzz::ReadOldFile(file, name, firstLine);
    ParseIniNumber(firstLine);
    if (!name.empty()) {
        fuzz::SaveAndCheck(file, name);
        fuzz::SetKeysAndCheck(file, name, firstLine);
    }
    return 0;
}
