#include "settings/takein/devmode_takein.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"
#include "model/lists/feature_switches.h"
#include "model/options/option_access.h"
#include "platform/spooler_reads.h"
#include "settings/common_settings/common_settings.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/devmode/settings_versions.h"
#include "settings/environment/registry_settings.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/custom_size_table.h"
#include "settings/paper/option_actions.h"
#include "settings/paper/paper_geometry.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/takein/environment_setters.h"
#include "settings/user_code/user_code.h"

namespace kelm {
namespace {

constexpr std::uint32_t kHidden2Func7Bit = 1u << 7;

// The environment bytes and the front-function word that a take-in keeps from the context,
// whatever the incoming DEVMODE holds.
struct KeptEnvironment {
    static constexpr std::array<std::uint16_t, 11> kOffsets = {
        EnvironmentByte::CallSource,       EnvironmentByte::OsKind,
        EnvironmentByte::BatchInstall,     EnvironmentByte::PrintLog,
        EnvironmentByte::Bidirectional,    EnvironmentByte::NoPermission,
        EnvironmentByte::ServerClientMode, EnvironmentByte::PropertyType,
        EnvironmentByte::TerminalServer,   EnvironmentByte::Admin,
        EnvironmentByte::BidiFunctions,
    };
    std::array<std::uint8_t, kOffsets.size()> bytes{};
    std::uint32_t frontFunc = 0;
};

KeptEnvironment ReadKeptEnvironment(std::span<const std::uint8_t> devmode) {
    KeptEnvironment kept;
    for (std::size_t i = 0; i < kept.bytes.size(); ++i)
        kept.bytes[i] = devmode[KeptEnvironment::kOffsets[i]];
    kept.frontFunc = GetDevmodeFrontFunc(devmode);
    return kept;
}

void WriteKeptEnvironment(std::span<std::uint8_t> devmode, const KeptEnvironment& kept) {
    for (std::size_t i = 0; i < kept.bytes.size(); ++i)
        devmode[KeptEnvironment::kOffsets[i]] = kept.bytes[i];
    SetDevmodeFrontFunc(devmode, kept.frontFunc);
}

std::span<std::uint8_t> PrivatePartOf(std::span<std::uint8_t> devmode) {
    return devmode.subspan(GetPublicDevmodeSize(), GetPrivateDevmodeSize());
}

// A DEVMODE copied in is the current form when its private part passes; one of this model is
// classed by its settings version, any other is set up again.
VersionClass ClassifyIncoming(std::span<const std::uint8_t> scratch) {
    if (IsCurrentPrivateDevmode(scratch))
        return VersionClass::Current;
    if (IsSameModelDevmode(scratch))
        return ClassifyDevmodeVersion(scratch);
    return VersionClass::SetUpAgain;
}

// Brings the private part of an older minor version forward on the context's items and leaves the
// result in the scratch. The context's DEVMODE is put back afterwards, so the public fields of such
// a DEVMODE are validated by the merge like those of any other and its environment bytes count
// for no more than a current one's.
void UpgradeIntoScratch(PrinterContext& context, std::span<std::uint8_t> scratch) {
    std::span<std::uint8_t> current = GetCurrentDevmode(context);
    std::array<std::uint8_t, kDevmodeSize> before{};
    std::copy(current.begin(), current.end(), before.begin());
    std::copy(scratch.begin(), scratch.end(), current.begin());
    UpgradeDevmodeVersion(context, scratch);
    std::copy(current.begin(), current.end(), scratch.begin());
    std::copy(before.begin(), before.begin() + current.size(), current.begin());
}

// Copies the incoming DEVMODE into the scratch and keeps of its private part what may be kept.
void CopyIncoming(PrinterContext& context, std::span<const std::uint8_t> incoming,
                  std::span<std::uint8_t> scratch) {
    CopyDevmodeIn(incoming, scratch);
    switch (ClassifyIncoming(scratch)) {
        case VersionClass::NoDevmode:
        case VersionClass::Current:
            break;
        case VersionClass::ConvertInPlace:
            UpgradeIntoScratch(context, scratch);
            break;
        case VersionClass::SetUpAgain: {
            std::span<const std::uint8_t> own = PrivatePartOf(GetCurrentDevmode(context));
            std::copy(own.begin(), own.end(), PrivatePartOf(scratch).begin());
            break;
        }
    }
}

// The shared-settings request and answer are 32-byte blocks of codes, kept as text items only
// for their width: every byte of them counts.
bool IsSharedSettingsBlock(ItemId item) { return item == Item::kdmTcomMember || item == Item::kdmTcomCaps; }

// Every text of the DEVMODE ends inside its field, whatever was copied into it.
void TerminateDevmodeTexts(PrinterContext& context) {
    for (const ItemRow& row : context.tables->items) {
        if (row.area != Area::Document || IsSharedSettingsBlock(row.id))
            continue;
        if (IsAnsiTextType(row.type))
            TerminateAnsiField(GetRowValueAddress(context, &row));
        else if (IsWideTextType(row.type))
            TerminateWideField(GetRowValueAddress(context, &row));
    }
}

// Switches that the description's defaults set, whatever the DEVMODE held.
void ApplyDescriptionSwitches(PrinterContext& context) {
    SetItemValue(context, Item::kdmQualityFuncTextBitmapSupport,
                 GetOptionDefault(context, Item::kdmQualityFuncTextBitmapSupport) != 0);
    if (GetOptionDefault(context, Item::wdmCustomFunc1) != 0) {
        std::span<std::uint8_t> current = GetCurrentDevmode(context);
        SetDevmodeHidden2Flags(current, GetDevmodeHidden2Flags(current) | kHidden2Func7Bit);
    }
}

// A custom size on the source paper is brought up to date from its items and copied into the
// source custom-size items before the output paper is measured again.
void RefreshOutputPaper(PrinterContext& context, std::span<std::uint8_t> current) {
    const std::uint32_t paper = GetItemValue(context, Item::dmPaperSize);
    if (IsInCustomPaperTable(context, paper)) {
        if (const CustomSizeRow* row = RefreshFreeSizeRow(context, paper))
            ApplySrcFreeSizeRow(context, *row);
    }
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, current);
}

}  // namespace

