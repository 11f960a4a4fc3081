#include "job/job_information.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "job/bidirectional_state.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/duplex_binding.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"
#include "model/lists/feature_switches.h"
#include "model/lists/item_lists.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "settings/bidi/bidi_state.h"
#include "settings/job_control/job_control_binding.h"
#include "settings/job_control/job_control_items.h"
#include "settings/paper/paper_geometry.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::rendering {
namespace {

// kdmFrontFunc bits that let a job's output paper be replaced by the standard paper.
constexpr std::uint32_t kFitToStandardPaper = 0x8;
constexpr std::uint32_t kFitFallbackPaper = 0x20;

// The versions the job query asks for, newest first; from the first of them on, data is per user.
constexpr std::array<std::uint16_t, 3> kQueryVersions = {JobControlVersion::V103, JobControlVersion::V102,
                                                         JobControlVersion::V101};
constexpr std::uint16_t kFirstPerUserVersion = JobControlVersion::V103;
constexpr std::uint16_t kRetryVersion = JobControlVersion::V102;
// The query reads the fax line in the buffer of a short text.
constexpr std::size_t kTelLineQueryBytes = 18;
// What the spooler may name as the owner of a job whose user it does not know.
constexpr std::wstring_view kUnknownUser = L"UNKNOWN";
constexpr DWORD kUserNameChars = 256;

// An identification text as it was before the rebuild: empty when it did not fit its item.
struct KeptText {
    const ItemRow* row = nullptr;
    std::vector<std::uint8_t> bytes;
};

struct KeptIdentification {
    std::vector<KeptText> texts;
    std::uint32_t telLine = 0;
};

bool IsTextKind(const JobControlKindRow& kind) {
    return IsJobItemKind(kind) && kind.item != Item::kdmTelLine;
}

KeptIdentification KeepIdentification(PrinterContext& context) {
    KeptIdentification kept;
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if (!IsTextKind(kind))
            continue;
        KeptText& text = kept.texts.emplace_back();
        text.row = FindItemRow(context, kind.item);
        const std::span<const std::uint8_t> field = GetRowValueAddress(std::as_const(context), text.row);
        const auto end = std::ranges::find(field, std::uint8_t{0});
        if (end != field.end())
            text.bytes.assign(field.begin(), end);
    }
    kept.telLine = GetItemValue(context, Item::kdmTelLine);
    return kept;
}

void PutBackIdentification(PrinterContext& context, const KeptIdentification& kept) {
    for (const KeptText& text : kept.texts) {
        if (!text.bytes.empty())
            SetRowValue(context, text.row, text.bytes);
    }
    SetItemValue(context, Item::kdmTelLine, kept.telLine);
}

// The output paper becomes the standard paper, and its geometry follows.
void FitOutputPaper(PrinterContext& context) {
    const auto standard = static_cast<std::uint32_t>(GetStandardPaperSize(context));
    SetItemValue(context, Item::kdmOutPaperSize, standard);
    SetDstPaper(context, standard, Item::kdmOutPaperSize, GetCurrentDevmode(context));
}

bool IsFitOutput(std::uint32_t output) {
    return output >= OutputPaper::SameAsInput && output <= OutputPaper::StandardPaper2;
}

// N-up, and a duplex binding other than a plain edge, keep their own scale.
bool KeepsScale(const PrinterContext& context) {
    const std::uint32_t binding = GetItemValue(context, Item::kdmDuplexType);
    return GetItemValue(context, Item::kdmFuncSelectNup) != 0 ||
           (GetItemValue(context, Item::kdmFuncSelectDuplex) != 0 &&
            (binding < Binding::Top || binding > Binding::Left));
}

void SwitchScaleOn(PrinterContext& context, std::uint32_t scaleType) {
    SetItemValue(context, Item::kdmFuncSelectScale, 1);
    SetItemValueId(context, Item::kdmScaleType, scaleType);
}

void FitOutputToStandardPaper(PrinterContext& context) {
    if (!IsFitOutput(GetItemValue(context, Item::kdmOutPaperSize)) || !UsesStandardPaperFit(context))
        return;
    FitOutputPaper(context);
    if (!KeepsScale(context))
        SwitchScaleOn(context, Value::IDS_SCALE_FIT_PAPER);
}

void FitOutputForFallbackPaper(PrinterContext& context) {
    const auto paper = static_cast<std::int16_t>(GetItemValue(context, Item::dmPaperSize));
    if (!IsFitOutput(GetItemValue(context, Item::kdmOutPaperSize)) || UsesStandardPaperFit(context) ||
        !IsFallbackPaperSize(paper))
        return;
    FitOutputPaper(context);
    const bool scalesOtherwise = GetItemValue(context, Item::kdmFuncSelectScale) != 0 &&
                                 GetItemValueId(context, Item::kdmScaleType) != Value::IDS_SCALE_FIT_PAPER;
    if (!KeepsScale(context) && !scalesOtherwise)
        SwitchScaleOn(context, Value::IDS_SCALE_ZOOM);
}

// The job's owner as the spooler names it, unless it names none or the unknown user; else the
// user this thread runs as. Empty when neither is known.
std::wstring JobUserName(HANDLE printer, std::uint32_t jobId) {
    DWORD needed = 0;
    GetJobW(printer, jobId, 1, nullptr, 0, &needed);
    if (needed >= sizeof(JOB_INFO_1W)) {
        std::vector<std::byte> block(needed);
        if (GetJobW(printer, jobId, 1, reinterpret_cast<LPBYTE>(block.data()), needed, &needed)) {
            const auto* job = reinterpret_cast<const JOB_INFO_1W*>(block.data());
            std::wstring owner = CopyPackedWideText(block, job->pUserName);
            if (!owner.empty() && owner != kUnknownUser)
                return owner;
        }
    }
    std::array<wchar_t, kUserNameChars + 1> name{};
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetUserNameW(name.data(), &size))
        return {};
    return std::wstring(name.data());
}

