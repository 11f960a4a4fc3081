#include "settings/takein/environment_setters.h"

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "settings/environment/registry_settings.h"

namespace kelm {
namespace {

std::uint8_t OnWhen(bool condition) { return condition ? EnvironmentValue::On : EnvironmentValue::Off; }

bool IsCompanionAppInstalledForDefaults() {
    return GetLibraryTraits().defaultsCheckCompanionApp &&
           IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding));
}

}  // namespace

void SetEnvironmentBytes(PrinterContext& context) {
    SetCallSourceProperty(context);
    SetOsKind(context, IsWindows2000OrLater() ? EnvironmentValue::OsKind2000 : EnvironmentValue::OsKindNt40);
    SetTerminalServerFlag(context, OnWhen(IsTerminalServer(context.printer)));
    SetAdminFlag(context, OnWhen(IsContextAdministrator(&context)));
    SetBatchInstallOn(context);
    SetPrintLogOff(context);
    SetBidirectionalOff(context);
    SetNoPermissionOff(context);
    SetPresentUiMode(context, GetItemValue(context, Item::kdmUIModeChange) != 0
                                  ? EnvironmentValue::PresentUiModePreset
                                  : EnvironmentValue::PresentUiModeTab);
    SetBidiSupportFlag(context, OnWhen(IsBidiEnabled(context)));
    SetServerClientMode(context,
                        IsClientPrinter(context) ? EnvironmentValue::Client : EnvironmentValue::Server);
    SetUserCodeFixedFlag(context, OnWhen(GetItemValue(context, Item::kdmLogCodeUse) != 0));
    SetUserCodeObtainedOff(context);
    SetDrenkollInstalledFlag(context, OnWhen(IsCompanionAppInstalledForDefaults()));
    SetPropertyTypeDocument(context);
    SetUserCodeFromDllOff(context);
}

}  // namespace kelm
