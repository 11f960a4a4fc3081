#include "settings/job_control/job_control_client.h"

#include <windows.h>

#include <array>
#include <cwchar>
#include <optional>
#include <string>

#include "kelm/job_control_interface.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/lists/feature_switches.h"
#include "model/options/option_access.h"
#include "settings/environment/names.h"
#include "settings/job_control/job_control_binding.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/display_language.h"
#include "settings/takein/environment_setters.h"
#include "settings/user_code/user_code.h"

namespace kelm {
namespace {

// The versions the settings engine asks for, newest first.
constexpr std::array<std::uint16_t, 2> kClientVersions = {JobControlVersion::V102, JobControlVersion::V101};
constexpr wchar_t kDriverLanguageName[] = L"KELM";
constexpr std::uint32_t kLanguageNotifyCode = 1;
// The language id of the library: primary language in bits 0-9, sub-language above.
constexpr unsigned kSubLanguageShift = 10;
constexpr std::size_t kUserCodeChars = 9;  // eight digits and the terminator

JobControlBinding& BindingOf(PrinterContext& context) { return context.work.jobControl; }

std::uint32_t Bind(PrinterContext& context) { return BindJobControl(BindingOf(context), kClientVersions); }

std::uint32_t OpenContext(PrinterContext& context) {
    return OpenJobControlContext(BindingOf(context), GetPrinterName(context));
}

void SwitchUserCodeBytesOff(PrinterContext& context) {
    SetUserCodeObtainedOff(context);
    SetUserCodeFromDllOff(context);
}

std::uint32_t StoredNumber(std::wstring_view text) {
    std::uint32_t number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        number = number * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return number;
}

// Reads one job kind from the open context into its item; an empty or missing datum leaves it.
void ReadJobControlItem(PrinterContext& context, const JobControlKindRow& kind) {
    const JobControlBinding& binding = BindingOf(context);
    DWORD flags = 0;
    if (binding.handle == nullptr || !IsJobItemKind(kind) ||
        CallJobControl<&JobControlInterface::dataFlags>(binding, binding.handle, kind.data, &flags) != 0 ||
        (flags & kJobControlHoldsData) == 0)
        return;
    const std::optional<std::wstring> text = ReadJobControlText(binding, kind.data, nullptr, kind.bufferBytes,
                                                                JobControlSizeAnswer::SuccessOrNotSupported);
    if (!text || text->empty())
        return;
    if (kind.item == Item::kdmTelLine)
        SetItemValue(context, kind.item, StoredNumber(*text));
    else
        SetRowString(context, FindItemRow(context, kind.item), *text);
}

void EmptyJobControlItem(PrinterContext& context, const JobControlKindRow& kind) {
    if (kind.item == Item::kdmTelLine)
        SetItemValueId(context, kind.item, GetOptionDefault(context, kind.item));
    else
        SetRowString(context, FindItemRow(context, kind.item), L"");
}

// The kind's text as the library takes it, zero-filled to its buffer.
std::wstring JobControlText(PrinterContext& context, const JobControlKindRow& kind) {
    std::wstring text(kind.bufferBytes / sizeof(wchar_t), L'\0');
    const std::span<wchar_t> buffer(text.data(), text.size());
    if (kind.data == JobControlData::LanguageName)
        std::wcsncpy(buffer.data(), kDriverLanguageName, buffer.size() - 1);
    else if (kind.item == Item::kdmTelLine)
        std::swprintf(buffer.data(), buffer.size(), L"%u", GetItemValue(context, kind.item));
    else
        GetRowString(context, FindItemRow(context, kind.item), buffer);
    return text;
}

std::uint32_t LanguageIdOf(const PrinterContext& context) {
    const LanguageId language = GetLanguageLangId(GetItemValue(context, Item::kdmLanguageID));
    return static_cast<std::uint32_t>(language.sub) << kSubLanguageShift | language.primary;
}

std::uint32_t WriteJobControlItem(PrinterContext& context, const JobControlKindRow& kind,
                                  std::uint32_t request) {
    const JobControlBinding& binding = BindingOf(context);
    if (binding.handle == nullptr || (binding.version == JobControlVersion::V101 && !IsJobItemKind(kind)))
        return 0;
    if (request == JobControlRequestCode::ClearAndWrite && IsJobItemKind(kind))
        EmptyJobControlItem(context, kind);
    if (kind.data == JobControlData::LanguageId) {
        const DWORD languageId = LanguageIdOf(context);
        return CallJobControl<&JobControlInterface::set>(binding, binding.handle, kind.data,
                                                         JobControlForm::Number, &languageId,
                                                         static_cast<DWORD>(sizeof languageId));
    }
    const std::wstring text = JobControlText(context, kind);
    return CallJobControl<&JobControlInterface::set>(
        binding, binding.handle, kind.data, JobControlForm::WideText, text.data(), DWORD{kind.bufferBytes});
}

template <typename Work>
void ForEachKind(std::uint32_t kindMask, Work work) {
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if ((kindMask & kind.mask) != 0)
            work(kind);
    }
}

void ReadKinds(PrinterContext& context, std::uint32_t kindMask) {
    ForEachKind(kindMask, [&](const JobControlKindRow& kind) { ReadJobControlItem(context, kind); });
}

void WriteKinds(PrinterContext& context, std::uint32_t kindMask, std::uint32_t request) {
    ForEachKind(kindMask,
                [&](const JobControlKindRow& kind) { WriteJobControlItem(context, kind, request); });
}

struct OwnContextResult {
    bool bound = false;
    std::uint32_t status = 0;  // of the binding or of the open
};

// Binds and opens for `work`, then closes and unbinds what was not bound and open before.
template <typename Work>
OwnContextResult WithOwnContext(PrinterContext& context, Work work) {
    JobControlBinding& binding = BindingOf(context);
    const bool wasBound = IsJobControlBound(binding);
    const bool wasOpen = binding.handle != nullptr;
    if (const std::uint32_t status = Bind(context); status != 0)
        return {false, status};
    const std::uint32_t status = OpenContext(context);
    if (status == 0)
        work();
    if (!wasOpen)
        CloseJobControlContext(binding);
    if (!wasBound)
        UnbindJobControl(binding);
    return {true, status};
}

std::uint32_t Announce(PrinterContext& context) {
    JobControlBinding& binding = BindingOf(context);
    const bool wasBound = IsJobControlBound(binding);
    std::uint32_t status = Bind(context);
    if (status != 0)
        return status;
    const std::wstring name = GetPrinterName(context);
    status = CallJobControl<&JobControlInterface::announcePrinter>(binding, name.c_str());
    if (!wasBound)
        UnbindJobControl(binding);
    SwitchUserCodeBytesOff(context);
    return status;
}

}  // namespace

