// Statuses 10 and 26: the job type with its identity texts (user ID, passwords, owner and
// document names, merge file, overlay file), and the user ID alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/item_services.h"
#include "api/path_services.h"
#include "api/printer_services.h"
#include "api/settings_state.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/description/character_classes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/environment.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/paper_geometry.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/settings_ini_items.h"
#include "status/status_handlers.h"
#include "status/status_texts.h"

namespace kelm {
namespace {

using description::IsAlnumString;
using description::IsDigitString;

// Passwords have four digits unless the password-length capability says eight.
constexpr std::int32_t kShortPassword = 4;
constexpr std::int32_t kLongPassword = 8;
// The fewest characters of a stored job password that a locked print may rely on.
constexpr std::size_t kStoredJobPasswordMin = 4;
// The output size that takes its size from the paper size.
constexpr std::uint32_t kOutputSizeAsPaper = 1024;
// "Stored jobs cannot use a custom paper size."
constexpr std::uint16_t kStoredCustomSizeMessage = 10075;
// The first record version with the 8-digit password fields.
constexpr std::uint32_t kLongPasswordVersion = 2;
constexpr std::uint32_t kLongPasswordFields =
    KELM_JOB_FIELD_LONG_PASSWORD | KELM_JOB_FIELD_LONG_STORED_PASSWORD;
// The fields that a get fills, by record version.
constexpr std::uint32_t kVersion1Fields = 0x7F;
constexpr std::uint32_t kVersion2Fields = 0x1F9;
constexpr std::int32_t kUserIdRecordSize = sizeof(KELM_JOB_TYPE_STATUS);

KELM_JOB_TYPE_STATUS& JobRecord(const StatusSetCall& call) {
    return *static_cast<KELM_JOB_TYPE_STATUS*>(call.record);
}

std::int32_t PasswordLength(ApiContext& api) {
    const std::int32_t answer = AskCapability(api, KELM_CAP_PASSWORD_LENGTH);
    return answer != 0 && answer != -1 ? answer : kShortPassword;
}

bool Has(std::uint32_t fields, std::uint32_t field) { return (fields & field) != 0; }

// A password of `min` to `max` decimal digits, at most four while passwords have four.
bool IsPassword(std::string_view text, std::size_t min, std::size_t max, std::int32_t length) {
    if (length == kShortPassword)
        max = std::min<std::size_t>(max, kShortPassword);
    return text.size() >= min && text.size() <= max && IsDigitString(text);
}

// The validation of one set: the record, the fields it may be read by, and the password length.
struct JobCheck {
    ApiContext& api;
    const KELM_JOB_TYPE_STATUS& record;
    std::uint32_t fields;
    std::int32_t passwordLength;
};

bool CheckUserId(const JobCheck& check, bool required) {
    if (Has(check.fields, KELM_JOB_FIELD_USER_ID)) {
        const std::string_view userId = FieldText(check.record.userId);
        return IsAlnumString(userId) && (!required || !userId.empty());
    }
    if (!required)
        return true;
    LoadJobIdentity(check.api, JobControlKind::UserId);
    return !ItemAnsiText(*check.api.context, Item::kdmUserID).empty();
}

bool CheckLockedPrint(const JobCheck& check) {
    if (!CheckUserId(check, true))
        return false;
    if (Has(check.fields, KELM_JOB_FIELD_PASSWORD))
        return IsPassword(FieldText(check.record.password), kShortPassword, kShortPassword, kShortPassword);
    if (Has(check.fields, KELM_JOB_FIELD_LONG_PASSWORD))
        return IsPassword(FieldText(check.record.longPassword), kShortPassword, kLongPassword,
                          check.passwordLength);
    LoadJobIdentity(check.api, JobControlKind::JobPassword);
    return ItemAnsiText(*check.api.context, Item::kdmJOBPassword).size() >= kStoredJobPasswordMin;
}

bool CheckStoredJob(const JobCheck& check) {
    if (!CheckUserId(check, false))
        return false;
    if (Has(check.fields, KELM_JOB_FIELD_STORED_PASSWORD)) {
        const std::string_view password = FieldText(check.record.storedPassword);
        if (!password.empty() && !IsPassword(password, kShortPassword, kShortPassword, kShortPassword))
            return false;
    } else if (Has(check.fields, KELM_JOB_FIELD_LONG_STORED_PASSWORD)) {
        const std::string_view password = FieldText(check.record.longStoredPassword);
        if (!password.empty() && !IsPassword(password, kShortPassword, kLongPassword, check.passwordLength))
            return false;
    }
    if (Has(check.fields, KELM_JOB_FIELD_OWNER) && ContainsChar(FieldText(check.record.ownerName), '"'))
        return false;
    return !Has(check.fields, KELM_JOB_FIELD_DOCUMENT) ||
           !ContainsChar(FieldText(check.record.documentName), '"');
}

bool CheckFormOverlay(const JobCheck& check) {
    const PrinterContext& context = *check.api.context;
    if (GetItemValue(context, Item::kdmFuncSelectWaterMark) != 0)
        return false;
    if (!Has(check.fields, KELM_JOB_FIELD_OVERLAY))
        return !ItemAnsiText(context, Item::wdmOvlPath).empty();
    const std::string_view path = FieldText(check.record.overlayPath);
    return !path.empty() && IsOverlayFileName(path);
}

bool CheckJobTexts(const JobCheck& check) {
    switch (check.record.jobType) {
        case KELM_JOB_NORMAL:
            return CheckUserId(check, false);
        case KELM_JOB_LOCKED:
            return CheckLockedPrint(check);
        case KELM_JOB_SAMPLE:
            return CheckUserId(check, true);
        case KELM_JOB_STORED:
            return CheckStoredJob(check);
        case KELM_JOB_MERGE:
            return !Has(check.fields, KELM_JOB_FIELD_MERGE_FILE) ||
                   IsValidFileName(FieldText(check.record.mergeFileName));
        case KELM_JOB_FORM_OVERLAY:
            return CheckFormOverlay(check);
        default:
            return false;
    }
}

// A stored job cannot use a custom output size when the description says so.
bool IsStoredJobRuledOut(ApiContext& api) {
    const PrinterContext& context = *api.context;
    std::uint32_t code = GetItemValue(context, Item::kdmOutPaperSize);
    if (code == kOutputSizeAsPaper)
        code = GetItemValue(context, Item::dmPaperSize);
    return IsCustomPaperCode(code) &&
           IsValueForcedBy(api, Item::kdmPrnMethod, kStoredCustomSizeMessage, KELM_JOB_STORED, true);
}

// The overlay path to store: the file's short path on Windows 9x, else its full path; the file
// need not exist yet.
std::optional<std::string> PrepareOverlayPath(std::string_view path) {
    if (IsWindows9x()) {
        std::wstring shortPath;
        if (!GetShortPathOfNewFile(AnsiToWide(path), shortPath))
            return std::nullopt;
        return WideToAnsi(shortPath);
    }
    std::string fullPath;
    if (!GetFullPathOfNewFile(path, fullPath))
        return std::nullopt;
    return fullPath;
}

void StoreItem(ApiContext& api, ItemId item) {
    PrinterContext& context = *api.context;
    StoreSettingItem(context.printer, context, FindItemRow(context, item));
}

void WriteIdentity(ApiContext& api, ItemId item, std::string_view text, std::uint32_t bit) {
    SetItemAnsiText(*api.context, item, text);
    SaveJobIdentity(api, bit);
}

void WriteUserId(ApiContext& api, const KELM_JOB_TYPE_STATUS& record, std::uint32_t fields) {
    if (Has(fields, KELM_JOB_FIELD_USER_ID))
        WriteIdentity(api, Item::kdmUserID, FieldText(record.userId), JobControlKind::UserId);
}

void WriteStoredJobTexts(ApiContext& api, const KELM_JOB_TYPE_STATUS& record, std::uint32_t fields) {
    WriteUserId(api, record, fields);
    if (Has(fields, KELM_JOB_FIELD_STORED_PASSWORD))
        WriteIdentity(api, Item::kdmStoredPassword, FieldText(record.storedPassword),
                      JobControlKind::StoredPassword);
    else if (Has(fields, KELM_JOB_FIELD_LONG_STORED_PASSWORD))
        WriteIdentity(api, Item::kdmStoredPassword, FieldText(record.longStoredPassword),
                      JobControlKind::StoredPassword);
    if (Has(fields, KELM_JOB_FIELD_OWNER))
        WriteIdentity(api, Item::kdmOwnerName, FieldText(record.ownerName), JobControlKind::OwnerName);
    if (Has(fields, KELM_JOB_FIELD_DOCUMENT))
        WriteIdentity(api, Item::kdmDocumentName, FieldText(record.documentName),
                      JobControlKind::DocumentName);
}

void WriteJobTexts(ApiContext& api, const KELM_JOB_TYPE_STATUS& record, std::uint32_t fields,
                   const std::optional<std::string>& overlayPath) {
    switch (record.jobType) {
        case KELM_JOB_NORMAL:
        case KELM_JOB_SAMPLE:
            WriteUserId(api, record, fields);
            break;
        case KELM_JOB_LOCKED:
            WriteUserId(api, record, fields);
            if (Has(fields, KELM_JOB_FIELD_PASSWORD))
                WriteIdentity(api, Item::kdmJOBPassword, FieldText(record.password),
                              JobControlKind::JobPassword);
            else if (Has(fields, KELM_JOB_FIELD_LONG_PASSWORD))
                WriteIdentity(api, Item::kdmJOBPassword, FieldText(record.longPassword),
                              JobControlKind::JobPassword);
            break;
        case KELM_JOB_STORED:
            WriteStoredJobTexts(api, record, fields);
            break;
        case KELM_JOB_MERGE:
            if (Has(fields, KELM_JOB_FIELD_MERGE_FILE))
                SetItemAnsiText(*api.context, Item::kdmMergeFileName, FieldText(record.mergeFileName));
            break;
        case KELM_JOB_FORM_OVERLAY:
            if (overlayPath) {
                SetItemAnsiText(*api.context, Item::wdmOvlPath, *overlayPath);
                StoreItem(api, Item::wdmOvlPath);
            }
            break;
        default:
            break;
    }
}

// Copies the text into the field when it has `min` to `max` characters.
template <std::size_t N>
bool FillWhenFits(char (&field)[N], std::string_view text, std::size_t max) {
    if (text.empty() || text.size() > max)
        return false;
    StoreFieldText(field, text);
    return true;
}

// The texts of a get, each from its store, into the fields of the version.
void FillJobTexts(const PrinterContext& context, KELM_JOB_TYPE_STATUS& record, std::uint32_t fields) {
    FillWhenFits(record.userId, ItemAnsiText(context, Item::kdmUserID), sizeof(record.userId) - 1);
    const std::string_view password = ItemAnsiText(context, Item::kdmJOBPassword);
    if (!(Has(fields, KELM_JOB_FIELD_PASSWORD) && FillWhenFits(record.password, password, kShortPassword)) &&
        Has(fields, KELM_JOB_FIELD_LONG_PASSWORD))
        FillWhenFits(record.longPassword, password, kLongPassword);
    const std::string_view stored = ItemAnsiText(context, Item::kdmStoredPassword);
    if (!(Has(fields, KELM_JOB_FIELD_STORED_PASSWORD) &&
          FillWhenFits(record.storedPassword, stored, kShortPassword)) &&
        Has(fields, KELM_JOB_FIELD_LONG_STORED_PASSWORD))
        FillWhenFits(record.longStoredPassword, stored, kLongPassword);
    FillWhenFits(record.ownerName, ItemAnsiText(context, Item::kdmOwnerName), sizeof(record.ownerName) - 1);
    FillWhenFits(record.documentName, ItemAnsiText(context, Item::kdmDocumentName),
                 sizeof(record.documentName) - 1);
    FillWhenFits(record.mergeFileName, ItemAnsiText(context, Item::kdmMergeFileName),
                 sizeof(record.mergeFileName) - 1);
    FillWhenFits(record.overlayPath, ItemAnsiText(context, Item::wdmOvlPath), sizeof(record.overlayPath) - 1);
}

// Zero-fills the text fields that lie within the version's record.
void ClearJobTexts(KELM_JOB_TYPE_STATUS& record, std::uint32_t version) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    const std::size_t first = offsetof(KELM_JOB_TYPE_STATUS, userId);
    const std::size_t end =
        version >= kLongPasswordVersion ? sizeof(record) : offsetof(KELM_JOB_TYPE_STATUS, longPassword);
    std::fill(bytes + first, bytes + end, 0);
}

}  // namespace

