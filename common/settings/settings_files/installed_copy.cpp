// The installed copy of a settings file: the sections that say where it applies, the items of
// one class and its Readonly mark. The copy is made whole in a file beside the destination and
// takes the destination's place at once, so that a failure on the way leaves the old copy as it
// was, never a copy with the new conditions and the old items.
#include <optional>
#include <string>
#include <string_view>

#include "model/items/context_words.h"
#include "platform/driver_mutex.h"
#include "platform/handles.h"
#include "platform/path_names.h"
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
constexpr std::string_view kBlanks = " \t";

// The destination's text with the source's [condition] and [disable]; a section that the source
// leaves empty is dropped from the destination.
std::string WithSourceSections(std::string text, std::string_view sourceImage) {
    for (std::string_view name : kCopiedSections) {
        const std::string lines = SectionLines(sourceImage, name);
        if (lines.empty() && !FindIniSectionInImage(text, name))
            continue;
        std::string section;
        if (!lines.empty())
            section.append("[").append(name).append("]").append(kLineEnd).append(lines);
        text = ReplaceIniSection(text, name, section);
    }
    return text;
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

// Makes `copy`, a file of ours that holds the old copy, the new one: whether the save took every
// item, or nothing when a step could not be done.
std::optional<bool> MakeCopy(PrinterContext& context, const std::wstring& copy, const FileImage& old,
                             std::wstring_view source, const FileImage& sourceImage,
                             std::uint32_t classFlags) {
    SettingsFileOperations system;
    if (!system.WriteWhole(copy, WithSourceSections(old.text, sourceImage.text)))
        return std::nullopt;
    bool saved = false;
    {
        // The settings, their change marks and the settings-file result of a load that asked
        // for this copy stay as they were.
        ListSnapshot scope(context);
        const std::uint32_t flags = classFlags | SettingsFileFlag::LanguageSection;
        LoadSettingsFile(context, source, {.flags = flags, .fileText = &sourceImage.text});
        saved = SaveSettingsFile(context, copy, {.flags = flags});
        if (GetSettingsFileResult(context) != SettingsFileResult::Done)
            return std::nullopt;
    }
    // Taken from the source as read for the copy, so that a failed read cannot pass for a source
    // without the mark.
    const std::wstring readonly = ReadIniStringFromImage(sourceImage.text, GetLanguageSectionName(context),
                                                         kReadonlyKey, L"", kReadonlyChars);
    if (!readonly.empty() && !AddReadonlyMark(context, copy, readonly))
        return std::nullopt;
    return saved;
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
        if (text.find_first_not_of(kBlanks) != std::string_view::npos)
            lines.append(text).append(kLineEnd);
        line = next;
    }
    return lines;
}

bool CopySettingsFile(PrinterContext& context, std::wstring_view destination, std::wstring_view source,
                      std::uint32_t classFlags) {
    const FileImage sourceImage = ReadFileImage(source);
    // A source that is missing or cannot be read (another program holds it) would leave the copy
    // without its conditions and with the context's settings in place of the file's: the copy
    // stays as it is.
    if (sourceImage.state != FileImage::State::Read)
        return false;
    const std::wstring target(destination);
    const std::wstring folder(GetFolderPart(destination));
    if (!IsAbsolutePath(destination) || folder.empty())
        return false;
    // The driver mutex before the file's lock, in the order of every save; the lock keeps another
    // program's change of the old copy from being lost when the new one takes its place.
    const DriverMutexHold mutexHold(&context);
    const IniAccessHold hold(target);
    SettingsFileOperations system;
    const FileImage old = system.ReadWhole(target);
    if (old.state == FileImage::State::Failed)
        return false;
    const std::wstring copy = system.CreateTemporary(folder);
    if (copy.empty())
        return false;
    ScopeExit removeCopy([&] { system.Delete(copy); });
    const std::optional<bool> saved = MakeCopy(context, copy, old, source, sourceImage, classFlags);
    if (!saved)
        return false;
    if (old.state == FileImage::State::Read && !system.CopyAccessList(target, copy))
        return false;
    if (!system.Replace(copy, target))
        return false;
    removeCopy.Dismiss();
    return *saved;
}

}  // namespace kelm
