// The spread of a package's combined files at installation: an installer may ship one file that
// holds the [condition], [disable] and language sections of all the package's preset and quality
// files, each under the section's name followed by the file's name.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/packages/package_file_text.h"
#include "settings/packages/package_layout.h"
#include "settings/packages/settings_packages.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {
namespace {

// The room of one section taken from a combined file, in bytes of 8-bit text.
constexpr std::size_t kCombinedSectionLimit = 30720;
// The most entries a package's list of files is read for.
constexpr unsigned kMaxPackageEntries = 65534;
constexpr std::string_view kConditionSection = "condition";
constexpr std::string_view kDisableSection = "disable";

// The files of one kind in a package's language section.
struct PackageFiles {
    const wchar_t* countKey;
    const wchar_t* entryKey;  // followed by the entry's number, 0 naming the combined file
    std::wstring_view extension;
    bool withConditions;  // presets carry [condition] and [disable]
};

constexpr PackageFiles kPresetFiles{L"NumDeficonfiles", L"Deficonfiles", kPresetExtension, true};
constexpr PackageFiles kQualityFiles{L"NumDefqualityfiles", L"Defqualityfiles", kQualityExtension, false};

struct SpreadSource {
    std::wstring package;
    std::wstring languageCode;
    std::string languageSection;
};

std::wstring EntryKey(const PackageFiles& kind, unsigned number) {
    return std::wstring(kind.entryKey) + std::to_wstring(number);
}

std::wstring ReadPackageString(const SpreadSource& source, const std::wstring& key) {
    return ReadIniString(source.languageCode, key.c_str(), L"", kPathChars, source.package);
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    const std::wstring_view found = GetFileExtension(path);
    return found.size() == extension.size() && _wcsnicmp(found.data(), extension.data(), found.size()) == 0;
}

// Copies the combined file's sections of every file of the kind into that file. Only the files
// the package's own entries name, of the kind's extension, are written.
void SpreadFiles(const SpreadSource& source, const PackageFiles& kind, PrinterContext& context) {
    const std::wstring combinedEntry = ReadPackageString(source, EntryKey(kind, 0));
    if (combinedEntry.empty())
        return;
    const std::wstring combinedPath = MakeDriverFolderPath(combinedEntry, context);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, combinedPath.c_str());
    const FileImage combined = ReadFileImage(combinedPath);
    if (combined.state != FileImage::State::Read)
        return;
    std::vector<std::string> words;
    if (kind.withConditions)
        words = {std::string(kConditionSection), std::string(kDisableSection)};
    words.push_back(source.languageSection);

    const unsigned count = ReadIniInt(source.languageCode, kind.countKey, 0, source.package);
    for (unsigned number = 1; number <= count && number <= kMaxPackageEntries; ++number) {
        const std::wstring entry = ReadPackageString(source, EntryKey(kind, number));
        if (entry.empty() || !HasExtension(entry, kind.extension))
            continue;
        const std::optional<std::wstring> target = ExpandSettingsFilePath(entry, context);
        if (!target || !HasExtension(*target, kind.extension))
            continue;
        const std::string fileName = WideToAnsi(GetFileNamePart(entry));
        PackageFileText file;
        bool changed = false;
        for (const std::string& word : words) {
            const std::string lines = ReadSectionLines(combined.text, word + fileName, kCombinedSectionLimit);
            if (lines.empty())
                continue;
            file.PutSection(word, lines);
            changed = true;
        }
        if (changed)
            file.Write(*target);
    }
}

}  // namespace

bool SpreadPackageSections(PrinterContext& context) {
    SpreadSource source;
    source.languageCode = std::wstring(GetLanguageSectionName(context));
    source.languageSection = WideToAnsi(SanitizeSectionName(source.languageCode));
    const std::wstring packageEntry =
        ReadIniString(source.languageCode, kListPackageKey, L"", kPathChars, GetInstallListPath(context));
    if (packageEntry.empty())
        return true;
    source.package = MakeDriverFolderPath(packageEntry, context);
    if (!IsAbsolutePath(source.package))
        return true;
    SpreadFiles(source, kPresetFiles, context);
    SpreadFiles(source, kQualityFiles, context);
    return true;
}

}  // namespace kelm
