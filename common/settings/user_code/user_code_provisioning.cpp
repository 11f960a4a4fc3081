#include "settings/user_code/user_code_provisioning.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/user_code/user_code.h"

namespace kelm {
namespace {

constexpr wchar_t kCodeKey[] = L"SetUserCode";
constexpr wchar_t kUserIdKey[] = L"SetUserID";
constexpr wchar_t kOwnerKey[] = L"SetOwnerID";
constexpr wchar_t kAbsent[] = L"*";  // a default no digit string can equal

constexpr std::size_t kCodeChars = 9;     // eight digits
constexpr std::size_t kUserIdChars = 10;  // one more than may be taken, so that a longer one is seen
constexpr std::size_t kOwnerChars = 18;
constexpr std::size_t kUserIdBytes = 8;
constexpr std::size_t kOwnerBytes = 16;

bool IsDigits(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

bool IsAsciiAlphanumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

void SetItemText(PrinterContext& context, ItemId id, std::wstring_view text) {
    SetRowString(context, FindItemRow(context, id), text);
}

// The user code into the job-control library and its printer-data copy, with its use switch.
void PublishUserCode(PrinterContext& context) {
    WriteJobControlData(context, JobControlKind::UserCode);
    SaveJobControlItems(context, JobControlKind::UserCode);
    WriteItemToPrinterData(context.printer, context, FindItemRow(context, Item::kdmLogCodeUse));
}

void ClearUserCode(PrinterContext& context) {
    WriteUserCodeIni(GetPrinterName(context), UserCodeIniForm::Release, context);
    SetItemValue(context, Item::kdmLogCodeUse, 0);
    SetUserCodeFixedFlag(context, Value::KDMUSERCODEFIX_OFF);
    SetItemText(context, Item::kdmLogCode, L"");
    SetItemText(context, Item::kdmUserCode, L"");
    PublishUserCode(context);
}

void TakeUserCode(PrinterContext& context, std::wstring_view code) {
    SetItemValue(context, Item::kdmLogCodeUse, 1);
    SetItemText(context, Item::kdmLogCode, code);
    SetItemText(context, Item::kdmUserCode, code);
    PublishUserCode(context);
}

void ClearReadOnly(std::wstring_view iniPath) {
    const std::wstring path(iniPath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

}  // namespace

bool ApplyProvisionedUserCode(std::wstring_view iniPath, std::wstring_view section, bool* handled,
                              PrinterContext& context) {
    if (handled != nullptr)
        *handled = false;
    context.work.provisionedUserCode = false;
    const std::wstring code = ReadIniString(section, kCodeKey, kAbsent, kCodeChars, iniPath);
    const bool absent = code == kAbsent;
    const bool taken = !absent && IsDigits(code);
    if (taken && code.empty())
        ClearUserCode(context);
    else if (taken)
        TakeUserCode(context, code);
    if (handled != nullptr)
        *handled = !absent;
    context.work.provisionedUserCode = taken;
    SetPrintLogFlag(context, taken && !code.empty() ? Value::KDMPRINTLOG_ON : Value::KDMPRINTLOG_OFF);
    WriteIniString(section, kCodeKey, nullptr, iniPath);
    return true;
}

bool ApplyProvisionedUserIds(std::wstring_view iniPath, std::wstring_view section, PrinterContext& context) {
    std::uint32_t mask = 0;
    const std::wstring userId = ReadIniString(section, kUserIdKey, L"", kUserIdChars, iniPath);
    const std::string userIdBytes = WideToAnsi(userId);
    if (!userId.empty() && userIdBytes.size() <= kUserIdBytes && IsAsciiAlphanumeric(userIdBytes)) {
        SetItemText(context, Item::kdmUserID, userId);
        mask |= JobControlKind::UserId;
    }
    const std::wstring owner = ReadIniString(section, kOwnerKey, L"", kOwnerChars, iniPath);
    if (!owner.empty() && WideToAnsi(owner).size() <= kOwnerBytes) {
        SetItemText(context, Item::kdmOwnerName, owner);
        mask |= JobControlKind::OwnerName;
    }
    // A read-only file that gave a value is opened up first, so that the taken keys are consumed
    // rather than applied again on every set-up.
    if (mask != 0)
        ClearReadOnly(iniPath);
    WriteIniString(section, kUserIdKey, nullptr, iniPath);
    WriteIniString(section, kOwnerKey, nullptr, iniPath);
    if (mask != 0) {
        WriteJobControlData(context, mask);
        SaveJobControlItems(context, mask);
    }
    return !userId.empty() || !owner.empty();
}

}  // namespace kelm