std::uint32_t JobControlRequest(PrinterContext& context, std::uint32_t request, std::uint32_t kindMask) {
    JobControlBinding& binding = BindingOf(context);
    switch (request) {
        case JobControlRequestCode::Announce:
            return Announce(context);
        case JobControlRequestCode::OpenHandle: {
            const std::uint32_t status = Bind(context);
            return status != 0 ? status : OpenContext(context);
        }
        case JobControlRequestCode::CloseHandle:
            CloseJobControlContext(binding);
            UnbindJobControl(binding);
            return 0;
        case JobControlRequestCode::Read:
            ReadKinds(context, kindMask);
            return 0;
        case JobControlRequestCode::Write:
        case JobControlRequestCode::ClearAndWrite:
            WriteKinds(context, kindMask, request);
            return 0;
        case JobControlRequestCode::Fetch: {
            const OwnContextResult result = WithOwnContext(context, [&] { ReadKinds(context, kindMask); });
            if (result.bound)
                SwitchUserCodeBytesOff(context);
            return result.status;
        }
        case JobControlRequestCode::Store:
            return WithOwnContext(context, [&] { WriteKinds(context, kindMask, request); }).status;
        default:
            return kJobControlNotSupported;
    }
}

namespace {

void RequestWhileOn(PrinterContext& context, std::uint32_t request, std::uint32_t kindMask = 0) {
    if (IsJobControlFeatureOn())
        JobControlRequest(context, request, kindMask);
}

// The printer's saved user code, when one is in use, as the job's code into the library's store.
void StoreSavedUserCode(PrinterContext& context) {
    if (!LoadUserCodeForJobControl(context) || GetItemValue(context, Item::kdmLogCodeUse) == 0)
        return;
    std::array<wchar_t, kUserCodeChars> code{};
    GetRowString(context, FindItemRow(context, Item::kdmLogCode), code);
    if (code[0] == L'\0')
        return;
    SetRowString(context, FindItemRow(context, Item::kdmUserCode), code.data());
    StoreJobControlData(context, JobControlKind::UserCode);
}

}  // namespace

