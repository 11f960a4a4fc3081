#include "devmode_conversion.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "caller_devmode.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "printer_access.h"
#include "printer_by_name.h"
#include "settings/context/context_open.h"
#include "settings/context/conversion_flag.h"
#include "settings/devmode/devmode_convert.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/devmode/settings_versions.h"
#include "settings/environment/names.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/extensions/extension_events.h"
#include "settings/job_control/job_control_client.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/setup/printer_setup.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::ui {
namespace {

// The conversion's context is opened as the set-up opens its own: without the driver mutex and
// without the administrator test, since the spooler runs the conversion.
constexpr std::uint16_t kConversionOpenFlags = OpenFlag::NoLock | OpenFlag::NoRightsCheck;
// The take-in that applies the conversion's settings again, as the device sheets do.
constexpr std::uint32_t kConversionTakeInFlags = TakeInFlag::DeviceSheets | TakeInFlag::Modify;
constexpr std::uint32_t kCustomFunctionSave = SaveFlag::WriteUnchanged | SaveFlag::CustomFunctions;
// "PrinterName" is read as at most this many characters (522 bytes).
constexpr std::size_t kPrinterNameValueChars = 261;

// The printer handle closes with the conversion, so its context is not parked under its value.
struct ContextCloser {
    void operator()(PrinterContext* context) const {
        ClosePrinterContextEx(std::unique_ptr<PrinterContext>(context), kCloseWithoutParking);
    }
};
using ConversionContext = std::unique_ptr<PrinterContext, ContextCloser>;

ConversionContext OpenConversionContext(HANDLE printer) {
    return ConversionContext(
        OpenPrinterContextEx(printer, printer, kConversionOpenFlags, OpenMode::PropertySheets).release());
}

std::span<std::uint8_t> WholeDevmode(PrinterContext& context) {
    return GetCurrentDevmode(context).first(GetDevmodeSize());
}

std::span<std::uint8_t> Bytes(DEVMODEW* devmode, DWORD size) {
    if (devmode == nullptr)
        return {};
    return {reinterpret_cast<std::uint8_t*>(devmode), size};
}

// The custom-function switch that set-up resets, back at its description default and stored.
void ResetCustomFunctionSwitch(HANDLE printer, PrinterContext& context) {
    SetItemValueId(context, Item::wdmCustomFunc1, GetOptionDefault(context, Item::wdmCustomFunc1));
    SaveDeviceSettingsArea(printer, context, static_cast<int>(Area::PrinterConfig), kCustomFunctionSave);
}

// The output takes the context's settings in the output's own form, within its declared sizes.
void HandBackSettings(PrinterContext& context, std::span<std::uint8_t> output) {
    if (!output.empty())
        CopyDevmodeOut(WholeDevmode(context), output, output);
}

BOOL BuildDriverDefault(const wchar_t* name, DEVMODEW* output, DWORD room) {
    const UniquePrinter printer = OpenPrinterForConversion(name);
    if (!printer)
        return FALSE;
    std::optional<ConversionInProgressScope> inSetup(std::in_place);
    if (IsBatchInstallDone(printer.get(), nullptr) && HasStoredDefaultDevmode(printer.get())) {
        const ConversionContext context = OpenConversionContext(printer.get());
        if (!context)
            return FALSE;
        SetDefaultDevmode(*context);
        const std::span<const std::uint8_t> defaults = WholeDevmode(*context);
        const std::span<std::uint8_t> destination = Bytes(output, room);
        if (destination.size() >= defaults.size())
            std::copy(defaults.begin(), defaults.end(), destination.begin());
        return TRUE;
    }
    // The room for the whole DEVMODE was checked before.
    if (!SetUpPrinter(printer.get(), reinterpret_cast<std::uint8_t*>(output), SetupType::DriverDefault))
        return FALSE;
    inSetup.reset();
    return WriteInstallStamp(printer.get(), InstallType::SetUp, StampFolder::FirstInstall);
}

// What a conversion does to the printer, by pending provisioning and the incoming settings
// version. Each gives the install type to stamp, or nothing when its set-up failed.
struct Conversion {
    HANDLE printer;
    PrinterContext& context;
    std::span<const std::uint8_t> incoming;
    std::span<std::uint8_t> output;  // the converted DEVMODE, in the caller's form
};

std::optional<InstallType> SetUpProvisioned(const Conversion& conversion) {
    // Set-up writes a whole DEVMODE of this driver's form; the caller's may be shorter.
    std::vector<std::uint8_t> defaults(GetDevmodeSize());
    if (!SetUpPrinter(conversion.printer, defaults.data(), SetupType::ProvisionedDefault))
        return std::nullopt;
    if (!conversion.output.empty())
        CopyDevmodeOut(defaults, conversion.output, conversion.output);
    return InstallType::Provisioned;
}

std::optional<InstallType> ConvertInPlace(const Conversion& conversion) {
    PrinterContext& context = conversion.context;
    if (!conversion.output.empty())
        CopyDevmodeIn(conversion.output, WholeDevmode(context));
    RunInstallImport(context, ImportFlag::KeepExisting);
    AskModulesEnsureDeviceSettings(context);
    ResetCustomFunctionSwitch(conversion.printer, context);
    UpgradeDevmodeVersion(context, conversion.incoming);
    TakeDevmode(context, {}, kConversionTakeInFlags);
    ResaveStoredSettings(conversion.printer, context);
    HandBackSettings(context, conversion.output);
    CopyInstallListSettings(conversion.printer, InstallListCopy::VersionOnly, &context);
    ApplyWorkFolderSecurity(context);
    return InstallType::Converted;
}

std::optional<InstallType> ReimportInPlace(const Conversion& conversion) {
    PrinterContext& context = conversion.context;
    RunInstallImport(context, ImportFlag::KeepExisting);
    CopyInstallListSettings(conversion.printer, InstallListCopy::VersionOnly, &context);
    ResetCustomFunctionSwitch(conversion.printer, context);
    ApplyWorkFolderSecurity(context);
    return InstallType::Converted;
}

// Set-up marks the printer in printer data: with its batch-install mark once its package is in,
// and with the name it was set up under.
bool IsSetUp(HANDLE printer, PrinterContext& context) {
    std::array<wchar_t, kPrinterNameValueChars> name{};
    return IsBatchInstallDone(printer, &context) || ReadPrinterNameValue(printer, name, nullptr);
}

std::optional<InstallType> SetUpAgain(const Conversion& conversion) {
    // Another driver's DEVMODE says nothing of this printer's settings: a printer that is set up
    // keeps its lists and options, and takes only the DEVMODE's public fields.
    if (!IsSameModelDevmode(conversion.incoming) && IsSetUp(conversion.printer, conversion.context)) {
        const std::optional<InstallType> stamp = ReimportInPlace(conversion);
        TakeDevmode(conversion.context, conversion.incoming, kConversionTakeInFlags);
        HandBackSettings(conversion.context, conversion.output);
        return stamp;
    }
    if (!SetUpPrinter(conversion.printer, nullptr, SetupType::Initialize))
        return std::nullopt;
    if (!conversion.output.empty()) {
        SetDefaultDevmode(conversion.context);
        HandBackSettings(conversion.context, conversion.output);
    }
    return InstallType::SetUp;
}

bool IsProvisioningPendingFor(HANDLE printer, PrinterContext& context) {
    const std::wstring& name = GetPrinterName(context);
    return HasPendingProvisioning(name) || HasPendingInstallListProvisioning(name, printer);
}

BOOL ConvertSettings(const wchar_t* name, std::span<const std::uint8_t> incoming,
                     std::span<std::uint8_t> output) {
    const VersionClass versionClass = ClassifyDevmodeVersion(incoming);
    const UniquePrinter printer = OpenPrinterForConversion(name);
    if (!printer)
        return FALSE;
    std::optional<ConversionInProgressScope> inSetup(std::in_place);
    const ConversionContext context = OpenConversionContext(printer.get());
    if (!context)
        return FALSE;
    PrepareJobControlPrinter(*context);
    const Conversion conversion{printer.get(), *context, incoming, output};
    std::optional<InstallType> stamp;
    if (IsProvisioningPendingFor(printer.get(), *context))
        stamp = SetUpProvisioned(conversion);
    else if (versionClass == VersionClass::ConvertInPlace)
        stamp = ConvertInPlace(conversion);
    else if (versionClass == VersionClass::SetUpAgain)
        stamp = SetUpAgain(conversion);
    else
        stamp = ReimportInPlace(conversion);
    if (!stamp)
        return FALSE;
    inSetup.reset();
    return WriteInstallStamp(printer.get(), *stamp, StampFolder::Machine);
}

}  // namespace

