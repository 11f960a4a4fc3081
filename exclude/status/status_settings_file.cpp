// Status 1: a whole settings file loaded into the settings, or its preset name and comment read.
#include <string>
#include <string_view>

#include "api/path_services.h"
#include "api/printer_services.h"
#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"
#include "status/status_handlers.h"
#include "status/status_texts.h"

namespace kelm {
namespace {

constexpr std::int32_t kSettingsFileRecordSize = sizeof(KELM_SETTINGS_FILE_STATUS);
// The keys of a settings file's section that name its preset, with their room and terminator.
constexpr wchar_t kPresetNameKey[] = L"wdmPresetName";
constexpr wchar_t kPresetCommentKey[] = L"wdmPresetComment";
constexpr std::size_t kPresetNameChars = 37;
constexpr std::size_t kPresetCommentChars = 513;
// A settings file keeps the comment's line breaks as a backslash and "n".
constexpr std::wstring_view kStoredLineBreak = L"\\n";
constexpr std::wstring_view kLineBreak = L"\r\n";
// Room for a settings-file version when only its presence is asked.
constexpr std::size_t kVersionChars = 16;

KELM_SETTINGS_FILE_STATUS& FileRecord(const StatusSetCall& call) {
    return *static_cast<KELM_SETTINGS_FILE_STATUS*>(call.record);
}

bool IsJobTypeWithoutSettingsFile(std::uint32_t jobType) {
    return jobType == KELM_JOB_STORED || jobType == KELM_JOB_MERGE || jobType == KELM_JOB_FORM_OVERLAY;
}

// The record's path when it is one that the settings-file engine takes: absolute, with a drive,
// and found. Otherwise last error 10 and nothing.
std::optional<std::wstring> UsableSettingsPath(ApiContext& api, const KELM_SETTINGS_FILE_STATUS& record) {
    std::wstring path = AnsiToWide(FieldText(record.path));
    if (IsApiAbsolutePath(path) && IsAbsolutePath(path) && FileExists(path.c_str()))
        return path;
    SetApiError(api, KELM_ERROR_PATH);
    return std::nullopt;
}

// The job identity that the file brought is kept with the user code of the job store.
void KeepLoadedJobIdentity(ApiContext& api) {
    LoadJobIdentity(api, JobControlKind::UserCode);
    for (std::uint32_t bit : {JobControlKind::OwnerName, JobControlKind::JobPassword, JobControlKind::UserId,
                              JobControlKind::DocumentName, JobControlKind::StoredPassword})
        SaveJobIdentity(api, bit);
}

// A quiet load that leaves no trace: the settings, their change marks and the settings-file
// result are put back, and no stored list is written.
bool IsRefusedOnTrial(PrinterContext& context, std::wstring_view path) {
    ListSnapshot trial(context);
    LoadSettingsFile(context, path, {.flags = SettingsFileFlag::Quiet});
    return GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused;
}

// The section that a whole-settings load reads: the driver's name when the file keeps the
// settings there, as the driver saves them, else the printer's name.
std::wstring PresetSection(PrinterContext& context, std::wstring_view path) {
    const std::wstring& driverName = GetDriverName(context);
    if (!driverName.empty() &&
        !ReadIniString(driverName, kSettingsVersionKey, L"", kVersionChars, path).empty())
        return driverName;
    return GetPrinterName(context);
}

std::wstring ExpandLineBreaks(std::wstring text) {
    for (std::size_t at = text.find(kStoredLineBreak); at != std::wstring::npos;
         at = text.find(kStoredLineBreak, at + kLineBreak.size()))
        text.replace(at, kStoredLineBreak.size(), kLineBreak);
    return text;
}

}  // namespace

std::int32_t SetSettingsFile(const StatusSetCall& call) {
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    if (IsJobTypeWithoutSettingsFile(GetItemValue(context, Item::kdmPrnMethod)))
        return -1;
    const std::optional<std::wstring> path = UsableSettingsPath(api, FileRecord(call));
    if (!path)
        return -1;
    LoadSettingsFile(context, *path, {});
    if (GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused) {
        SetApiError(api, KELM_ERROR_SETTINGS_FILE);
        return -1;
    }
    if (GetItemValue(context, Item::kdmFuncSelectMargin) == 0)
        ResetMarginSettings(api);
    KeepLoadedJobIdentity(api);
    SaveDocumentAreaSettings(context.printer, context);
    return 1;
}

std::int32_t GetSettingsFile(const StatusGetCall& call) {
    auto* record = static_cast<KELM_SETTINGS_FILE_STATUS*>(call.record);
    if (record == nullptr)
        return kSettingsFileRecordSize;
    ApiContext& api = call.api;
    PrinterContext& context = *api.context;
    const std::optional<std::wstring> path = UsableSettingsPath(api, *record);
    if (!path)
        return -1;
    if (IsRefusedOnTrial(context, *path)) {
        SetApiError(api, KELM_ERROR_SETTINGS_FILE);
        return -1;
    }
    const std::wstring section = PresetSection(context, *path);
    const std::wstring name = ReadIniString(section, kPresetNameKey, L"", kPresetNameChars, *path);
    const std::wstring comment = ReadIniString(section, kPresetCommentKey, L"", kPresetCommentChars, *path);
    StoreFieldText(record->presetName, WideToAnsi(name));
    StoreFieldText(record->comment, WideToAnsi(ExpandLineBreaks(comment)));
    return kSettingsFileRecordSize;
}

}  // namespace kelm
