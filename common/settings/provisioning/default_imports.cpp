#include "settings/provisioning/default_imports.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/driver_files.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm {
namespace {

constexpr UINT kCountMissing = 0xFFFF;
constexpr unsigned kMostDefaultFiles = 65534;
constexpr std::size_t kEntryChars = kPathChars;
constexpr std::size_t kListTextChars = 513;  // a preset's or quality set's name or comment
constexpr std::size_t kKeptNameMatch = 8;    // the kept list compares this much of a file name
constexpr wchar_t kNoName[] = L"NoName";
constexpr wchar_t kPresetCountKey[] = L"Count";
constexpr wchar_t kQualityCountKey[] = L"QualityCount";
constexpr wchar_t kPresetNameKey[] = L"setname";
constexpr wchar_t kPresetCommentKey[] = L"setcomment";
constexpr wchar_t kQualityNameKey[] = L"qualityname";
constexpr wchar_t kDone[] = L"1";
constexpr std::wstring_view kQualityNameSuffix = L"Name";

// The header keys that a settings file written for this model carries in the printer's section.
constexpr wchar_t kMachineKey[] = L"KstMachine";
constexpr wchar_t kLanguageKey[] = L"KstLanguage";
constexpr INT kHeaderKeyAbsent = 0xFFFF;

struct KindKeys {
    const wchar_t* count;
    std::wstring_view entry;  // followed by the entry's number
    const wchar_t* done;      // written into the package after a provisioning import
    std::uint32_t itemClass;  // SettingsFileFlag of the installed copy's items
};

const KindKeys& KeysOf(DefaultFileKind kind) {
    static constexpr KindKeys preset{L"NumDeficonfiles", L"Deficonfiles", L"DrvInstPresetDone",
                                     SettingsFileFlag::PresetClass};
    static constexpr KindKeys quality{L"NumDefqualityfiles", L"Defqualityfiles", L"DrvInstQualityDone",
                                      SettingsFileFlag::QualityClass};
    return kind == DefaultFileKind::Preset ? preset : quality;
}

bool Has(std::uint32_t flags, std::uint32_t flag) { return (flags & flag) != 0; }

// A listed default file: where it is placed, and its installed copy in the work folder.
struct DefaultFile {
    unsigned number = 0;
    std::wstring path;
    std::wstring installed;
};

std::optional<DefaultFile> ReadDefaultFile(std::wstring_view package, std::wstring_view section,
                                           DefaultFileKind kind, unsigned number, PrinterContext& context) {
    const std::wstring entry = ReadDefaultFileEntry(package, section, kind, number);
    if (entry.empty())
        return std::nullopt;
    std::optional<std::wstring> path = ExpandDefaultFileEntry(entry, context);
    if (!path)
        return std::nullopt;
    std::wstring installed = MakeStoredSettingsFilePath(*path, context);
    if (installed.empty())
        return std::nullopt;
    return DefaultFile{number, std::move(*path), std::move(installed)};
}

// Rewrites the installed copy from the file; the work folder is every user's, so only where a
// list file may be written.
void RewriteInstalledCopy(const DefaultFile& file, std::uint32_t itemClass, PrinterContext& context) {
    if (MayWriteStoredListFile(context, file.installed))
        CopySettingsFile(context, file.installed, file.path, itemClass);
}

// Whether the driver folder is known and holds no file of that name: an installed copy is then
// made of the source alone.
bool IsMissingFromDriverFolder(std::wstring_view name, PrinterContext& context) {
    const std::wstring& folder = GetDriverDirectory(context);
    return !folder.empty() && ReadFileImage(AppendToFolder(folder, name)).state == FileImage::State::NotFound;
}

// Puts the driver folder's file in place and creates or refreshes its installed copy.
void PlaceDefaultFile(const DefaultFile& file, std::uint32_t itemClass, std::uint32_t flags,
                      PrinterContext& context) {
    if (!InstallDriverFile(file.path, {}, InstallMode::Refresh, context) &&
        Has(flags, ImportFlag::Provisioning))
        InstallDriverFile(file.path, {}, InstallMode::Refresh, context);
    if (!MayWriteStoredListFile(context, file.installed))
        return;
    if (!FileExists(file.installed.c_str())) {
        // A copy that could not be made from the driver folder's file is left missing, not made
        // of the source alone.
        const std::wstring_view name = GetFileNamePart(file.path);
        if (Has(flags, ImportFlag::Provisioning) &&
            !InstallDriverFile(file.installed, name, InstallMode::CopyWhenMissing, context) &&
            !IsMissingFromDriverFolder(name, context))
            return;
        if (!HasSettingsVersion(context, file.installed))
            CopySettingsFile(context, file.installed, file.path, itemClass);
    } else if (!Has(flags, ImportFlag::KeepExisting)) {
        CopySettingsFile(context, file.installed, file.path, itemClass);
    }
}

void DeleteInstalledCopy(const DefaultFile& file, PrinterContext& context) {
    if (MayWriteStoredListFile(context, file.installed))
        DeleteFileW(file.installed.c_str());
}

// Whether the installed copy's header is that of a file saved for this model and language.
bool HasModelHeader(const DefaultFile& file, PrinterContext& context) {
    const std::wstring& section = GetPrinterName(context);
    const auto read = [&](const wchar_t* key) {
        return static_cast<INT>(ReadIniInt(section, key, kHeaderKeyAbsent, file.installed));
    };
    const INT version = read(kSettingsVersionKey);
    const INT machine = read(kMachineKey);
    const INT language = read(kLanguageKey);
    return version != kHeaderKeyAbsent && machine != kHeaderKeyAbsent && language != kHeaderKeyAbsent &&
           machine == context.model.modelCode &&
           static_cast<std::uint32_t>(language) == GetItemValue(context, Item::kdmLanguageID) &&
           IsSameMajorVersion(static_cast<std::uint16_t>(version),
                              static_cast<std::uint16_t>(context.model.settingsFileVersion));
}

// The kept list names a file when the first eight characters of the file names agree.
bool IsKept(const DefaultFile& file, std::span<const KeptPreset> kept) {
    const std::wstring_view name = GetFileNamePart(file.installed);
    return std::any_of(kept.begin(), kept.end(), [&](const KeptPreset& preset) {
        const std::wstring_view keptName = GetFileNamePart(preset.storedPath);
        return _wcsnicmp(std::wstring(name).c_str(), std::wstring(keptName).c_str(), kKeptNameMatch) == 0;
    });
}

// Lists the installed copy under the file's name and comment, filling a missing one from the
// current preset.
void AddDefaultPresetEntry(const DefaultFile& file, std::wstring_view name, std::wstring_view comment,
                           PrinterContext& context) {
    if (!name.empty() && !comment.empty()) {
        AppendPresetEntry(context, file.installed, name, comment);
    } else if (!name.empty()) {
        AppendPresetEntry(context, file.installed, name, ReadItemText(context, Item::wdmPresetComment));
    } else {
        const std::wstring current =
            comment.empty() ? std::wstring() : ReadItemText(context, Item::wdmPresetName);
        AppendPresetEntry(context, file.installed,
                          current.empty() ? std::wstring_view(kNoName) : std::wstring_view(current), comment);
    }
}

bool IsUsable(const DefaultFile& file, PrinterContext& context) {
    return IsSettingsFileEnabled(context, file.path) && CheckSettingsFileConditions(context, file.path);
}

// Lists one default preset as the flags say; true when an entry was added.
bool ListDefaultPreset(const DefaultFile& file, std::wstring_view section, std::uint32_t flags,
                       std::span<const KeptPreset> kept, PrinterContext& context) {
    const std::wstring name = ReadIniString(section, kPresetNameKey, L"", kListTextChars, file.path);
    const std::wstring comment = ReadIniString(section, kPresetCommentKey, L"", kListTextChars, file.path);
    if (!Has(flags, ImportFlag::EnabledOnly)) {
        if (!IsSettingsFileEnabled(context, file.path))
            return false;
        AddDefaultPresetEntry(file, name, comment, context);
        return true;
    }
    if (!IsUsable(file, context))
        return false;
    if (Has(flags, ImportFlag::Provisioning)) {
        AddDefaultPresetEntry(file, name, comment, context);
        return true;
    }
    // A re-import adds only what the kept list lacks, and never the package's first file, which
    // is the printer's own default and stays where the user left it.
    if (!Has(flags, ImportFlag::KeepList) || file.number == 1 || IsKept(file, kept))
        return false;
    AddDefaultPresetEntry(file, name, comment, context);
    if (!HasModelHeader(file, context))
        RewriteInstalledCopy(file, SettingsFileFlag::PresetClass, context);
    return true;
}

void ListDefaultQualitySet(const DefaultFile& file, std::wstring_view section, int index,
                           PrinterContext& context) {
    const std::wstring name = ReadIniString(section, kQualityNameKey, L"", kListTextChars, file.path);
    const std::wstring key = FormatQualitySetKey(index);
    WriteStoredListKey(context, key, file.installed);
    WriteStoredListKey(context, key + std::wstring(kQualityNameSuffix), name);
    WriteStoredListKey(context, kQualityCountKey, std::to_wstring(index + 1));
}

int ReadListCount(PrinterContext& context, const wchar_t* key) {
    return static_cast<int>(ReadIniInt(GetPrinterSectionName(context), key, 0, GetSettingsIniPath(context)));
}

// The files' turns: placed, listed, rewritten, deleted, as the flags say. `list` lists one file
// and answers whether the list is full.
template <typename ListFile>
void ImportDefaultFiles(std::wstring_view package, std::wstring_view section, DefaultFileKind kind,
                        std::uint32_t flags, unsigned count, PrinterContext& context, ListFile list) {
    const std::uint32_t itemClass = KeysOf(kind).itemClass;
    for (unsigned number = 1; number <= count; ++number) {
        const std::optional<DefaultFile> file = ReadDefaultFile(package, section, kind, number, context);
        if (!file)
            continue;
        bool full = false;
        if (Has(flags, ImportFlag::RebuildList)) {
            const bool added = list(*file, full);
            if (added && Has(flags, ImportFlag::RewriteCopy))
                RewriteInstalledCopy(*file, itemClass, context);
        }
        if (Has(flags, ImportFlag::CopyFiles))
            PlaceDefaultFile(*file, itemClass, flags, context);
        if (Has(flags, ImportFlag::DeleteCopy))
            DeleteInstalledCopy(*file, context);
        if (full)
            break;
    }
    if (Has(flags, ImportFlag::Provisioning))
        WriteIniString(section, KeysOf(kind).done, kDone, package);
}

// The package's count of files of the kind when there is work to do: present and not 0.
std::optional<unsigned> CountToImport(std::wstring_view package, std::wstring_view section,
                                      DefaultFileKind kind) {
    const std::optional<unsigned> count = ReadDefaultFileCount(package, section, kind);
    if (!count || *count == 0)
        return std::nullopt;
    return count;
}

}  // namespace

