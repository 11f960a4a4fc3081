// The document sheets: the settings of one document, from the caller's DEVMODE to the caller's
// DEVMODE and the printer's stored document settings.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "caller_devmode.h"
#include "document_properties.h"
#include "driver_interface.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_lookup.h"
#include "platform/environment.h"
#include "platform/ini_reads.h"
#include "platform/spooler_reads.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/environment/registry_settings.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/settings_files/settings_files.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"
#include "settings/takein/environment_setters.h"
#include "sheets/property_sheets.h"
#include "sheets/sheet_commit.h"
#include "sheets/sheet_context.h"
#include "sheets/sheet_reasons.h"

namespace kelm::ui {
namespace {

constexpr std::uint32_t kSheetTakeInFlags = TakeInFlag::DocumentProperties;
constexpr std::uint32_t kBidiRestoreQuiet = 0;

bool IsServerConnection(const PrinterContext& context) {
    return GetServerClientMode(context) == Value::KDMSERVERCLIENT_CLIENT;
}

// Whether the printer's bidirectional tray results are still to be taken into the document
// settings: they are valid (the user's own record where the user keeps one) and not yet taken.
bool TakesBidiTrayResults(PrinterContext& context) {
    const bool valid = !IsServerConnection(context) && HasUserBidiFlag(context)
                           ? IsUserBidiFlagOn(context)
                           : IsPrinterBidiFlagOn(context.printer);
    return valid && !GetBidiExFlag(context);
}

void SetDocumentEnvironment(PrinterContext& context, DWORD mode) {
    if (IsWindows2000BeforeSp4()) {
        SetCallSourceProperty(context);
        SetOsKind2000(context);
    } else {
        if ((mode & DocumentMode::UserDefault) != 0)
            SetCallSourceProperty(context);
        else
            SetCallSourceApplication(context);
        if (IsWindows2000OrLater())
            SetOsKind2000(context);
        else
            SetOsKindNt40(context);
    }
    SetPropertyTypeDocument(context);
    if ((mode & DocumentMode::NoPermission) != 0)
        SetNoPermissionOn(context);
    else
        SetNoPermissionOff(context);
}

// The one-time preset refresh after an installation, for a user who may change the printer.
void RefreshPresetsForDocument(PrinterContext& context) {
    if (GetNoPermissionFlag(context) != Value::KDMNOPERMISSION_OFF)
        return;
    const bool due = IsWindows2000BeforeSp4()
                         ? WriteItemToPrinterData(context.printer, context,
                                                  FindItemRow(context, Item::kdmSourceOptionTypeDuplex))
                         : GetCallSource(context) == Value::KDMCALLSRC_PROPERTY;
    if (due)
        RefreshPresetsOnce(context, PresetRefresh::Ask);
}

// Opens and fills the context of the document sheets; null when any step fails, with the context
// closed.
std::unique_ptr<PrinterContext> OpenDocumentContext(const DocumentPropertyHeader& header,
                                                    bool& takesTrayResults) {
    std::unique_ptr<PrinterContext> context = OpenSheetContext(header.hPrinter);
    if (!context)
        return nullptr;
    if (!IsServerConnection(*context) && IsUserBidiFlagOn(*context))
        LoadUserBidiResults(*context);
    RestoreBidiState(*context, kBidiRestoreQuiet);
    takesTrayResults = TakesBidiTrayResults(*context);
    if (takesTrayResults)
        ApplyBidiTrayResults(*context);
    SetDocumentEnvironment(*context, header.fMode);
    const KeptEnvironment kept = KeepEnvironment(*context);
    RefreshPresetsForDocument(*context);
    if (!TakeDevmode(*context, CallerDevmode(header.pdmIn), header.fMode | kSheetTakeInFlags)) {
        ClosePrinterContext(std::move(context));
        return nullptr;
    }
    RestoreEnvironment(*context, kept);
    return context;
}

LONG InitDocumentSheets(PROPSHEETUI_INFO& info, const DocumentPropertyHeader& header) {
    // INIT returns before the sheet's message loop starts: within it the spooler is asked each
    // question once, and each ini section is read once.
    const SpoolerReadScope reads;
    const IniReadScope iniReads;
    bool takesTrayResults = false;
    std::unique_ptr<PrinterContext> context = OpenDocumentContext(header, takesTrayResults);
    if (!context)
        return kSheetFailed;
    SetLocaleIdFromUserLocale(*context);
    SheetFields& sheet = Sheet(*context).sheet;
    sheet.bidiRollbackCopy.clear();
    if (takesTrayResults) {
        ApplyBidiTrayResults(*context);
        const std::span<const std::uint8_t> settings(context->settings->bytes.data(),
                                                     GetSettingsBufferSize());
        sheet.bidiRollbackCopy.assign(settings.begin(), settings.end());
    }
    sheet.callerDevmodeIn = header.pdmIn;
    sheet.callerDevmodeOut = header.pdmOut;
    sheet.callerMode = header.fMode;
    TakeServiceFields(sheet, info, SheetKind::Document);
    AddPropertyPages(*context, PageKind::DocumentSheet);
    KeepSheetContext(info, std::move(context));
    return kSheetDone;
}

void SaveDeviceSetupWhenAsked(PrinterContext& context) {
    if (!IsSaveDeviceSetupOn())
        return;
    SaveDeviceSetupToDefaultPackage(context);
    SavePrinterConfigText(context, {}, SettingsFileFlag::PackageSection);
}

// The close of the document sheets: what was accepted, applied or taken in from the printer's
// tray results reaches the caller; Result says whether anything changed.
void DestroyDocumentSheets(PROPSHEETUI_INFO& info, PrinterContext& context) {
    SheetWork& work = Sheet(context);
    SheetFields& sheet = work.sheet;
    const bool takesTrayResults = TakesBidiTrayResults(context);
    if (work.engine.accepted) {
        OpenJobControlHandle(context);
        WriteJobControlData(context, JobControlKind::JobIdentity);
        ReadJobControlData(context, JobControlKind::UserCode);
        CloseJobControlHandle(context);
        if ((sheet.callerMode & (DocumentMode::Update | DocumentMode::Copy)) != 0)
            CommitDocumentSettings(context, CommitMode::SheetClosed);
        if (takesTrayResults)
            SetBidiExFlag(context);
        SaveDeviceSetupWhenAsked(context);
        SetSheetResult(info, sheet, true);
    } else if (IsWindows2000OrLater() && sheet.appliedNow) {
        if (takesTrayResults)
            SetBidiExFlag(context);
        SetSheetResult(info, sheet, true);
    } else if (!takesTrayResults) {
        SetSheetResult(info, sheet, false);
    } else {
        // Cancelled after the tray results were taken in: they still reach the caller, once.
        if (!sheet.bidiRollbackCopy.empty()) {
            std::ranges::copy(sheet.bidiRollbackCopy, context.settings->bytes.begin());
            CommitDocumentSettings(context, CommitMode::SheetClosed);
        }
        SetBidiExFlag(context);
        SetSheetResult(info, sheet, true);
    }
    sheet.bidiRollbackCopy = {};
}

}  // namespace

LONG DocumentPropertySheets(void* sheetInfo, LPARAM parameter) {
    if (sheetInfo == nullptr) {
        if (parameter == 0)
            return kSheetFailed;
        DocumentPropertyHeader& header = *reinterpret_cast<DocumentPropertyHeader*>(parameter);
        // A size query reads no settings; a merge must not work on a user's copy that is out of date.
        if (header.fMode != 0 && header.pdmOut != nullptr && !CheckUserSettingsUpgrade(header.hPrinter))
            return kSheetFailed;
        return MergeDocumentPropertiesWithoutUI(header);
    }
    PROPSHEETUI_INFO& info = *static_cast<PROPSHEETUI_INFO*>(sheetInfo);
    if (info.lParamInit == 0)
        return kSheetFailed;
    const DocumentPropertyHeader& header = *reinterpret_cast<const DocumentPropertyHeader*>(info.lParamInit);
    const bool upToDate = CheckUserSettingsUpgrade(header.hPrinter);
    PrinterContext* context = SheetContextOf(info);
    if (info.Reason == PROPSHEETUI_REASON_DESTROY && context != nullptr) {
        // The context is closed whatever the check says; only an up-to-date one is committed.
        std::unique_ptr<PrinterContext> closing = TakeSheetContext(info);
        if (upToDate)
            DestroyDocumentSheets(info, *closing);
        ClosePrinterContext(std::move(closing));
        return upToDate ? kSheetDone : kSheetFailed;
    }
    if (!upToDate)
        return kSheetFailed;
    if (info.Reason == PROPSHEETUI_REASON_INIT)
        return InitDocumentSheets(info, header);
    if (context == nullptr)
        return kSheetFailed;
    return AnswerOtherReason(info, parameter, *context, header.pszPrinterName);
}

}  // namespace kelm::ui
