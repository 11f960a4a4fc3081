// The set-up of a printer. Every step runs whatever the steps before it achieved: a set-up is
// asked for once, by the spooler, and a printer left without one part of it still prints.
#include "settings/setup/printer_setup.h"

#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ranges>
#include <span>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/registry.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/environment/model_registration.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/fonts/font_table_store.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/provisioning/provisioning.h"
#include "settings/takein/environment_setters.h"
#include "settings/user_code/user_code.h"

namespace kelm {
namespace {

constexpr std::uint16_t kNotParked = 1;  // close flags: the set-up's context is not kept for reuse
constexpr int kPrinterConfigArea = 2;
constexpr wchar_t kPackageInstalledKey[] = L"PackInstallDone";
constexpr wchar_t kMarkValue[] = L"1";
constexpr std::uint32_t kAnnouncedKinds = JobControlKind::DriverData;
constexpr std::uint32_t kConnectionKinds = JobControlKind::JobIdentity;
constexpr std::uint32_t kSetUpClearedKinds = JobControlKind::HandBack;

bool IsPrinterLevel(SetupType type) {
    return type == SetupType::DriverDefault || type == SetupType::Initialize;
}

std::uint16_t OpenFlagsOf(SetupType type) {
    constexpr std::uint16_t kPrinterKind = 1;
    constexpr std::uint16_t kUserSetUpKind = 3;
    std::uint16_t flags = (type == SetupType::Initialize ? kUserSetUpKind : kPrinterKind) | OpenFlag::NoLock |
                          OpenFlag::NoRightsCheck;
    if (type == SetupType::ProvisionedDefault)
        flags |= OpenFlag::ForceDeviceLoad;
    return flags;
}

// A zero of the value's own size in the table of printer-data values.
void ResetPrinterFlag(PrinterHandle printer, const wchar_t* name) {
    const auto values = GetPrinterDataValues();
    const auto found = std::ranges::find_if(
        values, [&](const PrinterDataValue& value) { return std::wstring_view(value.name) == name; });
    constexpr std::size_t kFlagBytes = 4;
    const std::size_t size = found != values.end() && found->size != 0 ? found->size : kFlagBytes;
    const std::uint32_t zero = 0;
    SetPrinterDataBinary(printer, std::as_bytes(std::span(&zero, 1)).first(std::min(size, kFlagBytes)), name);
}

// The default machine work folder goes once an administrator has given the printer another one.
void RemoveUnusedDefaultWorkFolder(PrinterContext& context, SetupType type) {
    if (!IsWindows2000OrLater())
        return;
    if (GetItemValue(context, Item::wdmCustomFunc1) == 0 && GetItemValue(context, Item::kdmHidden2Func7) == 0)
        return;
    const bool moved =
        type == SetupType::AddConnection
            ? ReadWorkFolderFromPrinterData(context.printer, PrinterDataName::kClientWorkFolder).result ==
                  FolderLookup::Found
            : type == SetupType::DriverDefault &&
                  ReadRegistryText(HKEY_LOCAL_MACHINE, kDriverKey, kMachineWorkFolderValue,
                                   kRegistryTextBytes)
                      .has_value();
    if (moved)
        DeleteDefaultMachineWorkFolder(context);
}

void PrepareFolders(PrinterContext& context, SetupType type) {
    const std::wstring printerName = GetPrinterName(context);
    ProvisionWorkFolder(context.printer, printerName, GetInstallListPath(context));
    ProvisionWorkFolder(context.printer, printerName, MakeProvisioningIniPath());
    if (IsWindows2000OrLater())
        CreateMachineWorkFolder(context.printer);
    SetItemValueId(context, Item::wdmCustomFunc1, GetOptionDefault(context, Item::wdmCustomFunc1));
    SaveDeviceSettingsArea(context.printer, context, kPrinterConfigArea, SaveFlag::CustomFunctions);
    RemoveUnusedDefaultWorkFolder(context, type);
}

// The job-control library learns of the printer, then the provisioned or the install list's
// package is applied. False when the outcome could not be recorded.
bool ImportPackages(PrinterContext& context, SetupType type, bool provisioningWasPending) {
    AnnounceJobControlPrinter(context);
    StoreJobControlData(context, kAnnouncedKinds);
    if (type == SetupType::AddConnection) {
        OpenJobControlHandle(context);
        ClearAndWriteJobControlData(context, kConnectionKinds);
        CloseJobControlHandle(context);
    }
    const bool holdJobControl = IsProvisioningPending(context);
    if (holdJobControl)
        OpenJobControlHandle(context);
    const ProvisioningResult machine = ApplyMachineProvisioning(context);
    const ProvisioningResult package =
        machine.applied ? ApplyProvisionedPackage(0, context) : ProvisioningResult{};
    bool recorded = machine.marked && package.marked;
    const bool packageInstalled = machine.applied && package.applied && provisioningWasPending;
    if (!machine.applied || !package.applied)
        recorded = ApplyInstallListPackage(0, type, context) && recorded;
    ReconcileUserCodeState(context);
    CopyJobMergeKeys(context, JobMergeCopy::FromInstallList);
    if (packageInstalled)
        recorded = WriteIniString(GetPrinterName(context), kPackageInstalledKey, kMarkValue,
                                  GetSettingsIniPath(context)) &&
                   recorded;
    if (IsPrinterLevel(type))
        RegisterModelInDatabaseIni(context);
    if (holdJobControl)
        CloseJobControlHandle(context);
    return recorded;
}

void SaveInitialPrinterData(PrinterContext& context) {
    QueryUserCodeProvider(context);
    ClearJobControlItems(context, kSetUpClearedKinds);
    SaveInitialDeviceSettings(context.printer, context);
    WriteDriverNamesToPrinterData(context.printer, context);
    for (const wchar_t* name :
         {PrinterDataName::kBidiFlag, PrinterDataName::kBidiExFlag, PrinterDataName::kBidiFunc})
        ResetPrinterFlag(context.printer, name);
}

// Every step runs; false when the printer could not be marked as set up, which would have the
// next conversion set it up again over what this one stored.
bool RunSetUpSteps(PrinterContext& context, std::uint8_t* devmode, SetupType type) {
    PrepareFolders(context, type);
    const bool provisioningWasPending = IsProvisioningPending(context);
    RunInstallerPrograms(context);
    if (IsWindows2000OrLater())
        SetOsKind2000(context);
    else
        SetOsKindNt40(context);
    if (type != SetupType::AddConnection)
        WriteHelpFileName(context);
    InitFirstRunDefaults(context);
    CopyInstallListSettings(context.printer, InstallListCopy::Full, &context);
    if (type != SetupType::AddConnection) {
        WritePrinterNameValue(context.printer);
        WriteDriverNameValue(context.printer);
        EnsureDefaultFontTable(context.printer, context);
    }
    ClearUserBidiSection(context);
    bool marked = true;
    if (RunInstallImport(context, 0))
        marked = ImportPackages(context, type, provisioningWasPending);
    RepairStoredLists(context);
    if (IsPrinterLevel(type))
        SaveInitialPrinterData(context);
    WriteLogFileName(type != SetupType::AddConnection, context);
    if (type == SetupType::DriverDefault && devmode != nullptr) {
        SetEnvironmentBytes(context);
        const std::span<const std::uint8_t> whole = GetCurrentDevmode(context);
        std::memcpy(devmode, whole.data(), std::min(whole.size(), GetDevmodeSize()));
    }
    ApplyWorkFolderSecurity(context);
    return marked;
}

}  // namespace

bool SetUpPrinter(PrinterHandle printer, std::uint8_t* devmode, SetupType type) {
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer, printer, OpenFlagsOf(type), OpenMode::PropertySheets);
    if (!context)
        return false;
    if (type == SetupType::ProvisionedDefault)
        type = SetupType::DriverDefault;
    const bool setUp = RunSetUpSteps(*context, devmode, type);
    ClosePrinterContextEx(std::move(context), kNotParked);
    return setUp;
}

}  // namespace kelm
