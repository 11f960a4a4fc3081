#include "document_properties.h"

#include <cstdint>
#include <memory>

#include "caller_devmode.h"
#include "devmode_handback.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "printer_by_name.h"
#include "settings/context/context_open.h"
#include "settings/setup/printer_setup.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"
#include "sheets/property_sheets.h"
#include "sheets/sheet_context.h"

namespace kelm::ui {
namespace {

constexpr LONG kFailed = -1;
constexpr LONG kAdvancedMode = DocumentMode::Copy | DocumentMode::Prompt | DocumentMode::Advanced;

LONG WholeDevmodeSize() { return static_cast<LONG>(GetDevmodeSize()); }

void SetMergeEnvironment(PrinterContext& context, DWORD mode) {
    if (IsWindows2000OrLater()) {
        SetCallSource(context, Value::KDMCALLSRC_PROPERTY);
        SetOsKind(context, Value::KDMOSKIND_2000);
    } else {
        const bool userDefault = (mode & DocumentMode::UserDefault) != 0;
        SetCallSource(context, userDefault ? Value::KDMCALLSRC_PROPERTY : Value::KDMCALLSRC_APPL);
        SetOsKind(context, Value::KDMOSKIND_NT40);
    }
    SetNoPermissionFlag(context, (mode & DocumentMode::NoPermission) != 0 ? Value::KDMNOPERMISSION_ON
                                                                          : Value::KDMNOPERMISSION_OFF);
    SetServerClientMode(
        context, IsClientPrinter(context) ? Value::KDMSERVERCLIENT_CLIENT : Value::KDMSERVERCLIENT_SERVER);
}

LONG MergeIntoContext(PrinterContext& context, const DocumentPropertyHeader& header) {
    RepairContextSettings(context);
    // A printer renamed since its set-up takes its records along before its settings are used.
    HandlePrinterRename(context);
    const DocumentCall call{.mode = header.fMode,
                            .input = CallerDevmode(header.pdmIn),
                            .output = CallerOutputDevmode(header.pdmOut)};
    SetMergeEnvironment(context, header.fMode);
    const KeptEnvironment kept = KeepEnvironment(context);
    if ((header.fMode & DocumentMode::Modify) != 0 && !call.input.empty()) {
        if (!TakeDevmode(context, call.input, header.fMode | kMergeTakeInFlags))
            return kFailed;
        RestoreEnvironment(context, kept);
    }
    if ((header.fMode & (DocumentMode::Update | DocumentMode::Copy)) != 0)
        HandBackDevmode(context, call);
    return 1;
}

}  // namespace

LONG AnswerDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                              DEVMODEW* input, DWORD mode) {
    if (mode == 0 || output == nullptr)
        return WholeDevmodeSize();
    CheckUserSettingsUpgrade(printer);
    const LONG result = ShowOrMergeDocumentProperties(owner, printer, deviceName, output, input, mode);
    if (result > 0)
        return IDOK;
    return result == 0 ? IDCANCEL : result;
}

LONG AnswerAdvancedDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                      DEVMODEW* input) {
    if (output == nullptr)
        return WholeDevmodeSize();
    CheckUserSettingsUpgrade(printer);
    return ShowOrMergeDocumentProperties(owner, printer, deviceName, output, input, kAdvancedMode) > 0 ? 1
                                                                                                       : 0;
}

LONG ShowOrMergeDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                   DEVMODEW* input, DWORD mode) {
    DocumentPropertyHeader header{.cbSize = kDocumentPropertyHeaderSize,
                                  .reserved = 0,
                                  .hPrinter = printer,
                                  .pszPrinterName = deviceName,
                                  .pdmIn = input,
                                  .pdmOut = output,
                                  .cbOut = 0,
                                  .fMode = mode};
    if ((mode & DocumentMode::Prompt) == 0)
        return MergeDocumentPropertiesWithoutUI(header);
    // The sheets' result: 1 when the settings changed, 0 when they stayed as they were.
    DWORD result = 0;
    if (CallCommonPropertySheetUI(owner, DocumentSheetFunction, reinterpret_cast<LPARAM>(&header), &result) <
        0)
        return kFailed;
    return static_cast<LONG>(result);
}

LONG MergeDocumentPropertiesWithoutUI(DocumentPropertyHeader& header) {
    header.cbOut = static_cast<DWORD>(GetDevmodeSize());
    if (header.fMode == 0 || header.pdmOut == nullptr)
        return WholeDevmodeSize();
    const CallPrinter printer(header.hPrinter, header.pszPrinterName);
    if (!printer)
        return kFailed;
    // An answer shows no window, so what the spooler says holds for the open and the merge.
    const SpoolerReadScope reads;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::DocumentPropertiesNoUi);
    if (!context)
        return kFailed;
    LONG result = kFailed;
    if (context->options != nullptr)
        result = MergeIntoContext(*context, header);
    ClosePrinterContextEx(std::move(context), printer.ContextCloseFlags());
    return result;
}

}  // namespace kelm::ui
