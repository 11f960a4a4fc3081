// The installed copy of a settings file: the sections that say where it applies, the items of
// one class and its Readonly mark.
#include <string>
#include <string_view>

#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"

namespace kelm {
namespace {

constexpr wchar_t kReadonlyKey[] = L"Readonly";
constexpr std::size_t kReadonlyChars = 261;
constexpr std::string_view kCopiedSections[] = {"condition", "disable"};
constexpr char kLineFeed = '\n';
constexpr std::string_view kLineEnd = "\r\n";

// Gives `destination` the source's section `name`, or none when the source's is empty.
bool CopyImageSection(std::wstring_view destination, std::string_view destinationImage,
                      std::string_view sourceImage, std::string_view name) {
    std::string lines = SectionLines(sourceImage, name);
    if (lines.empty() && !FindIniSectionInImage(destinationImage, name))
        return true;
    std::string section;
    if (!lines.empty())
        section.append("[").append(name).append("]").append(kLineEnd).append(lines);
    return RewriteIniWithSection(destination, name, section).done;
}

// The Readonly mark joins the printer's section as the save wrote it, so that the copy stays as
// our rewrites write it.
bool AddReadonlyMark(PrinterContext& context, std::wstring_view destination, std::wstring_view value) {
    const FileImage image = ReadFileImage(destination);
    if (image.state != FileImage::State::Read)
        return false;
    const std::string name = SanitizeSectionName(WideToAnsi(GetPrinterName(context)));
    std::optional<ImageSection> found = FindIniSectionInImage(image.text, name);
    std::string section = found ? image.text.substr(found->offset, found->length) : "[" + name + "]";
    if (section.back() != kLineFeed)
        section.append(kLineEnd);
    section.append(WideToAnsi(kReadonlyKey)).append("=").append(WideToAnsi(value)).append(kLineEnd);
    return RewriteIniWithSection(destination, name, section).done;
}

}  // namespace

std::string SectionLines(std::string_view image, std::string_view name) {
    std::optional<ImageSection> found = FindIniSectionInImage(image, name);
    std::string lines;
    if (!found)
        return lines;
    std::string_view section = image.substr(found->offset, found->length);
    std::size_t stepped = 0;
    for (std::size_t line = SkipLineCounted(section, 0, stepped); line < section.size();) {
        std::size_t next = SkipLineCounted(section, line, stepped);
        std::string_view text = section.substr(line, stepped);
        while (!text.empty() && (text.back() == kLineFeed || text.back() == '\r'))
            text.remove_suffix(1);
        if (text.find_first_not_of(" \t") != std::string_view::npos)
            lines.append(text).append(kLineEnd);
        line = next;
    }
    return lines;
}

bool CopySettingsFile(PrinterContext& context, std::wstring_view destination, std::wstring_view source,
                      std::uint32_t classFlags) {
    const FileImage sourceImage = ReadFileImage(source);
    // A source that cannot be read (another program holds it) would leave the copy without its
    // conditions and with the context's settings in place of the file's: the copy stays as it is.
    if (sourceImage.state == FileImage::State::Failed)
        return false;
    for (std::string_view name : kCopiedSections) {
        const FileImage destinationImage = ReadFileImage(destination);
        if (destinationImage.state == FileImage::State::Failed)
            return false;
        CopyImageSection(destination, destinationImage.text, sourceImage.text, name);
    }
    // The settings, their change marks and the settings-file result of a load that asked for
    // this copy stay as they were.
    ListSnapshot scope(context);
    const SettingsFileRequest request{.flags = classFlags | SettingsFileFlag::LanguageSection};
    LoadSettingsFile(context, source, request);
    const bool saved = SaveSettingsFile(context, destination, request);
    const std::wstring readonly =
        ReadIniString(GetLanguageSectionName(context), kReadonlyKey, L"", kReadonlyChars, source);
    if (!readonly.empty())
        AddReadonlyMark(context, destination, readonly);
    return saved;
}

}  // namespace kelm
