#include "settings/stored_lists/custom_sizes.h"

#include <algorithm>
#include <array>
#include <limits>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/ui_services/custom_size_limits.h"
#include "platform/driver_mutex.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/custom_size_table.h"
#include "settings/resources/display_language.h"
#include "settings/resources/resource_libraries.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"

namespace kelm {
namespace {

constexpr const wchar_t* kFreeSizeCountKey = L"FreeSizeCount";
constexpr std::uint32_t kFirstFreeSizeString = 109;  // stored size n is named by string 109 + n
constexpr std::size_t kRowNameBytes = 64;            // a row's 8-bit name fields, terminator included
constexpr std::uint32_t kCustomPaperSize = 256;      // DMPAPER_USER: the custom page size

// The stored size an install list lacks: A4 portrait (210 mm x 297 mm) from tray 4.
constexpr std::uint32_t kDefaultWidth = 9921;
constexpr std::uint32_t kDefaultLength = 14031;
constexpr std::uint16_t kDefaultTray = 4;
constexpr std::uint16_t kDefaultOrientation = 1;

constexpr std::uint32_t kMmTenthsPerInch = 254;
constexpr std::uint32_t kInchHundredthsPerInch = 100;

// The items of a row and the flag that transfers them.
struct SizeItems {
    FreeSizeItemSet set;
    std::uint32_t fileFlag;
};

constexpr SizeItems kSizeItems = {FreeSizeItemSet::Stored, SettingsFileFlag::CustomSize};
constexpr SizeItems kSrcSizeItems = {FreeSizeItemSet::Source, SettingsFileFlag::SourceCustomSize};

bool IsStoredRow(std::size_t row) { return row < static_cast<std::size_t>(kStoredFreeSizes); }

// `fileText`: the file as the caller read it already, or null.
bool LoadSizeSection(PrinterContext& context, std::wstring_view path, int index, const SizeItems& items,
                     const std::string* fileText = nullptr) {
    const std::wstring section = FormatFreeSizeSection(context, index);
    return LoadSettingsFile(context, path,
                            {.flags = items.fileFlag, .section = section, .fileText = fileText});
}

// The text as an 8-bit field of kRowNameBytes holds it.
std::wstring FitRowName(std::wstring_view text) {
    std::array<char, kRowNameBytes> field{};
    WideToAnsi(field, text);
    return AnsiToWide(std::string_view(field.data()));
}

std::wstring RowResourceName(PrinterContext& context, std::size_t row, bool withSuffix) {
    std::array<wchar_t, kActionTextChars> text{};
    LoadResourceString(context, kFirstFreeSizeString + static_cast<std::uint32_t>(row), text, withSuffix);
    return FitRowName(text.data());
}

// The display names of a stored row. Its suffixed name carries the row's own name and size, so
// the values come first.
void StoreRowNames(PrinterContext& context, std::size_t index) {
    CustomSizeRow& row = context.work.customSizes[index];
    if (!GetLibraryTraits().freeSizeRowNamesFromResources) {
        row.displayName = row.suffixedName = row.userName;
        return;
    }
    row.displayName = RowResourceName(context, index, true);
    row.suffixedName = row.displayName;
}

// The table is loaded first, so that its load cannot overwrite the row afterwards. The rows of
// the two other sizes follow their items by themselves (FillFreeSizeRowFromItems).
void StoreRow(PrinterContext& context, std::size_t index, const SizeItems& items) {
    if (!IsStoredRow(index))
        return;
    EnsureFreeSizeTable(context);
    ReadFreeSizeItems(context, items.set, context.work.customSizes[index]);
    StoreRowNames(context, index);
}

// An install-list key of a size item: its key name, else the item's own name.
const wchar_t* SizeKey(const PrinterContext& context, ItemId id, const wchar_t* fallback) {
    const wchar_t* key = GetItemKeyName(context, id);
    return key != nullptr ? key : fallback;
}

struct LengthControlRange {
    std::uint16_t first;
    std::uint16_t last;
    bool length;
};

// The length and width edit and spin controls of the two custom-size dialogs.
constexpr std::array kSizeControls{
    LengthControlRange{2220, 2221, true},   // millimetre length edit and spin
    LengthControlRange{2392, 2393, true},   // inch length
    LengthControlRange{2400, 2401, true},   // other-unit length
    LengthControlRange{2682, 2687, true},   // the size entry's three lengths and their spins
    LengthControlRange{2224, 2225, false},  // millimetre width edit and spin
    LengthControlRange{2394, 2395, false},  // inch width
    LengthControlRange{2398, 2399, false},  // other-unit width
    LengthControlRange{2689, 2694, false},  // the size entry's three widths and their spins
};

}  // namespace

int GetFreeSizeCount() { return kStoredFreeSizes; }

std::wstring FormatFreeSizeSection(PrinterContext& context, int index) {
    return L"FreeSize" + std::to_wstring(index) + std::wstring(GetLanguageSectionName(context));
}

bool LoadFreeSize(PrinterContext& context, int index) {
    ClearFreeSizeItems(context, FreeSizeItemSet::Stored);
    return LoadSizeSection(context, GetSettingsIniPath(context), index, kSizeItems);
}

bool LoadSrcFreeSize(PrinterContext& context, int index) {
    ClearFreeSizeItems(context, FreeSizeItemSet::Source);
    return LoadSizeSection(context, GetSettingsIniPath(context), index, kSrcSizeItems);
}

void SaveFreeSize(PrinterContext& context, int index) {
    const std::wstring section = FormatFreeSizeSection(context, index);
    SaveSettingsFile(context, GetSettingsIniPath(context),
                     {.flags = SettingsFileFlag::CustomSize, .section = section});
}

void EnsureFreeSizeTable(PrinterContext& context) {
    if ((GetPageRequests(context) & kFreeSizeTableLoaded) || context.settings == nullptr)
        return;
    {
        // The loads run inside whatever operation needed a row, which sees no trace of them.
        ListSnapshot scope(context);
        // The ten sizes are sections of one file, read once under one hold of the mutex.
        const DriverMutexHold hold(&context);
        const std::wstring& path = GetSettingsIniPath(context);
        const FileImage file = ReadFileImage(path);
        for (std::size_t row = 0; IsStoredRow(row); ++row) {
            ClearFreeSizeItems(context, FreeSizeItemSet::Stored);
            LoadSizeSection(context, path, static_cast<int>(row), kSizeItems, &file.text);
            ReadFreeSizeItems(context, FreeSizeItemSet::Stored, context.work.customSizes[row]);
        }
    }
    PostPageRequest(context, kFreeSizeTableLoaded);
    // Loaded first, so that the names' suffix rules, which read the rows, find the table loaded.
    for (std::size_t row = 0; IsStoredRow(row); ++row)
        StoreRowNames(context, row);
}

void SaveFreeSizeTable(PrinterContext& context) {
    EnsureFreeSizeTable(context);
    ListSnapshot scope(context);
    for (std::size_t row = 0; IsStoredRow(row); ++row) {
        ApplyFreeSizeRow(context, context.work.customSizes[row]);
        SaveFreeSize(context, static_cast<int>(row));
    }
}

void RefreshFreeSizes(PrinterContext& context) {
    ListSnapshot scope(context);
    for (int index = 0; index < kStoredFreeSizes; ++index) {
        LoadFreeSize(context, index);
        SaveFreeSize(context, index);
    }
}

// The defaults make up the whole table, which then counts as loaded.
void LoadDefaultFreeSizeTable(PrinterContext& context) {
    PostPageRequest(context, kFreeSizeTableLoaded);
    const std::wstring& path = GetInstallListPath(context);
    for (std::size_t index = 0; IsStoredRow(index); ++index) {
        CustomSizeRow& row = context.work.customSizes[index];
        const std::wstring section = FormatFreeSizeSection(context, static_cast<int>(index));
        auto read = [&](ItemId id, const wchar_t* fallbackKey, std::uint32_t fallback) {
            return ReadIniInt(section, SizeKey(context, id, fallbackKey), static_cast<INT>(fallback), path);
        };
        row.width = read(Item::wdmFreeSizeWidth, L"wdmFreeSizeWidth", kDefaultWidth);
        row.length = read(Item::wdmFreeSizeLength, L"wdmFreeSizeLength", kDefaultLength);
        row.tray = static_cast<std::uint16_t>(read(Item::wdmFreeSizeTray, L"wdmFreeSizeTray", kDefaultTray));
        row.orientation = static_cast<std::uint16_t>(
            read(Item::wdmFreeSizeOrient, L"wdmFreeSizeOrient", kDefaultOrientation));
        row.displayName = RowResourceName(context, index, false);
        row.userName = row.displayName;
        row.suffixedName = RowResourceName(context, index, true);
    }
}

void StoreFreeSizeRow(PrinterContext& context, std::size_t row) { StoreRow(context, row, kSizeItems); }

void StoreSrcFreeSizeRow(PrinterContext& context, std::size_t row) { StoreRow(context, row, kSrcSizeItems); }

int GetInstallFreeSizeCount(PrinterContext& context) {
    const UINT count =
        ReadIniInt(GetLanguageSectionName(context), kFreeSizeCountKey, 0, GetInstallListPath(context));
    return count == static_cast<UINT>(kStoredFreeSizes) ? kStoredFreeSizes : 0;
}

void SetFreeSizeCount(PrinterContext& context, int count) {
    WriteIniString(GetLanguageSectionName(context), kFreeSizeCountKey, std::to_wstring(count).c_str(),
                   GetSettingsIniPath(context));
}

bool LoadInstallFreeSize(PrinterContext& context, int index) {
    ClearFreeSizeItems(context, FreeSizeItemSet::Stored, true);
    return LoadSizeSection(context, GetInstallListPath(context), index, kSizeItems);
}

bool IsInchCustomPaper(const PrinterContext& context) {
    return GetItemValue(context, Item::dmPaperSize) == kCustomPaperSize && !IsMetricUnit(context);
}

bool IsMetricCustomPaper(const PrinterContext& context) {
    return GetItemValue(context, Item::dmPaperSize) == kCustomPaperSize && IsMetricUnit(context);
}

std::uint32_t InchHundredthsToMmTenths(std::uint32_t value) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t tenths = std::uint64_t{value} * kMmTenthsPerInch / kInchHundredthsPerInch;
    while (tenths < kLargest && tenths * kInchHundredthsPerInch / kMmTenthsPerInch < value)
        ++tenths;
    return static_cast<std::uint32_t>(std::min(tenths, kLargest));
}

std::uint32_t MmTenthsToInchHundredths(std::uint32_t value) {
    return static_cast<std::uint32_t>(std::uint64_t{value} * kInchHundredthsPerInch / kMmTenthsPerInch);
}

std::optional<ExtentLimits> GetFreeSizeControlLimits(const PrinterContext& context, std::uint16_t control) {
    const std::optional<FreeSizeTray> edited = GetEditedFreeSizeTray(context);
    if (!edited)
        return std::nullopt;
    auto range = std::find_if(kSizeControls.begin(), kSizeControls.end(), [&](const LengthControlRange& r) {
        return control >= r.first && control <= r.last;
    });
    if (range == kSizeControls.end())
        return std::nullopt;
    return FindFreeSizeLimits(context, edited->tray, edited->orientation, range->length);
}

}  // namespace kelm