std::int32_t SetJobType(const StatusSetCall& call) {
    const std::optional<std::uint32_t> version = ServedSetVersion(call);
    if (!version)
        return -1;
    ApiContext& api = call.api;
    const std::int32_t passwordLength = PasswordLength(api);
    if (passwordLength == kLongPassword && *version < kLongPasswordVersion)
        return -1;
    const KELM_JOB_TYPE_STATUS& record = JobRecord(call);
    std::uint32_t fields = record.fields;
    if (*version < kLongPasswordVersion)
        fields &= ~kLongPasswordFields;
    if (!api::IsAccepted(api::CheckItemValue(api, Item::kdmPrnMethod, record.jobType)))
        return -1;
    if (record.jobType == KELM_JOB_STORED && IsStoredJobRuledOut(api))
        return -1;
    if (!CheckJobTexts({api, record, fields, passwordLength}))
        return -1;
    std::optional<std::string> overlayPath;
    if (record.jobType == KELM_JOB_FORM_OVERLAY && Has(fields, KELM_JOB_FIELD_OVERLAY)) {
        overlayPath = PrepareOverlayPath(FieldText(record.overlayPath));
        if (!overlayPath) {
            SetApiError(api, KELM_ERROR_PATH);
            return -1;
        }
    }
    SetItemValue(*api.context, Item::kdmPrnMethod, record.jobType);
    StoreItem(api, Item::kdmPrnMethod);
    WriteJobTexts(api, record, fields, overlayPath);
    return 1;
}

