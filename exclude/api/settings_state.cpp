#include "api/settings_state.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "api/item_services.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/derived/page_size_limit.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/fit_scale.h"
#include "settings/paper/paper_geometry.h"
#include "settings/paper/resolution_coupling.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

// The margin items that a reset clears, after kdmShiftDir.
constexpr ItemId kFirstClearedMargin = Item::kdmShiftMarginX;
constexpr ItemId kLastClearedMargin = Item::kdmHFFuncSelectString;

// Status identifiers whose layout keeps margins while kdmFuncSelectMargin is on.
constexpr std::uint32_t kNupStatus = 14;
constexpr std::uint32_t kDuplexStatus = 15;

// UpdateLayout: the code that refits the output paper.
constexpr std::uint32_t kRefitOutputPaper = 1;
// Output sizes that follow the document size with a fit of their own, and the plain one.
constexpr std::uint32_t kOutputSameAsInput = 1024;
constexpr std::uint32_t kOutputSameAsInputFirst = 1025;
constexpr std::uint32_t kOutputSameAsInputLast = 1026;

// At this print quality every page fits the raster limits.
constexpr std::uint32_t kAlwaysFittingQuality = 600;

// The slot of the stamp being edited, which has no number in the list.
constexpr int kCurrentStampSlot = 256;
constexpr std::size_t kStampValueChars = 64;

constexpr wchar_t kActionKeyName[] = L"kdmAction";

void ResetToDefault(PrinterContext& context, ItemId item) {
    SetRowValueId(context, FindItemRow(context, item), GetOptionDefault(context, item));
}

}  // namespace

DevmodeBackup::DevmodeBackup(const PrinterContext& context) {
    if (context.settings)
        std::copy_n(context.settings->bytes.begin(), kDevmodeSize, bytes_.begin());
}

void DevmodeBackup::Restore(PrinterContext& context) const {
    if (context.settings)
        std::copy(bytes_.begin(), bytes_.end(), context.settings->bytes.begin());
}

void ResetShiftIfUnsupported(ApiContext& api) {
    if (!api.context || GetShiftMarginLimits(api))
        return;
    ResetToDefault(*api.context, Item::kdmShiftDir);
    ResetToDefault(*api.context, Item::kdmShiftMarginX);
}

void ResetMarginSettings(ApiContext& api) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    ResetToDefault(context, Item::kdmShiftDir);
    for (ItemId item = kFirstClearedMargin; item <= kLastClearedMargin; ++item)
        SetItemValue(context, item, 0);
}

bool MarginOnForLayout(ApiContext& api, std::uint32_t statusId) {
    return api.context && (statusId == kNupStatus || statusId == kDuplexStatus) &&
           GetItemValue(*api.context, Item::kdmFuncSelectMargin) != 0;
}

void ResetMarginsIfOff(ApiContext& api) {
    if (api.context && GetItemValue(*api.context, Item::kdmFuncSelectMargin) == 0)
        ResetMarginSettings(api);
}

void ApplyResolutionTransact(ApiContext& api) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::wdmCtrlWorkPrompt, 1);
    RunOptionTransact(context, FindLinkedOptionNode(api, Item::kdmDstResolutionBoth));
    SetItemValue(context, Item::wdmCtrlWorkPrompt, 0);
}

void SetCustomPaperFromRecord(ApiContext& api, const KELM_STATUS_VALUE& record) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::dmPaperSize, record.value);
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    PublicField::PaperWidth.Set(devmode, static_cast<std::int16_t>(record.value2 & 0xffff));
    PublicField::PaperLength.Set(devmode, static_cast<std::int16_t>(record.value3 & 0xffff));
    SetDevmodeFieldBits(devmode, DM_PAPERSIZE, false);
    SetDevmodeFieldBits(devmode, DM_PAPERLENGTH | DM_PAPERWIDTH);
}

void UpdateLayout(ApiContext& api, std::uint32_t code) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    if (code != kRefitOutputPaper) {
        DispatchPageCommand(context, static_cast<std::uint16_t>(code));
        return;
    }
    const std::uint32_t output = GetItemValue(context, Item::kdmOutPaperSize);
    if (output >= kOutputSameAsInputFirst && output <= kOutputSameAsInputLast)
        SetItemValue(context, Item::kdmOutPaperSize, kOutputSameAsInput);
    UpdateFitScale(context, FitScaleReason::PaperChanged);
}

void StoreActionItem(ApiContext& api, ItemId item) {
    if (!api.context)
        return;
    PrinterContext& context = *api.context;
    // The job actions are bits of one field, which is stored whole, with the first bit's store.
    const bool jobAction = item >= Item::kdmActionSecurity && item <= Item::kdmActionOverlay;
    const ItemRow* row = FindItemRow(context, jobAction ? ItemId{Item::kdmActionSecurity} : item);
    if (row == nullptr)
        return;
    ItemRow action = *row;
    action.keyName = kActionKeyName;
    action.valueName = kActionKeyName;
    action.type = ValueType::UInt16;
    StoreSettingItem(context.printer, context, &action);
}

bool IsCurrentStampStored(ApiContext& api) {
    if (!api.context)
        return false;
    PrinterContext& context = *api.context;
    const wchar_t* key = GetItemKeyName(context, Item::kdmWmKind);
    if (key == nullptr)
        return false;
    const std::wstring section = FormatStampSection(context, kCurrentStampSlot);
    return !ReadIniString(section, key, L"", kStampValueChars, GetSettingsIniPath(context)).empty();
}

bool FitsPageSizeLimit(ApiContext& api) {
    if (!api.context)
        return false;
    PrinterContext& context = *api.context;
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context);
    SyncResolutionFromDevice(context, devmode);
    SetSrcPaper(context, GetItemValue(context, Item::dmPaperSize), Item::dmPaperSize, devmode);
    SetDstPaper(context, GetItemValue(context, Item::kdmOutPaperSize), Item::kdmOutPaperSize, devmode);
    if (GetItemValue(context, Item::dmPrintQuality) == kAlwaysFittingQuality)
        return true;
    return FitsDestinationPaperLimit(context) && FitsScaledSourceLimit(context);
}

namespace api {

void SetOsKind(PrinterContext& context) {
    std::uint8_t kind = Value::KDMOSKIND_2000;
    if (const std::optional<OSVERSIONINFOW> version = QueryOsVersion()) {
        if (version->dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
            kind = IsWindows98OrMe() ? Value::KDMOSKIND_98 : Value::KDMOSKIND_95;
        else if (version->dwMajorVersion < 5)
            kind = Value::KDMOSKIND_NT40;
    }
    kelm::SetOsKind(context, kind);
}

}  // namespace api

bool IsWindows98OrMe() {
    const std::optional<OSVERSIONINFOW> version = QueryOsVersion();
    return version && version->dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && version->dwMinorVersion != 0;
}

bool IsTerminalServerMode(const PrinterContext& context) {
    return !IsWindows9x() && GetTerminalServerFlag(context) != 0;
}

}  // namespace kelm
