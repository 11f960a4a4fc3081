#include "dialogs/file_kinds.h"

#include <array>
#include <cwctype>

#include "dialogs/sub_dialogs.h"
#include "kelm/model_ids.h"

namespace kelm::ui {
namespace {

constexpr std::wstring_view kSettingsPattern = L"*.kst";
constexpr std::wstring_view kOverlayPattern = L"*.kpo";
constexpr std::wstring_view kAllFilesPattern = L"*.*";

// Strings of the titles and filter descriptions.
constexpr std::uint16_t kSettingsFilterText = 376;
constexpr std::uint16_t kBitmapFilterText = 377;
constexpr std::uint16_t kOverlayFilterText = 433;
constexpr std::uint16_t kColourDataTitle = 917;
constexpr std::uint16_t kColourDataFilterText = 918;
constexpr std::uint16_t kAllFilesFilterText = 920;

constexpr std::array kSettingsFilters{FileFilter{kSettingsFilterText, kSettingsPattern}};
constexpr std::array kBitmapFilters{FileFilter{kBitmapFilterText, L"*.bmp"}};
constexpr std::array kOverlayFilters{FileFilter{kOverlayFilterText, kOverlayPattern}};
constexpr std::array kColourDataFilters{FileFilter{kColourDataFilterText, L"*.kcm"},
                                        FileFilter{kAllFilesFilterText, kAllFilesPattern}};

constexpr std::array kFileKinds{
    FileKindRow{PageKind::FileOpen, false, kSettingsPattern, 5002, kSettingsFilters, L"OpenFilePath"},
    FileKindRow{PageKind::SettingsOpenSave, true, kSettingsPattern, 5003, kSettingsFilters, L"SaveFilePath"},
    FileKindRow{kColourRenderingFileKind, false, L"*.kcm", kColourDataTitle, kColourDataFilters,
                L"RefFile2Path"},
    FileKindRow{PageKind::FileReference, false, L"*.bmp", 5004, kBitmapFilters, L"RefFilePath"},
    FileKindRow{PageKind::OverlaySave, false, kOverlayPattern, 5008, kOverlayFilters, nullptr},
    FileKindRow{PageKind::OverlayReference, false, kOverlayPattern, 5009, kOverlayFilters, L"KporefPath"},
    FileKindRow{PageKind::FileSave, true, kSettingsPattern, 5010, kSettingsFilters, L"KstSavePath"},
    FileKindRow{PageKind::IntermediateFiles, false, {}, 0, {}, nullptr},
};
constexpr FileKindRow kOtherFilePage{0, false, kSettingsPattern, 0, {}, nullptr};

}  // namespace

const FileKindRow& FindFileKind(std::uint32_t kind) {
    for (const FileKindRow& row : kFileKinds)
        if ((kind & row.kind) != 0)
            return row;
    return kOtherFilePage;
}

std::wstring_view DefaultExtension(const FileKindRow& row) {
    return row.pattern.size() > 2 ? row.pattern.substr(2) : std::wstring_view();
}

bool MatchesPattern(std::wstring_view pattern, std::wstring_view lastFour) {
    if (pattern == kAllFilesPattern)
        return true;
    // ".kst": the dot, then each letter in either case.
    if (pattern.size() != 5 || lastFour.size() != 4 || lastFour[0] != pattern[1])
        return false;
    for (std::size_t at = 1; at < 4; ++at) {
        const wchar_t expected = pattern[at + 1];
        const wchar_t given = lastFour[at];
        if (given != expected && given != static_cast<wchar_t>(std::towupper(expected)))
            return false;
    }
    return true;
}

bool IsFileDialogPage(const PageRecord& page) { return (page.kind & kFileDialogKinds) != 0; }

std::wstring_view FilterPattern(const PageRecord& page) {
    if (page.dialogId == Dialog::KLX_IDD_DIALOG_OVERLAY)
        return kOverlayPattern;
    return FindFileKind(page.kind).pattern;
}

bool HasExpectedExtension(const PageRecord& page, std::wstring_view lastFour) {
    return MatchesPattern(FilterPattern(page), lastFour);
}

}  // namespace kelm::ui