std::int32_t CheckJobType(const StatusSetCall& call) {
    return GetItemValue(*call.api.context, Item::kdmPrnMethod) == JobRecord(call).jobType ? 1 : -1;
}

std::int32_t GetJobType(const StatusGetCall& call) {
    if (!IsGetVersionServed(call))
        return -1;
    const std::int32_t size = RecordSizeOf(call.row.id, call.version, sizeof(KELM_JOB_TYPE_STATUS));
    auto* record = static_cast<KELM_JOB_TYPE_STATUS*>(call.record);
    if (record == nullptr)
        return size;
    ApiContext& api = call.api;
    if (PasswordLength(api) == kLongPassword && call.version < kLongPasswordVersion) {
        SetApiError(api, KELM_ERROR_VERSION);
        return -1;
    }
    PrinterContext& context = *api.context;
    ReadItemFromIni(context, FindItemRow(context, Item::kdmPrnMethod),
                    IniPlaceOf(*FindItemRow(context, Item::kdmPrnMethod)), GetSettingsIniPath(context));
    record->jobType = GetItemValue(context, Item::kdmPrnMethod);
    record->fields = call.version >= kLongPasswordVersion ? kVersion2Fields : kVersion1Fields;
    ClearJobTexts(*record, call.version);
    LoadJobIdentity(api, JobControlKind::UserId | JobControlKind::JobPassword |
                             JobControlKind::StoredPassword | JobControlKind::OwnerName |
                             JobControlKind::DocumentName);
    FillJobTexts(context, *record, record->fields);
    return size;
}

std::int32_t SetUserId(const StatusSetCall& call) {
    const std::string_view userId = FieldText(JobRecord(call).userId);
    if (!IsAlnumString(userId))
        return -1;
    const std::uint32_t jobType = GetItemValue(*call.api.context, Item::kdmPrnMethod);
    if (userId.empty() && (jobType == KELM_JOB_LOCKED || jobType == KELM_JOB_SAMPLE))
        return -1;
    WriteIdentity(call.api, Item::kdmUserID, userId, JobControlKind::UserId);
    return 1;
}

std::int32_t GetUserId(const StatusGetCall& call) {
    auto* record = static_cast<KELM_JOB_TYPE_STATUS*>(call.record);
    if (record == nullptr)
        return kUserIdRecordSize;
    record->fields = 0;
    StoreFieldText(record->userId, {});
    LoadJobIdentity(call.api, JobControlKind::UserId);
    if (FillWhenFits(record->userId, ItemAnsiText(*call.api.context, Item::kdmUserID),
                     sizeof(record->userId) - 1))
        record->fields |= KELM_JOB_FIELD_USER_ID;
    return kUserIdRecordSize;
}

}  // namespace kelm
