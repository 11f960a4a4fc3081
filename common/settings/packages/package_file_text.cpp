#include "settings/packages/package_file_text.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_io.h"

namespace kelm {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string PutIniSection(std::string_view image, std::string_view name, std::string_view lines) {
    std::string section;
    section.reserve(name.size() + lines.size() + 2 * kLineEnd.size());
    section.append("[").append(name).append("]").append(kLineEnd).append(lines);
    std::string text(image);
    if (const std::optional<ImageSection> found = FindIniSectionInImage(text, name)) {
        text.replace(found->offset, found->length, section);
        return text;
    }
    if (!text.empty() && text.back() != '\n')
        text.append(kLineEnd);
    return text.append(section);
}

}  // namespace

std::string ReadSectionLines(std::string_view image, std::string_view name, std::size_t limit) {
    std::string lines = SectionLines(image, name);
    if (lines.size() > limit) {
        // The lines end in CR LF, so the last whole line within the bound ends at a line feed.
        const std::size_t lastLineFeed = limit == 0 ? std::string::npos : lines.rfind('\n', limit - 1);
        lines.resize(lastLineFeed == std::string::npos ? 0 : lastLineFeed + 1);
    }
    return lines;
}

void PackageFileText::PutSection(std::string_view name, std::string_view lines) {
    Change change;
    change.section = name;
    change.lines = lines;
    change.whole = true;
    changes_.push_back(std::move(change));
}

void PackageFileText::SetKeys(std::string_view name, std::span<const IniKeyValue> keys) {
    Change change;
    change.section = name;
    change.keys.assign(keys.begin(), keys.end());
    changes_.push_back(std::move(change));
}

std::string PackageFileText::Apply(std::string_view oldText) const {
    std::string text(oldText);
    for (const Change& change : changes_)
        text = change.whole ? PutIniSection(text, change.section, change.lines)
                            : SetIniKeys(text, change.section, change.keys);
    return text;
}

bool PackageFileText::Write(std::wstring_view path) const {
    // What the system's profile cache holds for the file is written out first, so that the
    // rewrite starts from the file as the profile calls see it.
    const std::wstring file(path);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
    SettingsFileOperations system;
    return RewriteIniText(
               path, [this](std::string_view old) { return Apply(old); }, system)
        .done;
}

}  // namespace kelm
