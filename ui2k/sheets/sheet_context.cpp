/*
 * Prepares a printer context for use by a sheet. Opening repairs unusable settings first, then
 * follows a rename, takes the first-run values and sets the terminal-server and administrator
 * flags; the order matters because each step works on what the one before left. A separate pair of
 * functions keeps the companion and user-code flags across a take-in that may overwrite them.
 */
#include "sheets/sheet_context.h"

#include <cstdint>
#include <span>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "settings/bidi/bidi_state.h"
#include "settings/context/context_open.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/setup/printer_setup.h"
#include "settings/takein/devmode_takein.h"
#include "settings/user_code/user_code.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kInstallDoneKey[] = L"KelmInstDone";
constexpr wchar_t kDisplayLanguageKey[] = L"DispLang";
// Its low byte is 255, which matches neither first-run state, so a missing key changes nothing.
constexpr INT kInstallDoneMissing = -1;
constexpr INT kDisplayLanguageMissing = 0;
constexpr std::uint8_t kFirstRunPending = 0;
constexpr std::uint8_t kFirstRunTaken = 1;

std::uint8_t LowByte(UINT value) { return static_cast<std::uint8_t>(value & 0xff); }

}  // namespace

// Settings are kept only if the public and private parts add up to exactly the driver's DEVMODE
// size and the private part is current. Otherwise defaults replace them, the font table items are
// freed and the device settings are loaded again.
void RepairContextSettings(PrinterContext& context) {
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(context).first(GetDevmodeSize());
    const std::size_t claimed = std::size_t{GetPublicPart(devmode).size()} + GetPrivatePart(devmode).size();
    if (claimed == GetDevmodeSize() && IsCurrentPrivateDevmode(devmode))
        return;
    SetDefaultDevmode(context);
    FreeFontTableItems(context);
    LoadDeviceSettingsAndBidi(context);
}

void TakeFirstRunValues(PrinterContext& context) {
    const std::wstring iniPath = MakeMachineWorkFilePath(kUserCodeIniName, context);
    if (iniPath.empty() || !FileExists(iniPath.c_str()))
        return;
    const std::wstring& section = GetPrinterName(context);
    // Only the low byte decides: a stored 1 takes the display language from the ini, 0 sets up the
    // first-run defaults, and 256 would also count as 0.
    switch (LowByte(ReadIniInt(section, kInstallDoneKey, kInstallDoneMissing, iniPath))) {
        case kFirstRunTaken:
            SetItemValue(context, Item::kdmLanguageID,
                         LowByte(ReadIniInt(section, kDisplayLanguageKey, kDisplayLanguageMissing, iniPath)));
            break;
        case kFirstRunPending:
            InitFirstRunDefaults(context);
            break;
        default:
            break;
    }
}

// Does more than read: it sets the companion flag and queries the user-code provider, whose answer
// must be in the context before the obtained flag is read.
KeptEnvironment KeepEnvironment(PrinterContext& context) {
    KeptEnvironment kept;
    kept.companionInstalled = IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding));
    SetDrenkollInstalledFlag(context,
                             kept.companionInstalled ? Value::KDMDKINSTALLED_ON : Value::KDMDKINSTALLED_OFF);
    QueryUserCodeProvider(context);
    kept.userCodeObtained = GetUserCodeObtainedFlag(context) == Value::KDMUSERCODEGET_ON;
    return kept;
}

void RestoreEnvironment(PrinterContext& context, const KeptEnvironment& kept) {
    SetDrenkollInstalledFlag(context,
                             kept.companionInstalled ? Value::KDMDKINSTALLED_ON : Value::KDMDKINSTALLED_OFF);
    SetUserCodeObtainedFlag(context,
                            kept.userCodeObtained ? Value::KDMUSERCODEGET_ON : Value::KDMUSERCODEGET_OFF);
    // The single kept answer drives both user-code flags, so after a restore they are either both
    // on or both off.
    SetUserCodeDllFlag(context, kept.userCodeObtained ? Value::KDMUSERCODEDLL_ON : Value::KDMUSERCODEDLL_OFF);
}

std::unique_ptr<PrinterContext> OpenSheetContext(HANDLE printer) {
    std::unique_ptr<PrinterContext> context = OpenPrinterContext(printer, printer, OpenMode::PropertySheets);
    if (!context)
        return nullptr;
    // A context without options is of no use to a sheet, so it is closed here and the caller sees
    // the same null as for a failed open.
    if (context->options == nullptr) {
        ClosePrinterContext(std::move(context));
        return nullptr;
    }
    RepairContextSettings(*context);
    // A printer renamed since its set-up takes its records along before its settings are used.
    HandlePrinterRename(*context);
    // Runs after the repair, which could replace the values set here with defaults, and after the
    // rename, because the ini section is looked up by printer name.
    TakeFirstRunValues(*context);
    SetTerminalServerFlag(*context,
                          IsTerminalServer(context->printer) ? Value::KDMTSE_ON : Value::KDMTSE_OFF);
    SetAdminFlag(*context, IsContextAdministrator(context.get()) ? Value::KDMADMIN_ON : Value::KDMADMIN_OFF);
    return context;
}

}  // namespace kelm::ui
