// Presets: whole sets of settings that the user names, each kept in a settings file of its own.
// The list lives in the printer's section of the per-printer settings ini:
//   Count                 number of presets
//   PresetList<n>         full path of preset n's settings file (n from 0)
//   PresetList<n>Name     its name (wdmPresetName)
//   PresetList<n>Comment  its comment (wdmPresetComment)
// Only presets 0-15 can be applied, whatever Count says. Applying one fills a per-preset cache
// of the preset-class and stamp-class values, so that applying it again copies memory only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr int kPresetSlots = 16;

// The section of the settings ini that holds the printer's lists: the printer's name.
const std::wstring& GetPrinterSectionName(PrinterContext& context);

// Writes `key` of the printer's section of the settings ini (up to the value's first line break,
// as every ini write).
bool WriteStoredListKey(PrinterContext& context, std::wstring_view key, std::wstring_view value);

// Every user can edit the settings ini, so while the process runs as the spooler a list file
// named there is written only when its full path lies inside the machine's or the user's work
// folder, reached through no folder link, and the file has no second name; otherwise always.
bool MayWriteStoredListFile(PrinterContext& context, std::wstring_view path);
// A count read from the settings ini: never below 0, and at most `limit` while the process runs
// as the spooler.
int BoundStoredListCount(int count, int limit);

int GetPresetCount(PrinterContext& context);
// "PresetList<index>", with "Name" or "Comment" appended.
enum class PresetKeyPart { Path, Name, Comment };
std::wstring FormatPresetKey(int index, PresetKeyPart part = PresetKeyPart::Path);

// Applies the preset of `key` ("PresetList<n>"). A file the loader refuses is dropped from the
// list, preset 0 is applied instead and warning 10023 is shown.
void ApplyPreset(PrinterContext& context, std::wstring_view key);
// The index of the preset whose name ("PresetList<n>Name") is exactly `name`: `preferred` when
// that one carries it, else the first that does; -1 when none does.
int FindPresetByName(PrinterContext& context, std::wstring_view name, int preferred);
// Puts the preset of `key` into the current settings to show a picture of it: from the value
// cache, else read from its file (preset 0's when it names none) and cached. Unlike ApplyPreset it
// writes nothing and shows nothing; false when the file was refused, which leaves the settings as
// they were.
bool PreviewPreset(PrinterContext& context, std::wstring_view key);
// Presets 0-15; any other index empties wdmPresetName and wdmPresetComment.
void ApplyPresetByIndex(PrinterContext& context, int index);
// The preset's copy with extension "ksd" in the machine work folder, language-code section.
void ApplyPresetMachineCopy(PrinterContext& context, int index);
void SavePreset(PrinterContext& context, std::wstring_view key);
bool SavePresetByIndex(PrinterContext& context, int index);
bool IsPresetWritable(PrinterContext& context, int index);
// False when "Readonly" in the file's printer section is 1.
bool IsSettingsFileWritable(PrinterContext& context, std::wstring_view path);
// Loads and saves every preset again inside a settings snapshot (after a settings conversion).
void RefreshPresets(PrinterContext& context);

enum class PresetCacheOperation { Forget = 0, Restore = 1, Store = 2, Free = 3 };
// Restore answers true when the preset's values were put back from the cache.
bool UsePresetValueCache(PrinterContext& context, std::wstring_view key, PresetCacheOperation operation);
// Drops every cached preset (after a preset save, a stamp save or delete, a list change).
void FreePresetValueCache(PrinterContext& context);

// The first "\user%04d.kst" in the work folder whose printer section has no KstMachine.
std::wstring MakeNewUserSettingsFileName(PrinterContext& context);
// "Arial", or the Japanese UI font when the language resource library is the Japanese one.
std::wstring GetDefaultUIFontName(PrinterContext& context);

}  // namespace kelm