// One value in the form of `version`: for a user from the per-user version on.
std::optional<std::wstring> ReadJobControlValue(const JobControlBinding& binding, std::uint16_t version,
                                                std::uint32_t data, const std::wstring& user,
                                                std::size_t size) {
    const wchar_t* userName = version >= kFirstPerUserVersion ? user.c_str() : nullptr;
    return ReadJobControlText(binding, data, userName, size, JobControlSizeAnswer::AnyButNoValue);
}

// A value read replaces its item: a text narrowed to half the bytes it was read in.
void StoreQueriedValue(PrinterContext& context, const JobControlKindRow& kind, const std::wstring& value,
                       std::size_t size) {
    const ItemRow* row = FindItemRow(context, kind.item);
    if (kind.item == Item::kdmTelLine) {
        SetRowValue(context, row, static_cast<std::uint32_t>(std::wcstoul(value.c_str(), nullptr, 10)));
        return;
    }
    std::vector<char> text(size / sizeof(wchar_t), '\0');
    const std::size_t length = WideToAnsi(text, value);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    SetRowValue(context, row, std::span<const std::uint8_t>(bytes, length));
}

void ReadQueriedItems(PrinterContext& context, const JobControlBinding& binding, const std::wstring& user,
                      std::uint32_t kindMask) {
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if ((kindMask & kind.mask) == 0 || !IsJobItemKind(kind))
            continue;
        const std::size_t size = kind.item == Item::kdmTelLine ? kTelLineQueryBytes : kind.bufferBytes;
        std::optional<std::wstring> value =
            ReadJobControlValue(binding, binding.version, kind.data, user, size);
        if (!value && binding.version >= kFirstPerUserVersion)
            value = ReadJobControlValue(binding, kRetryVersion, kind.data, user, size);
        if (value)
            StoreQueriedValue(context, kind, *value, size);
    }
}

}  // namespace

void ApplyJobTypeFixups(PrinterContext& context) {
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(std::as_const(context));
    if (!HasDevmodeFields(devmode, DM_COLLATE))
        SetItemValue(context, Item::kdmFuncSelectSort, 0);
    else if (PublicField::Collate.Get(devmode) == DMCOLLATE_TRUE)
        SetItemValue(context, Item::kdmFuncSelectSort, 1);
    const std::uint32_t frontFunc = GetItemValue(context, Item::kdmFrontFunc);
    if ((frontFunc & kFitToStandardPaper) != 0)
        FitOutputToStandardPaper(context);
    if ((frontFunc & kFitFallbackPaper) != 0)
        FitOutputForFallbackPaper(context);
}

bool GatherJobInformation(PrinterContext& context, std::span<const std::uint8_t> savedDevmode,
                          std::uint32_t flags, HANDLE printer, std::uint32_t jobId) {
    const KeptIdentification kept = KeepIdentification(context);
    context.work.mode = OpenMode::DocumentStart;
    LoadDeviceSettingsArea(printer, context, kAllAreas, StoreMode::Plain);
    LoadDeviceSettingsArea(printer, context, static_cast<int>(Area::WorkStore), StoreMode::ExtensionItems);
    if (IsUserBidiFlagOn(context))
        LoadUserBidiResults(context);
    TakeDevmode(context, savedDevmode, flags);
    ApplyJobTypeFixups(context);
    DecideBidirectionalState(context);
    PutBackIdentification(context, kept);
    RunJobControlQuery(context, printer, jobId);
    return true;
}

void CopyJobControlItems(PrinterContext& to, const PrinterContext& from) {
    for (const JobControlKindRow& kind : JobControlKinds()) {
        if (!IsJobItemKind(kind))
            continue;
        const ItemRow* row = FindItemRow(to, kind.item);
        if (kind.item == Item::kdmTelLine)
            SetRowValue(to, row, GetItemValue(from, kind.item));
        else
            SetRowValue(to, row, GetRowValueAddress(from, FindItemRow(from, kind.item)));
    }
}

void RunJobControlQuery(PrinterContext& context, HANDLE printer, std::uint32_t jobId) {
    if (IsJobControlFeatureOn())
        QueryJobControlItems(printer, context, jobId, JobControlKind::JobIdentityAndUserCode);
}

bool QueryJobControlItems(HANDLE printer, PrinterContext& context, std::uint32_t jobId,
                          std::uint32_t kindMask) {
    const SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    if (!info)
        return false;
    const std::wstring printerName = info->pPrinterName != nullptr ? info->pPrinterName : L"";
    JobControlBinding binding;
    if (BindJobControl(binding, kQueryVersions) != 0)
        return false;
    std::wstring user;
    if (binding.version >= kFirstPerUserVersion)
        user = JobUserName(printer, jobId);
    bool opened = false;
    if ((binding.version < kFirstPerUserVersion || !user.empty()) &&
        OpenJobControlContext(binding, printerName) == 0) {
        opened = true;
        ReadQueriedItems(context, binding, user, kindMask);
        CloseJobControlContext(binding);
    }
    UnbindJobControl(binding);
    return opened;
}

}  // namespace kelm::rendering
