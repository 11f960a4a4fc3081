// The device sheets: the printer's own settings, for a user who may change them or, without
// permission, to look at.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "driver_interface.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "platform/environment.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/environment/registry_settings.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/settings_files/settings_files.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"
#include "settings/takein/environment_setters.h"
#include "settings/user_code/user_code.h"
#include "sheets/property_sheets.h"
#include "sheets/sheet_commit.h"
#include "sheets/sheet_context.h"
#include "sheets/sheet_reasons.h"

namespace kelm::ui {
namespace {

// The device sheets have no caller DEVMODE, so these flags go to TakeDevmode together with an
// empty input.
constexpr std::uint32_t kDeviceTakeInFlags = TakeInFlag::DeviceSheets | TakeInFlag::Modify | TakeInFlag::Copy;
constexpr std::uint32_t kBidiFallbackQuiet = 0;
constexpr DWORD kPermissionGranted = 1;

// Permission is refused by a set bit, so a header whose Flags are 0 counts as one that may change
// the printer.
bool MayChange(const DevicePropertyHeader& header) {
    return (header.Flags & DevicePropertyFlag::NoPermission) == 0;
}

// INIT runs this twice: before the take-in, because the preset refresh reads the no-permission
// flag set here, and again after it, so that the bytes describe this call whatever the take-in
// left in them.
void SetSheetEnvironment(PrinterContext& context, const DevicePropertyHeader& header) {
    SetCallSourceProperty(context);
    SetPropertyTypePrinter(context);
    if (MayChange(header))
        SetNoPermissionOff(context);
    else
        SetNoPermissionOn(context);
}

// Opens and fills the context of the device sheets; null when any step fails, with the context
// closed.
std::unique_ptr<PrinterContext> OpenDeviceContext(const DevicePropertyHeader& header) {
    std::unique_ptr<PrinterContext> context = OpenSheetContext(header.hPrinter);
    if (!context)
        return nullptr;
    // A client connection skips the user's own bidirectional results even when the user's flag is
    // on.
    if (GetServerClientMode(*context) != Value::KDMSERVERCLIENT_CLIENT && IsUserBidiFlagOn(*context))
        LoadUserBidiResults(*context);
    AskModulesBidiFallback(*context, kBidiFallbackQuiet);
    if (IsWindows2000OrLater())
        SetOsKind2000(*context);
    else
        SetOsKindNt40(*context);
    SetSheetEnvironment(*context, header);
    if (IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding)))
        SetDrenkollInstalledOn(*context);
    else
        SetDrenkollInstalledOff(*context);
    QueryUserCodeProvider(*context);
    // Needs SetSheetEnvironment to have run, since that sets the permission flag tested here. A
    // user without permission, or a printer whose bidirectional flag is not off, gets no refresh.
    if (GetNoPermissionFlag(*context) == Value::KDMNOPERMISSION_OFF &&
        GetBidirectionalFlag(*context) == Value::KDMBIDIRECT_OFF)
        RefreshPresetsOnce(*context, PresetRefresh::Notify);
    // The context is already open when the take-in fails, so it goes through ClosePrinterContext
    // and the caller has nothing to release.
    if (!TakeDevmode(*context, {}, kDeviceTakeInFlags)) {
        ClosePrinterContext(std::move(context));
        return nullptr;
    }
    return context;
}

LONG InitDeviceSheets(PROPSHEETUI_INFO& info, const DevicePropertyHeader& header) {
    std::unique_ptr<PrinterContext> context = OpenDeviceContext(header);
    if (!context)
        return kSheetFailed;
    UpdatePublishedPrinter(context->printer);
    SetLocaleIdFromUserLocale(*context);
    SetSheetEnvironment(*context, header);
    SheetFields& sheet = Sheet(*context).sheet;
    sheet.mayChange = MayChange(header);
    // The service's fields go in before the pages, because AddPropertyPages adds nothing while the
    // sheet's callback or handle is null.
    TakeServiceFields(sheet, info, SheetKind::Device);
    AddPropertyPages(*context, PageKind::DeviceSheet);
    // The pages already hold the context's raw address. Moving the owning pointer leaves that
    // address unchanged, and the context must then live until DESTROY takes it back.
    KeepSheetContext(info, std::move(context));
    return kSheetDone;
}

