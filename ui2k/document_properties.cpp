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
#include "settings/environment/registry_settings.h"

namespace kelm::ui {
namespace {

constexpr LONG kFailed = -1;
// A context on a handle opened for the call is not parked: the handle closes with the call, and a
// later handle of the same value would take back a context with the settings of that time.
constexpr std::uint16_t kCloseWithoutParking = 1;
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
    const bool companionInstalled = IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding));
    SetDrenkollInstalledFlag(context,
                             companionInstalled ? Value::KDMDKINSTALLED_ON : Value::KDMDKINSTALLED_OFF);
}

LONG MergeIntoContext(PrinterContext& context, const DocumentPropertyHeader& header) {
    const DocumentCall call{.mode = header.fMode,
                            .input = CallerDevmode(header.pdmIn),
                            .output = CallerOutputDevmode(header.pdmOut)};
    SetMergeEnvironment(context, header.fMode);
    if ((header.fMode & (DocumentMode::Update | DocumentMode::Copy)) != 0)
        HandBackDevmode(context, call);
    return 1;
}

}  // namespace

LONG AnswerDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                              DEVMODEW* input, DWORD mode) {
    if (mode == 0 || output == nullptr)
        return WholeDevmodeSize();
    const LONG result = ShowOrMergeDocumentProperties(owner, printer, deviceName, output, input, mode);
    if (result > 0)
        return IDOK;
    return result == 0 ? IDCANCEL : result;
}

LONG AnswerAdvancedDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                      DEVMODEW* input) {
    if (output == nullptr)
        return WholeDevmodeSize();
    return ShowOrMergeDocumentProperties(owner, printer, deviceName, output, input, kAdvancedMode) > 0 ? 1
                                                                                                       : 0;
}

LONG ShowOrMergeDocumentProperties(HWND /*owner*/, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                   DEVMODEW* input, DWORD mode) {
    // The document sheets are not offered yet: the answer is that of a sheet service that cannot
    // be had.
    if ((mode & DocumentMode::Prompt) != 0)
        return kFailed;
    DocumentPropertyHeader header{.cbSize = kDocumentPropertyHeaderSize,
                                  .reserved = 0,
                                  .hPrinter = printer,
                                  .pszPrinterName = deviceName,
                                  .pdmIn = input,
                                  .pdmOut = output,
                                  .cbOut = 0,
                                  .fMode = mode};
    return MergeDocumentPropertiesWithoutUI(header);
}

LONG MergeDocumentPropertiesWithoutUI(DocumentPropertyHeader& header) {
    header.cbOut = static_cast<DWORD>(GetDevmodeSize());
    if (header.fMode == 0 || header.pdmOut == nullptr)
        return WholeDevmodeSize();
    const CallPrinter printer(header.hPrinter, header.pszPrinterName);
    if (!printer)
        return kFailed;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::DocumentPropertiesNoUi);
    if (!context)
        return kFailed;
    LONG result = kFailed;
    if (context->options != nullptr)
        result = MergeIntoContext(*context, header);
    ClosePrinterContextEx(std::move(context), printer.opened() ? kCloseWithoutParking : 0);
    return result;
}

LONG DocumentPropertySheets(void* sheetInfo, LPARAM parameter) {
    if (sheetInfo != nullptr || parameter == 0)
        return kFailed;
    return MergeDocumentPropertiesWithoutUI(*reinterpret_cast<DocumentPropertyHeader*>(parameter));
}

}  // namespace kelm::ui