void AnnounceJobControlPrinter(PrinterContext& context) {
    RequestWhileOn(context, JobControlRequestCode::Announce);
}

void OpenJobControlHandle(PrinterContext& context) {
    RequestWhileOn(context, JobControlRequestCode::OpenHandle);
}

void CloseJobControlHandle(PrinterContext& context) {
    RequestWhileOn(context, JobControlRequestCode::CloseHandle);
}

void ReadJobControlData(PrinterContext& context, std::uint32_t kindMask) {
    RequestWhileOn(context, JobControlRequestCode::Read, kindMask);
}

void WriteJobControlData(PrinterContext& context, std::uint32_t kindMask) {
    RequestWhileOn(context, JobControlRequestCode::Write, kindMask);
}

void ClearAndWriteJobControlData(PrinterContext& context, std::uint32_t kindMask) {
    RequestWhileOn(context, JobControlRequestCode::ClearAndWrite, kindMask);
}

void FetchJobControlData(PrinterContext& context, std::uint32_t kindMask) {
    RequestWhileOn(context, JobControlRequestCode::Fetch, kindMask);
}

void StoreJobControlData(PrinterContext& context, std::uint32_t kindMask) {
    RequestWhileOn(context, JobControlRequestCode::Store, kindMask);
}

void CallJobControlWithLanguage(PrinterContext& context) {
    const JobControlBinding& binding = BindingOf(context);
    if (!IsJobControlFeatureOn() || binding.handle == nullptr)
        return;
    const LanguageId language = GetLanguageLangId(GetItemValue(context, Item::kdmLanguageID));
    const JobControlLanguage record{.primaryLanguage = language.primary, .subLanguage = language.sub};
    CallJobControl<&JobControlInterface::notifyWithLanguage>(binding, binding.handle, kLanguageNotifyCode,
                                                             &record);
}

std::uint32_t NotifyJobControl(PrinterContext& context, std::uint32_t code) {
    const JobControlBinding& binding = BindingOf(context);
    if (binding.handle == nullptr)
        return 0;
    return CallJobControl<&JobControlInterface::notify>(binding, binding.handle, DWORD{code});
}

void LoadJobControlItems(PrinterContext& context, std::uint32_t kindMask) {
    ForEachKind(kindMask, [&](const JobControlKindRow& kind) {
        if (IsJobItemKind(kind))
            ReadItemFromPrinterDataByKey(context.printer, context, FindItemRow(context, kind.item));
    });
}

void SaveJobControlItems(PrinterContext& context, std::uint32_t kindMask) {
    ForEachKind(kindMask, [&](const JobControlKindRow& kind) {
        if (IsJobItemKind(kind))
            WriteItemToPrinterDataByKey(context.printer, context, FindItemRow(context, kind.item));
    });
}

bool CanOpenJobControlContext(PrinterContext& context) {
    if (!IsJobControlFeatureOn())
        return true;
    return WithOwnContext(context, [] {}).status == 0;
}

void PrepareJobControlPrinter(PrinterContext& context) {
    if (!CanOpenJobControlContext(context)) {
        AnnounceJobControlPrinter(context);
        StoreSavedUserCode(context);
    }
    StoreJobControlData(context, JobControlKind::DriverData);
}

}  // namespace kelm
