#include "settings/takein/environment_setters.h"

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "settings/environment/registry_settings.h"

namespace kelm {
namespace {

bool IsCompanionAppInstalledForDefaults() {
    return GetLibraryTraits().defaultsCheckCompanionApp &&
           IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding));
}

}  // namespace

void SetCoupledEnvironmentBytes(PrinterContext& context) {
    SetPresentUiMode(context, GetItemValue(context, Item::kdmUIModeChange) != 0
                                  ? Value::KDMPRESENTUIMODE_PRESET
                                  : Value::KDMPRESENTUIMODE_TAB);
    SetBidiSupportFlag(context,
                       IsBidiEnabled(context) ? Value::KDMBIDISUPPORT_ON : Value::KDMBIDISUPPORT_OFF);
    SetServerClientMode(
        context, IsClientPrinter(context) ? Value::KDMSERVERCLIENT_CLIENT : Value::KDMSERVERCLIENT_SERVER);
}

void SetEnvironmentBytes(PrinterContext& context) {
    SetCallSourceProperty(context);
    SetOsKind(context, IsWindows2000OrLater() ? Value::KDMOSKIND_2000 : Value::KDMOSKIND_NT40);
    SetTerminalServerFlag(context, IsTerminalServer(context.printer) ? Value::KDMTSE_ON : Value::KDMTSE_OFF);
    SetAdminFlag(context, IsContextAdministrator(&context) ? Value::KDMADMIN_ON : Value::KDMADMIN_OFF);
    SetBatchInstallOn(context);
    SetPrintLogOff(context);
    SetBidirectionalOff(context);
    SetNoPermissionOff(context);
    SetCoupledEnvironmentBytes(context);
    SetUserCodeFixedFlag(context, GetItemValue(context, Item::kdmLogCodeUse) != 0
                                      ? Value::KDMUSERCODEFIX_ON
                                      : Value::KDMUSERCODEFIX_OFF);
    SetUserCodeObtainedOff(context);
    SetDrenkollInstalledFlag(
        context, IsCompanionAppInstalledForDefaults() ? Value::KDMDKINSTALLED_ON : Value::KDMDKINSTALLED_OFF);
    SetPropertyTypeDocument(context);
    SetUserCodeFromDllOff(context);
}

}  // namespace kelm