bool TakeDevmode(PrinterContext& context, std::span<const std::uint8_t> incoming, std::uint32_t flags) {
    if ((flags & (TakeInFlag::Modify | TakeInFlag::DocumentProperties)) == 0 || !context.settings)
        return true;
    const SpoolerReadScope reads;
    const std::size_t devmodeSize = GetDevmodeSize();
    std::unique_ptr<std::uint8_t[]> scratchBytes(new (std::nothrow) std::uint8_t[devmodeSize]());
    if (!scratchBytes)
        return false;
    std::span<std::uint8_t> scratch(scratchBytes.get(), devmodeSize);
    std::span<std::uint8_t> current = GetCurrentDevmode(context);
    const LibraryTraits& traits = GetLibraryTraits();

    context.work.takeInFlags = flags;
    SetItemValue(context, Item::wdmCtrlWorkPrompt, (flags & TakeInFlag::Prompt) != 0);
    std::copy(current.begin(), current.end(), scratch.begin());
    if (!incoming.empty())
        CopyIncoming(context, incoming, scratch);

    if (traits.takeInAppliesSharedSettings && IsJobControlFeatureOn())
        ApplyCommonSettings(context, scratch);

    const KeptEnvironment kept = ReadKeptEnvironment(current);
    std::span<const std::uint8_t> scratchPrivate = PrivatePartOf(scratch);
    std::copy(scratchPrivate.begin(), scratchPrivate.end(), PrivatePartOf(current).begin());
    // A private part is kept by model and version alone: its size and area offsets are always
    // the driver's own, so no odd value in them outlives the take-in and makes the settings
    // unusable once stored.
    StoreLittleEndian(current, DevmodeOffset::PrivateSize,
                      static_cast<std::uint32_t>(GetPrivateDevmodeSize()));
    RefreshPrivateSizes(current);
    WriteKeptEnvironment(current, kept);
    ApplyDescriptionSwitches(context);
    MergePublicFields(current, scratch, context);
    TerminateDevmodeTexts(context);

    if (traits.takeInChecksCompanionApp)
        SetDrenkollInstalledFlag(context,
                                 IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding)));
    if (traits.takeInAsksUserCodeProvider)
        QueryUserCodeProvider(context);
    if (traits.takeInFetchesJobControlData && (flags & TakeInFlag::Prompt) != 0)
        FetchJobControlData(context, JobControlKind::JobIdentityAndUserCode);
    if ((flags & TakeInFlag::SettingsFileFixUps) == 0 && (flags & TakeInFlag::ReloadsStoredSettings) != 0)
        LoadDeviceSettingsArea(context.printer, context, static_cast<int>(Area::Document), StoreMode::Plain);
    LoadUserCodeState(context);
    CouplePublicFieldsToItems(current, scratch, context);
    SetItemValue(context, Item::wdmUIStart, 0);
    if ((flags & TakeInFlag::RunsOptionActions) != 0)
        RunAllOptionActions(context);
    if ((context.work.takeInFlags & (TakeInFlag::SharedSettings | TakeInFlag::Prompt)) != 0)
        SyncPublicFieldsFromItems(current, context, RecoupleMode::TakeIn);
    else
        RefreshOutputPaper(context, current);
    return true;
}

}  // namespace kelm