BOOL ConvertDevmode(const wchar_t* printerName, const DEVMODEW* input, DEVMODEW* output, LONG* size,
                    DWORD mode) {
    // The input is copied first: the caller may pass one buffer for both DEVMODEs, and the
    // conversion's later steps read the settings version that came in.
    const std::span<const std::uint8_t> claimed = CallerDevmode(input);
    const std::vector<std::uint8_t> incoming(claimed.begin(), claimed.end());
    // A negative room is no room.
    const DWORD givenRoom = size != nullptr && *size > 0 ? static_cast<DWORD>(*size) : 0;
    DWORD room = givenRoom;
    const ConvertResult result = ConvertDevmodeCore(incoming, reinterpret_cast<std::uint8_t*>(output),
                                                    size != nullptr ? &room : nullptr, mode);
    if (size != nullptr && room != givenRoom)
        *size = static_cast<LONG>(room);
    if (mode == ConvertMode::DriverDefault && result == ConvertResult::BuildDefaults)
        return BuildDriverDefault(printerName, output, room);
    if (mode == ConvertMode::Convert && result == ConvertResult::Converted)
        return ConvertSettings(printerName, incoming, Bytes(output, room));
    return result == ConvertResult::Converted ? TRUE : FALSE;
}

}  // namespace kelm::ui
