// The default preset and quality-set files of a settings package or install list ("ksd" and
// "ksq" entries of its language section): copied into place, given an installed copy ("ksr") in
// the work folder and listed in the printer's preset and quality-set lists. Also the later
// re-import when presets must be refreshed, and the expansion of the packages' file entries.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Flags of ImportDefaultPresets and ImportDefaultQualitySets.
namespace ImportFlag {
enum : std::uint32_t {
    RebuildList = 0x001,    // list entries are rebuilt (presets: cleared first, see the function)
    CopyFiles = 0x002,      // each file is copied from the driver folder and its installed copy made
    RewriteCopy = 0x010,    // an added entry's installed copy is rewritten from the file
    DeleteCopy = 0x020,     // the installed copy is deleted at the end of its file's turn
    EnabledOnly = 0x040,    // presets: only enabled files whose conditions hold
    KeepList = 0x080,       // presets: the existing list is kept and only new files added
    Provisioning = 0x100,   // retry a failed copy, create a missing installed copy, mark the package
    KeepExisting = 0x1000,  // installed copies that exist are not rewritten
};
}

// A stored preset kept across a re-import.
struct KeptPreset {
    std::wstring defaultPath;  // the stored path with its extension replaced by "ksd"
    std::wstring storedPath;   // "PresetList<n>"
    std::wstring name;
    std::wstring comment;
    bool remove = false;
};

// Which default files of a package's language section: presets ("NumDeficonfiles",
// "Deficonfiles<n>") or quality sets ("NumDefqualityfiles", "Defqualityfiles<n>"), n from 1.
enum class DefaultFileKind { Preset, QualitySet };

// The number of default files of the kind, at most 65534; nullopt when the count is missing.
std::optional<unsigned> ReadDefaultFileCount(std::wstring_view package, std::wstring_view languageSection,
                                             DefaultFileKind kind);
// Entry `number` (from 1) as written; empty when missing.
std::wstring ReadDefaultFileEntry(std::wstring_view package, std::wstring_view languageSection,
                                  DefaultFileKind kind, unsigned number);
// A default file entry expanded in settings-file mode. Set-up runs as the spooler and copies
// these files into place, so an entry must end in "ksd" or "ksq" (any case): no package can make
// it place a file of another kind.
std::optional<std::wstring> ExpandDefaultFileEntry(std::wstring_view entry, PrinterContext& context);

// Imports the package's default preset files. `kept` are the presets that a re-import keeps.
// False only when the settings ini has no absolute path.
bool ImportDefaultPresets(std::wstring_view package, std::wstring_view languageSection, std::uint32_t flags,
                          PrinterContext& context, std::span<const KeptPreset> kept = {});
bool ImportDefaultQualitySets(std::wstring_view package, std::wstring_view languageSection,
                              std::uint32_t flags, PrinterContext& context);

// Re-lists the stored presets and the settings ini's package's default presets, dropping those
// whose conditions no longer hold. With `ask`, the user confirms the removal first.
bool ReimportDefaultPresets(PrinterContext& context, bool ask);

// Whether the preset file, loaded over the current settings, lets the preset list's option stand
// without an alert; a file for another model or version raises none. The settings stay as they
// were.
bool PresetRaisesNoConflict(std::wstring_view presetFile, PrinterContext& context);

// How RefreshPresetsOnce asks.
enum class PresetRefresh : std::uint32_t {
    Ask = 0,  // the information message and the device-option dialog first
    Silent = 1,
    Notify = 2,  // the message only
};
// The one-time preset refresh after an installation, when the sheets open. Always true.
bool RefreshPresetsOnce(PrinterContext& context, PresetRefresh mode);

// How ExpandInstallPath reads "%windir%", "%sysdir%", ".\" and plain names.
enum class ExpandMode : std::uint32_t {
    InstallFile = 0,   // system folders
    SettingsFile = 1,  // on Windows 2000 and later the driver folder and the machine work folder
};
// The expanded path; nullopt when the path is 260 characters or longer, climbs above the system
// folder's root, or expands to nothing. A path with a drive stays as it is.
std::optional<std::wstring> ExpandInstallPath(std::wstring_view path, ExpandMode mode,
                                              PrinterContext& context);
// ExpandInstallPath in settings-file mode, for a file name with a base name and an extension of 1
// to 3 characters.
std::optional<std::wstring> ExpandSettingsFilePath(std::wstring_view path, PrinterContext& context);
std::optional<std::wstring> ExpandInstallFilePath(std::wstring_view path, PrinterContext& context);

// A path without a drive is taken from the driver folder; unchanged when that cannot be built.
std::wstring MakeDriverFolderPath(std::wstring_view path, PrinterContext& context);

}  // namespace kelm