std::optional<unsigned> ReadDefaultFileCount(std::wstring_view package, std::wstring_view languageSection,
                                             DefaultFileKind kind) {
    const UINT count = ReadIniInt(languageSection, KeysOf(kind).count, kCountMissing, package);
    if (count == kCountMissing)
        return std::nullopt;
    return std::min<unsigned>(count, kMostDefaultFiles);
}

std::wstring ReadDefaultFileEntry(std::wstring_view package, std::wstring_view languageSection,
                                  DefaultFileKind kind, unsigned number) {
    const std::wstring key = std::wstring(KeysOf(kind).entry) + std::to_wstring(number);
    return ReadIniString(languageSection, key.c_str(), L"", kEntryChars, package);
}

std::optional<std::wstring> ExpandDefaultFileEntry(std::wstring_view entry, PrinterContext& context) {
    const std::wstring_view extension = GetFileExtension(entry);
    if (_wcsicmp(std::wstring(extension).c_str(), L"ksd") != 0 &&
        _wcsicmp(std::wstring(extension).c_str(), L"ksq") != 0)
        return std::nullopt;
    return ExpandSettingsFilePath(entry, context);
}

bool ImportDefaultPresets(std::wstring_view package, std::wstring_view languageSection, std::uint32_t flags,
                          PrinterContext& context, std::span<const KeptPreset> kept) {
    const bool keepsList = Has(flags, ImportFlag::KeepList) ||
                           (Has(flags, ImportFlag::Provisioning) && Has(flags, ImportFlag::EnabledOnly));
    if (Has(flags, ImportFlag::RebuildList) && !keepsList)
        ClearPresetList(context);
    // Every user can write the count: a damaged negative one is an empty list, as AppendPresetEntry
    // reads it, so that no more than the list's slots are added.
    int listed = std::max(ReadListCount(context, kPresetCountKey), 0);
    if (listed >= kPresetSlots)
        return true;
    const std::optional<unsigned> count = CountToImport(package, languageSection, DefaultFileKind::Preset);
    if (!count)
        return true;
    if (!IsAbsolutePath(GetSettingsIniPath(context)))
        return false;
    ImportDefaultFiles(package, languageSection, DefaultFileKind::Preset, flags, *count, context,
                       [&](const DefaultFile& file, bool& full) {
                           if (!ListDefaultPreset(file, languageSection, flags, kept, context))
                               return false;
                           full = ++listed >= kPresetSlots;
                           return true;
                       });
    return true;
}

bool ImportDefaultQualitySets(std::wstring_view package, std::wstring_view languageSection,
                              std::uint32_t flags, PrinterContext& context) {
    if (Has(flags, ImportFlag::RebuildList))
        WriteStoredListKey(context, kQualityCountKey, L"0");
    const std::optional<unsigned> count =
        CountToImport(package, languageSection, DefaultFileKind::QualitySet);
    if (!count)
        return true;
    if (!IsAbsolutePath(GetSettingsIniPath(context)))
        return false;
    int listed = ReadListCount(context, kQualityCountKey);
    ImportDefaultFiles(package, languageSection, DefaultFileKind::QualitySet, flags, *count, context,
                       [&](const DefaultFile& file, bool&) {
                           ListDefaultQualitySet(file, languageSection, std::max(listed, 0), context);
                           listed = std::max(listed, 0) + 1;
                           return true;
                       });
    return true;
}

}  // namespace kelm
