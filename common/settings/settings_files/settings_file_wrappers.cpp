// The loads and saves that callers make: the section a whole-settings file keeps its settings in,
// the driver mutex around the transfer, the stored lists that a saved file carries along, and
// the fix-ups that bring the stored lists, the environment and the DEVMODE in line with what a
// load took.
//
// A load that the file refused, or that failed, took nothing from the file, and a trial load
// (quiet, whole-settings: the way the preset, package and interface code probe whether a file
// is accepted, under a snapshot they put back) is not meant to keep what it took. Neither kind
// stores a stamp, a custom size or a quality set, nor hands data to the job-control library.
#include <windows.h>

#include <optional>
#include <string>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "platform/driver_mutex.h"
#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/spooler_reads.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/custom_size_table.h"
#include "settings/paper/paper_coupling.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"
#include "settings/takein/devmode_takein.h"

namespace kelm {

namespace {

constexpr std::string_view kVersionKey = "KstVersion";
constexpr std::uint32_t kNoPreset = 255;
constexpr std::uint32_t kFixUpTakeIn = TakeInFlag::SettingsFileFixUps | TakeInFlag::Modify;
// After a whole load the job-control library gives back the user code it keeps and takes the
// loaded job identity.
constexpr std::uint32_t kJobControlReadBack = JobControlKind::UserCode;
constexpr std::uint32_t kJobControlHandOver = JobControlKind::JobIdentity;

// Flags of the loads that look for the driver-name section first.
bool LooksForDriverSection(std::uint32_t flags) {
    return IsWholeSettingsTransfer(flags) || (flags & SettingsFileFlag::DriverSectionOrPresetOnly) != 0;
}

// Whole-settings files keep their settings under the driver's name; older ones under the
// printer's, which stays in use when the driver-name section carries no version.
bool HasVersionInSection(const std::string& text, std::wstring_view section) {
    SectionImage image(text, WideToAnsi(SanitizeSectionName(section)));
    return image.ReadString(kVersionKey).has_value();
}

bool IsWindows9xOrNt4(std::uint32_t osKind) {
    return osKind == Value::KDMOSKIND_95 || osKind == Value::KDMOSKIND_NT40;
}

bool KnowsMediaType(std::uint32_t osKind) {
    return osKind == Value::KDMOSKIND_95 || osKind == Value::KDMOSKIND_98;
}

void SetFieldBits(PrinterContext& context, std::uint32_t bits, bool on) {
    std::uint32_t fields = GetItemValue(context, Item::dmFields);
    SetItemValue(context, Item::dmFields, on ? fields | bits : fields & ~bits);
}

// The stored custom sizes, stamp and quality set that the loaded settings select take the
// loaded values, so that selecting them again gives what the file held.
void StoreSelectedLists(PrinterContext& context) {
    if (std::optional<std::size_t> row = GetPaperCustomIndex(context)) {
        SaveFreeSize(context, static_cast<int>(*row));
        StoreFreeSizeRow(context, *row);
    }
    if (std::optional<std::size_t> row = GetPageSizeCustomIndex(context)) {
        StoreSrcFreeSizeRow(context, *row);
        ApplyFreeSizeRow(context, context.work.customSizes[*row]);
        SaveFreeSize(context, static_cast<int>(*row));
    }
    if (std::optional<std::uint32_t> stamp = GetSelectedStampIndex(context)) {
        int index = static_cast<int>(*stamp);
        int count = GetStampCount(context);
        if (index >= count) {
            index = count;
            SetItemValue(context, Item::kdmWmID, static_cast<std::uint32_t>(count));
        }
        SaveStamp(context, index);
    }
}

// Systems before Windows 2000 know no colour matching of ours and no DM_MEDIATYPE of their own
// but on Windows 9x. The OS kind is the running system's, never the file's.
void FixUpEnvironment(PrinterContext& context, std::uint32_t osKind) {
    if (IsWindows9xOrNt4(osKind)) {
        SetItemValue(context, Item::dmICMMethod, DMICMMETHOD_NONE);
        SetItemValue(context, Item::dmICMIntent, DMICM_SATURATE);
        SetFieldBits(context, DM_ICMMETHOD | DM_ICMINTENT, false);
        SetItemValue(context, Item::kdmColorMatching, 0);
        SetItemValueId(context, Item::kdmICMType, GetOptionDefault(context, Item::kdmICMType));
        SetItemValueId(context, Item::kdmICMIntent, GetOptionDefault(context, Item::kdmICMIntent));
    }
    SetFieldBits(context, DM_MEDIATYPE, KnowsMediaType(osKind));
    SetItemValue(context, Item::KLX_kdmOSKind, osKind);
}

void SyncJobControl(PrinterContext& context) {
    OpenJobControlHandle(context);
    ReadJobControlData(context, kJobControlReadBack);
    WriteJobControlData(context, kJobControlHandOver);
    CloseJobControlHandle(context);
}

// Switches an item off for a while and gives it back its 1 afterwards.
class PausedItem {
public:
    PausedItem(PrinterContext& context, ItemId item) : context_(context), item_(item) {
        paused_ = item_ != 0 && GetItemValue(context_, item_) == 1;
        if (paused_)
            SetItemValue(context_, item_, 0);
    }
    ~PausedItem() {
        if (paused_)
            SetItemValue(context_, item_, 1);
    }
    PausedItem(const PausedItem&) = delete;
    PausedItem& operator=(const PausedItem&) = delete;

private:
    PrinterContext& context_;
    ItemId item_;
    bool paused_ = false;
};

ItemId PausedForFixUps(FixUpPause pause) {
    return pause == FixUpPause::UIModeChange ? Item::kdmUIModeChange : 0;
}
ItemId PausedForTakeIn(FixUpPause pause) { return pause == FixUpPause::AdjustMode ? Item::kdmAdjustMode : 0; }

// After a whole-settings load, whatever the transfer gave.
void FixUpAfterLoad(PrinterContext& context, std::uint32_t osKind, bool keepsLists) {
    const LibraryTraits& traits = GetLibraryTraits();
    if (keepsLists)
        StoreSelectedLists(context);
    FixUpEnvironment(context, osKind);
    if (keepsLists) {
        if (std::optional<std::int32_t> set = GetSelectedQualitySetIndex(context))
            SaveQualitySetByIndex(context, *set);
    }
    SetItemValue(context, Item::kdmPresetNo, kNoPreset);
    PausedItem fixUpPause(context, PausedForFixUps(traits.settingsLoadPause));
    SetLocaleIdFromUserLocale(context);
    if (keepsLists && traits.settingsLoadSyncsJobControl)
        SyncJobControl(context);
    {
        PausedItem takeInPause(context, PausedForTakeIn(traits.settingsLoadPause));
        TakeDevmode(context, {}, kFixUpTakeIn);
    }
    BroadcastSettingsReplaced(context);
}

// A quality file that this model refuses is replaced by the driver's copy of the same name,
// when the driver has one.
void RepairQualityFile(PrinterContext& context, std::wstring_view path) {
    std::wstring original = MakeDriverQualityFilePath(path, context);
    if (original.empty() || !FileExists(original.c_str()))
        return;
    CopySettingsFile(context, path, original, SettingsFileFlag::QualityClass);
}

// The load under the driver mutex, with the quality-file repair and the fix-ups.
bool LoadSettingsAndFixUp(PrinterContext& context, std::wstring_view path, SettingsFileRequest request) {
    DriverMutexHold hold(&context);
    bool whole = IsWholeSettingsTransfer(request.flags);
    std::uint32_t osKind = whole ? GetItemValue(context, Item::KLX_kdmOSKind) : 0;
    bool result = TransferSettingsSection(
        context, path, {request.flags | SettingsFileFlag::Load, request.section, request.fileText});
    std::uint32_t code = GetSettingsFileResult(context);
    bool refused = result && code == SettingsFileResult::HeaderRefused;
    if (refused && (request.flags & SettingsFileFlag::QualityClass) != 0)
        RepairQualityFile(context, path);
    if (whole) {
        bool trial = (request.flags & SettingsFileFlag::Quiet) != 0;
        bool read = code == SettingsFileResult::Done && IsAbsolutePath(path);
        FixUpAfterLoad(context, osKind, read && !trial);
    }
    SetSettingsFileResult(context, code);
    return result;
}

// Brings into the items what the saved settings refer to elsewhere, so that the file stands
// alone: the custom sizes, the stamp, the quality set and the designated pages.
void CompleteFromStoredLists(PrinterContext& context) {
    if (std::optional<std::size_t> row = GetPageSizeCustomIndex(context))
        LoadSrcFreeSize(context, static_cast<int>(*row));
    if (std::optional<std::size_t> row = GetPaperCustomIndex(context))
        LoadFreeSize(context, static_cast<int>(*row));
    if (std::optional<std::uint32_t> stamp = GetSelectedStampIndex(context))
        LoadStamp(context, static_cast<int>(*stamp));
    if (std::optional<std::int32_t> set = GetSelectedQualitySetIndex(context))
        ApplyQualitySetByIndex(context, *set);
    AskModulesEnsureDeviceSettings(context);
    SyncPublicFieldsFromItems(GetCurrentDevmode(context), context, RecoupleMode::SettingsFile);
}

// A whole-settings save, or a plain preset save.
bool CarriesStoredLists(std::uint32_t flags) {
    return (flags & ~(SettingsFileFlag::Quiet | SettingsFileFlag::PresetClass | SettingsFileFlag::Save)) == 0;
}

// The save under the driver mutex; the settings are left exactly as they were. The printer's
// information is asked of the spooler once, for the completion and for the work folder of the
// device text alike.
bool SaveSettingsAndRestore(PrinterContext& context, std::wstring_view path, SettingsFileRequest request) {
    if (!context.settings)
        return false;
    DriverMutexHold hold(&context);
    const SpoolerReadScope reads;
    std::optional<SettingsSnapshot> kept;
    if (CarriesStoredLists(request.flags)) {
        kept.emplace();
        kept->settings = *context.settings;
        kept->fonts = context.fonts;
        CompleteFromStoredLists(context);
    }
    bool result =
        TransferSettingsSection(context, path, {request.flags | SettingsFileFlag::Save, request.section});
    if (kept) {
        *context.settings = kept->settings;
        context.fonts = std::move(kept->fonts);
    }
    return result;
}

}  // namespace

bool LoadSettingsFile(PrinterContext& context, std::wstring_view path, SettingsFileRequest request) {
    // The file is read once, for the section to look in and for the transfer. One that is there
    // but cannot be read loads nothing and changes nothing: no other section stands in for the
    // one it could not be searched for.
    FileImage file;
    if (request.fileText == nullptr && IsAbsolutePath(path)) {
        file = ReadFileImage(path);
        if (file.state == FileImage::State::Failed)
            return false;
        if (file.state == FileImage::State::Read)
            request.fileText = &file.text;
    }
    if (request.section.empty() && LooksForDriverSection(request.flags) && request.fileText != nullptr) {
        const std::wstring& driverName = GetDriverName(context);
        if (!driverName.empty() && HasVersionInSection(*request.fileText, driverName))
            request.section = driverName;
    }
    return LoadSettingsAndFixUp(context, path, request);
}

bool SaveSettingsFile(PrinterContext& context, std::wstring_view path, SettingsFileRequest request) {
    if ((request.flags & SettingsFileFlag::SaveToLanguageSection) != 0) {
        request.flags &= ~SettingsFileFlag::SaveToLanguageSection;
        if (request.section.empty())
            request.section = GetLanguageCode(context);
    } else if (request.section.empty() && IsWholeSettingsTransfer(request.flags)) {
        request.section = GetDriverName(context);
    }
    return SaveSettingsAndRestore(context, path, request);
}

}  // namespace kelm