// The close of the device sheets: accepted settings of a user who may change the printer are
// committed, and only then is Result 1.
void DestroyDeviceSheets(PROPSHEETUI_INFO& info, PrinterContext& context) {
    SheetWork& work = Sheet(context);
    // Both conditions are needed: a sheet closed with OK but opened without permission still ends
    // with Result 0 and stores nothing.
    if (!work.engine.accepted || !work.sheet.mayChange) {
        SetSheetResult(info, work.sheet, false);
        return;
    }
    CommitDeviceSettings(context);
    // The exports follow the commit, which has by then brought the DEVMODE's public fields in line
    // with the items.
    if (IsSaveDeviceSetupOn()) {
        SaveDeviceSetupToDefaultPackage(context);
        SavePrinterConfigText(context, {}, SettingsFileFlag::PackageSection);
    }
    RefreshPresetsOnce(context, PresetRefresh::Silent);
    if (CanUpdatePrinterData(context.printer))
        ClearUserBidiSection(context);
    SetSheetResult(info, work.sheet, true);
}

}  // namespace

// INIT is answered before the context lookup because no context is kept yet; the other reasons
// fail without one. The header is read through lParamInit on each call, so it must outlive the
// sheet.
LONG DevicePropertySheets(void* sheetInfo, LPARAM parameter) {
    if (sheetInfo == nullptr)
        return kSheetFailed;
    PROPSHEETUI_INFO& info = *static_cast<PROPSHEETUI_INFO*>(sheetInfo);
    if (info.lParamInit == 0)
        return kSheetFailed;
    const DevicePropertyHeader& header = *reinterpret_cast<const DevicePropertyHeader*>(info.lParamInit);
    // DESTROY skips the upgrade check, since a failure there would return before the context is
    // taken back and closed.
    if (info.Reason != PROPSHEETUI_REASON_DESTROY && !CheckUserSettingsUpgrade(header.hPrinter))
        return kSheetFailed;
    if (info.Reason == PROPSHEETUI_REASON_INIT)
        return InitDeviceSheets(info, header);
    PrinterContext* context = SheetContextOf(info);
    if (context == nullptr)
        return kSheetFailed;
    UpdatePublishedPrinter(context->printer);
    if (info.Reason != PROPSHEETUI_REASON_DESTROY)
        return AnswerOtherReason(info, parameter, *context, header.pszPrinterName);
    std::unique_ptr<PrinterContext> closing = TakeSheetContext(info);
    DestroyDeviceSheets(info, *closing);
    ClosePrinterContext(std::move(closing));
    return kSheetDone;
}

BOOL ShowPrinterProperties(HWND owner, HANDLE printer) {
    DevicePropertyHeader header{
        .cbSize = sizeof(DevicePropertyHeader), .Flags = 0, .hPrinter = printer, .pszPrinterName = nullptr};
    const DWORD granted = kPermissionGranted;
    // A refusal does not stop the sheets from opening. It only sets NoPermission, which MayChange
    // reads later, so the user can look but the close commits nothing.
    if (!SetPrinterPermission(printer, std::as_bytes(std::span(&granted, 1))))
        header.Flags |= DevicePropertyFlag::NoPermission;
    // A negative answer from the service gives FALSE whatever this holds. Otherwise the sheet's
    // Result decides, so a cancelled sheet, with Result 0, gives FALSE.
    DWORD result = 1;
    if (CallCommonPropertySheetUI(owner, DeviceSheetFunction, reinterpret_cast<LPARAM>(&header), &result) < 0)
        return FALSE;
    return result != 0 ? TRUE : FALSE;
}

}  // namespace kelm::ui
