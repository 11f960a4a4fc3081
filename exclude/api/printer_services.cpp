#include "api/printer_services.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <vector>

#include "kelm/job_control_interface.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/lists/feature_switches.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"
#include "platform/text.h"
#include "settings/job_control/job_control_binding.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"

namespace kelm {
namespace {

constexpr wchar_t kApiSection[] = L"KELMAPI";
constexpr wchar_t kApiLevelKey[] = L"KELMAPIVer";
constexpr wchar_t kApiFunctionKey[] = L"KELMAPIFunc1";

namespace ApiFunction {
enum : std::uint32_t { PatternWatermark = 0x1, ExtraColorMode = 0x2, Flag2 = 0x4 };
}

constexpr std::int32_t kMissingLevel = -1;

// The interface versions a query asks for, newest first; a store asks only for the oldest.
constexpr std::array<std::uint16_t, 2> kQueryVersions{JobControlVersion::V102, JobControlVersion::V101};
constexpr std::array<std::uint16_t, 1> kStoreVersions{JobControlVersion::V101};

// The form in which the job-identity kinds travel.
constexpr std::uint32_t kWideTextForm = JobControlForm::WideText;

// The bytes of a kind's answer, terminator included.
std::size_t QueryAnswerBytes(std::uint32_t kind) {
    switch (kind) {
        case JobControlData::OwnerName:
        case JobControlData::DocumentName:
            return 34;
        case JobControlData::TelNo:
            return 130;
        case JobControlData::UserCode:
        case JobControlData::JobPassword:
        case JobControlData::UserId:
        case JobControlData::TelLine:
        case JobControlData::StoredPassword:
            return 18;
        default:
            return 2;
    }
}

// A binding of the job-control library with a context open on one printer, released (context,
// interface, library) on every path.
class JobControlSession {
public:
    JobControlSession(PrinterHandle printer, std::span<const std::uint16_t> versions) {
        const auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
        if (!info || info->pPrinterName == nullptr || BindJobControl(binding_, versions) != 0)
            return;
        open_ = OpenJobControlContext(binding_, info->pPrinterName) == 0;
    }
    ~JobControlSession() {
        CloseJobControlContext(binding_);
        UnbindJobControl(binding_);
    }
    JobControlSession(const JobControlSession&) = delete;
    JobControlSession& operator=(const JobControlSession&) = delete;

    bool IsOpen() const { return open_; }
    const JobControlBinding& Binding() const { return binding_; }

private:
    JobControlBinding binding_{};
    bool open_ = false;
};

// The ANSI form of a wide text into a text item, cut to its field.
void StoreAnsiItem(PrinterContext& context, ItemId item, std::wstring_view text) {
    const ItemRow* row = FindItemRow(context, item);
    const std::span<std::uint8_t> field = GetRowValueAddress(context, row);
    if (field.empty())
        return;
    std::vector<char> ansi(field.size(), '\0');
    const std::size_t length = WideToAnsi(ansi, text);
    SetRowValue(context, row, std::span(reinterpret_cast<const std::uint8_t*>(ansi.data()), length + 1));
}

std::wstring ReadAnsiItem(const PrinterContext& context, ItemId item) {
    const std::span<const std::uint8_t> field = GetRowValueAddress(context, FindItemRow(context, item));
    const std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    return AnsiToWide(text.substr(0, text.find('\0')));
}

void LoadJobIdentityOn9x(ApiContext& api, std::uint32_t mask) {
    PrinterContext& context = *api.context;
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if ((mask & kind.mask) == 0 || !IsJobItemKind(kind))
            continue;
        std::array<wchar_t, 130 / sizeof(wchar_t)> answer{};
        if (!JobControlQuery(context.printer, kind.data, kWideTextForm, answer))
            continue;
        if (kind.data == JobControlData::TelLine)
            SetItemValue(context, kind.item, static_cast<std::uint32_t>(_wtoi(answer.data())));
        else
            StoreAnsiItem(context, kind.item, answer.data());
    }
}

// The mask bits that the 9x form of a save writes.
constexpr std::uint32_t kSavedOn9x = JobControlKind::OwnerName | JobControlKind::JobPassword |
                                     JobControlKind::UserId | JobControlKind::DocumentName |
                                     JobControlKind::StoredPassword;

// Read with the printer that the calling export holds open.
std::int32_t ReadApiFunctions(ApiContext& api) {
    if (!api.context)
        return 0;
    return ReadDriverIniInt(api.context->printer, api.context->model, kApiSection, kApiFunctionKey);
}

}  // namespace

