// The kinds of file dialog, by the kind bits of their page: which system dialog runs, what it
// lists, its title and the settings-ini key of the folder it remembers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kelm/model.h"

namespace kelm::ui {

// The colour-rendering data file: the stamp-bitmap page opened with this bit added to its mode.
inline constexpr std::uint32_t kColourRenderingFileKind = 0x4000;

// The kind bits that make a page a file dialog.
inline constexpr std::uint32_t kFileDialogKinds =
    PageKind::FileOpen | PageKind::SettingsOpenSave | PageKind::FileReference | PageKind::OverlaySave |
    PageKind::OverlayReference | PageKind::FileSave | PageKind::IntermediateFiles;

struct FileFilter {
    std::uint16_t descriptionId;  // string of the filter's description
    std::wstring_view pattern;
};

struct FileKindRow {
    std::uint32_t kind;  // 0: the row of any other file page
    bool saves;          // GetSaveFileNameW, else GetOpenFileNameW
    std::wstring_view pattern;
    std::uint16_t titleId;  // 0: no title
    std::span<const FileFilter> filters;
    const wchar_t* lastFolderKey;  // null: none
};

// The row of the first kind bit present, tested in table order (the colour-rendering bit before
// the stamp bitmap's).
const FileKindRow& FindFileKind(std::uint32_t kind);
// The pattern without its "*.": "kst"; empty for none.
std::wstring_view DefaultExtension(const FileKindRow& row);
// Whether the last four characters of a name are the pattern's extension.
bool MatchesPattern(std::wstring_view pattern, std::wstring_view lastFour);

}  // namespace kelm::ui
