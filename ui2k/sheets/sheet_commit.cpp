/*
 * Commits a sheet's settings, either on Apply while it stays open or when it closes. Apply goes
 * through CommitSheetSettings, which picks the device or document commit by the sheet's kind; the
 * close calls those two commits directly. Both bring the DEVMODE's public fields in line with the
 * items before anything is stored or handed back, so that order must stay.
 */
#include "sheets/sheet_commit.h"

#include "caller_devmode.h"
#include "devmode_handback.h"
#include "driver_interface.h"
#include "engine/sheet_work.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "settings/context/saved_settings.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/merge/public_fields.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/user_code/user_code.h"
#include "sheets/sheet_reasons.h"

namespace kelm::ui {
namespace {

// A caller that set neither bit in fMode expects no DEVMODE back, so Apply does not report a
// change to the service for it.
bool TakesResult(const SheetFields& sheet) {
    return (sheet.callerMode & (DocumentMode::Update | DocumentMode::Copy)) != 0;
}

// A device sheet opened for a user who may not change the printer keeps every setting as it was.
bool CommitsNothing(const SheetFields& sheet) { return sheet.kind == SheetKind::Device && !sheet.mayChange; }

// The job-control library keeps the job's identity of the document settings and gives back the
// user code.
void ExchangeJobControlData(PrinterContext& context) {
    OpenJobControlHandle(context);
    WriteJobControlData(context, JobControlKind::JobIdentity);
    ReadJobControlData(context, JobControlKind::UserCode);
    CloseJobControlHandle(context);
}

}  // namespace

// The early return comes before appliedNow is set, so a sheet opened without permission never
// counts as applied.
int ApplySheetSettings(PrinterContext& context) {
    SheetFields& sheet = Sheet(context).sheet;
    if (CommitsNothing(sheet))
        return 1;
    // The commit re-derives the environment bytes; the view the user is in stays.
    const std::uint8_t presentUiMode = GetPresentUiMode(context);
    // The close of a document sheet reads this: after an Apply, even a Cancel can answer that
    // settings changed.
    sheet.appliedNow = true;
    const int result = CommitSheetSettings(context);
    FreeSavedFontLists(context);
    // Copied after the commit, so a later Cancel returns to the applied settings and not to those
    // from the opening.
    SaveSettingsCopy(context);
    FetchJobControlData(context, JobControlKind::JobIdentityAndUserCode);
    // Must follow the commit, which would otherwise overwrite the kept view.
    SetPresentUiMode(context, presentUiMode);
    if (sheet.callback != nullptr) {
        if (sheet.kind == SheetKind::Device) {
            UpdatePublishedPrinter(context.printer);
            ReportSheetChanged(sheet);
        } else if (TakesResult(sheet)) {
            ReportSheetChanged(sheet);
        }
    }
    return result;
}

int CommitSheetSettings(PrinterContext& context) {
    const SheetFields& sheet = Sheet(context).sheet;
    if (CommitsNothing(sheet))
        return 1;
    if (sheet.kind == SheetKind::Device) {
        RefreshPresetsOnce(context, PresetRefresh::Silent);
        return CommitDeviceSettings(context);
    }
    // The exchange comes first so that the user code it reads back is in the context when the
    // document settings are committed.
    ExchangeJobControlData(context);
    return CommitDocumentSettings(context, CommitMode::Apply);
}

int CommitDeviceSettings(PrinterContext& context) {
    SaveUserCodeToIni(context);
    SyncPublicFieldsFromItems(GetCurrentDevmode(context), context, RecoupleMode::UserInterface);
    SaveDeviceAreaSettings(context.printer, context);
    return 1;
}

int CommitDocumentSettings(PrinterContext& context, CommitMode mode) {
    const SheetFields& sheet = Sheet(context).sheet;
    // The enum's number is passed on as the way to re-derive the fields, 4 for Apply and 3 for a
    // close, so its values cannot be renumbered freely.
    SyncPublicFieldsFromItems(GetCurrentDevmode(context), context, static_cast<int>(mode));
    HandBackDevmode(context, DocumentCall{.mode = sheet.callerMode,
                                          .input = CallerDevmode(sheet.callerDevmodeIn),
                                          .output = CallerOutputDevmode(sheet.callerDevmodeOut)});
    SaveDocumentAreaSettings(context.printer, context);
    return 1;
}

}  // namespace kelm::ui