std::wstring DriverFolderOfPrinter(PrinterHandle printer, const ModelRecord&) {
    if (IsWindows9x()) {
        const std::wstring system = GetSystemFolder();
        return system.empty() ? system : system + L'\\';
    }
    return GetPrinterDriverFolder(printer);
}

std::wstring DriverIniPath(PrinterHandle printer, const ModelRecord& model) {
    const std::wstring_view name = model.settingsIniName != nullptr ? model.settingsIniName : L"";
    if (name.empty())
        return {};
    if (name.size() >= 2 && name[1] == L':')
        return std::wstring(name);
    // Without the driver folder a bare name would be looked for in the Windows folder: no path.
    const std::wstring folder = DriverFolderOfPrinter(printer, model);
    return folder.empty() ? std::wstring() : AppendToFolder(folder, name);
}

std::int32_t ReadApiLevelFromIni(std::string_view printerName, const wchar_t* section, const wchar_t* key) {
    const std::wstring name = AnsiToWide(printerName);
    UniquePrinter printer;
    if (name.empty() || !OpenPrinterW(const_cast<wchar_t*>(name.c_str()), printer.put(), nullptr))
        return kMissingLevel;
    const std::wstring path = DriverIniPath(printer.get(), *GetModelDescriptor().model);
    printer.reset();
    if (path.empty())
        return kMissingLevel;
    return static_cast<std::int32_t>(ReadIniInt(section, key, kMissingLevel, path));
}

std::int32_t ReadApiLevel(std::string_view printerName) {
    return ReadApiLevelFromIni(printerName, kApiSection, kApiLevelKey);
}

std::int32_t ReadDriverIniInt(PrinterHandle printer, const ModelRecord& model, const wchar_t* section,
                              const wchar_t* key) {
    const std::wstring path = DriverIniPath(printer, model);
    return path.empty() ? 0 : static_cast<std::int32_t>(ReadIniInt(section, key, 0, path));
}

bool IsPatternWatermarkEnabled(ApiContext& api) {
    return (ReadApiFunctions(api) & ApiFunction::PatternWatermark) != 0;
}
bool IsExtraColorModeEnabled(ApiContext& api) {
    return (ReadApiFunctions(api) & ApiFunction::ExtraColorMode) != 0;
}
bool IsApiFlag2Set(ApiContext& api) { return (ReadApiFunctions(api) & ApiFunction::Flag2) != 0; }

bool JobControlQuery(PrinterHandle printer, std::uint32_t kind, std::uint32_t subKind,
                     std::span<wchar_t> answer) {
    if (answer.empty())
        return false;
    JobControlSession session(printer, kQueryVersions);
    if (!session.IsOpen())
        return false;
    const std::size_t keepBytes = std::min(QueryAnswerBytes(kind), answer.size_bytes());
    const std::optional<std::wstring> text = ReadJobControlText(session.Binding(), kind, nullptr, keepBytes,
                                                                JobControlSizeAnswer::AnyButNoValue, subKind);
    if (!text)
        return false;
    const std::size_t length = std::min(text->size(), keepBytes / sizeof(wchar_t) - 1);
    std::copy_n(text->begin(), length, answer.begin());
    answer[length] = L'\0';
    return true;
}

bool StoreJobControlValue(PrinterHandle printer, std::uint32_t kind, std::uint32_t subKind,
                          std::span<const std::byte> data) {
    JobControlSession session(printer, kStoreVersions);
    if (!session.IsOpen())
        return false;
    const JobControlBinding& binding = session.Binding();
    return CallJobControl<&JobControlInterface::set>(binding, binding.handle, kind, subKind, data.data(),
                                                     static_cast<DWORD>(data.size())) == 0;
}

void LoadJobIdentity(ApiContext& api, std::uint32_t mask) {
    if (!api.context || !IsJobControlFeatureOn())
        return;
    if (!IsWindows9x()) {
        FetchJobControlData(*api.context, mask);
        return;
    }
    LoadJobIdentityOn9x(api, mask);
}

void SaveJobIdentity(ApiContext& api, std::uint32_t bit) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    if (!IsWindows9x()) {
        StoreJobControlData(context, bit);
        return;
    }
    if ((bit & kSavedOn9x) == 0)
        return;
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if (kind.mask != bit)
            continue;
        const std::wstring text = ReadAnsiItem(context, kind.item);
        StoreJobControlValue(context.printer, kind.data, kWideTextForm,
                             std::as_bytes(std::span(text.c_str(), text.size() + 1)));
    }
}

}  // namespace kelm
