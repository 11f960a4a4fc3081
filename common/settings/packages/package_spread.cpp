// The spread of a package's combined files at installation: an installer may ship one file that
// holds the [condition], [disable] and language sections of all the package's preset and quality
// files, each under the section's name followed by the file's name.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/packages/package_file_text.h"
#include "settings/packages/settings_packages.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/settings_files/settings_files.h"

namespace kelm {
namespace {

// The room of one section taken from a combined file, in bytes of 8-bit text.
constexpr std::size_t kCombinedSectionLimit = 30720;
// The most entries a package's list of files is read for.
constexpr unsigned kMaxPackageEntries = 65534;
// The install list's key that names the driver set's package.
constexpr std::string_view kConditionSection = "condition";
constexpr std::string_view kDisableSection = "disable";

// The sections that a combined file holds for each file of a kind: presets carry their
// [condition] and [disable] too.
struct SpreadKind {
    DefaultFileKind kind;
    bool withConditions;
};
constexpr SpreadKind kSpreadKinds[] = {{DefaultFileKind::Preset, true}, {DefaultFileKind::QualitySet, false}};

struct SpreadSource {
    std::wstring package;
    std::wstring languageCode;
    std::string languageSection;
};

// Copies the combined file's sections of every file of the kind into that file. Only the files
// that the package's own entries name, preset and quality files, are written.
void SpreadFiles(const SpreadSource& source, const SpreadKind& spread, PrinterContext& context) {
    const std::wstring combinedEntry =
        ReadDefaultFileEntry(source.package, source.languageCode, spread.kind, 0);
    if (combinedEntry.empty())
        return;
    const std::wstring combinedPath = MakeDriverFolderPath(combinedEntry, context);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, combinedPath.c_str());
    const FileImage combined = ReadFileImage(combinedPath);
    if (combined.state != FileImage::State::Read)
        return;
    std::vector<std::string> words;
    if (spread.withConditions)
        words = {std::string(kConditionSection), std::string(kDisableSection)};
    words.push_back(source.languageSection);

    const unsigned count = ReadDefaultFileCount(source.package, source.languageCode, spread.kind).value_or(0);
    for (unsigned number = 1; number <= count && number <= kMaxPackageEntries; ++number) {
        const std::wstring entry =
            ReadDefaultFileEntry(source.package, source.languageCode, spread.kind, number);
        const std::optional<std::wstring> target = ExpandDefaultFileEntry(entry, context);
        if (entry.empty() || !target)
            continue;
        const std::string fileName = WideToAnsi(GetFileNamePart(*target));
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
        ReadIniString(source.languageCode, kSettingsPackageKey, L"", kPathChars, GetInstallListPath(context));
    if (packageEntry.empty())
        return true;
    source.package = MakeDriverFolderPath(packageEntry, context);
    if (!IsAbsolutePath(source.package))
        return true;
    for (const SpreadKind& spread : kSpreadKinds)
        SpreadFiles(source, spread, context);
    return true;
}

}  // namespace kelm
