#include "printer_events.h"

#include <winspool.h>
// The print-provider declarations need the spooler's types first.
#include <winsplp.h>

#include <memory>
#include <optional>

#include "platform/environment.h"
#include "printer_access.h"
#include "printer_by_name.h"
#include "settings/context/context_open.h"
#include "settings/context/conversion_flag.h"
#include "settings/devmode/settings_versions.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/job_control/job_control_client.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/setup/printer_setup.h"
#include "settings/setup/user_upgrade.h"

namespace kelm::ui {
namespace {

// The job-control library's notice that a connection goes away.
constexpr std::uint32_t kConnectionRemovedNotice = 1;
// A refresh opens its context as the set-up does: without the driver mutex and without the
// administrator test, since the spooler's own identity runs it.
constexpr std::uint16_t kSetupOpenFlags = OpenFlag::NoLock | OpenFlag::NoRightsCheck;

// Runs the event as the spooler's own identity and turns back to the client's afterwards.
class PrinterSelfScope {
public:
    PrinterSelfScope() : token_(RevertToPrinterSelf()) {}
    ~PrinterSelfScope() {
        if (token_ != nullptr)
            ImpersonatePrinterClient(token_);
    }
    PrinterSelfScope(const PrinterSelfScope&) = delete;
    PrinterSelfScope& operator=(const PrinterSelfScope&) = delete;

private:
    HANDLE token_;
};

void CloseContext(std::unique_ptr<PrinterContext> context) {
    // The printer handle closes with the event, so the context is not parked under its value.
    ClosePrinterContextEx(std::move(context), kCloseWithoutParking);
}

BOOL AddConnection(const wchar_t* name) {
    const UniquePrinter printer = OpenPrinterByName(name, {PrinterAccess::All, PrinterAccess::Read});
    if (!printer)
        return FALSE;
    bool setUp = false;
    {
        const ConversionInProgressScope inSetup;
        setUp = SetUpPrinter(printer.get(), nullptr, SetupType::AddConnection);
    }
    // The stamp is written whether or not the set-up succeeded.
    const bool stamped = WriteInstallStamp(printer.get(), InstallType::SetUp, StampFolder::Machine);
    return setUp && stamped;
}

void DeleteConnection(const wchar_t* name) {
    const UniquePrinter printer =
        OpenPrinterByName(name, {PrinterAccess::All, PrinterAccess::Server, PrinterAccess::Use});
    if (!printer)
        return;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::PropertySheets);
    if (!context)
        return;
    OpenJobControlHandle(*context);
    NotifyJobControl(*context, kConnectionRemovedNotice);
    CloseJobControlHandle(*context);
    CloseContext(std::move(context));
}

// Whether the printer is to be set up now; nothing when that cannot be told.
std::optional<bool> NeedsInitialSetup(HANDLE printer) {
    if (IsBatchInstallDone(printer, nullptr))
        return false;
    if (!IsWindows2000OrLater())
        return true;
    // Pending provisioning is applied by the next conversion, which sets the printer up then. A
    // printer whose provisioning cannot be asked for is not set up without it.
    const std::optional<bool> pending = HasPendingProvisioningForPrinter(printer);
    if (!pending)
        return std::nullopt;
    return !*pending;
}

BOOL Initialize(const wchar_t* name) {
    const UniquePrinter printer = OpenPrinterByName(name, {PrinterAccess::All});
    if (!printer)
        return FALSE;
    std::optional<ConversionInProgressScope> inSetup(std::in_place);
    const std::optional<bool> needed = NeedsInitialSetup(printer.get());
    if (!needed)
        return FALSE;
    if (!*needed)
        return TRUE;
    if (!SetUpPrinter(printer.get(), nullptr, SetupType::Initialize))
        return FALSE;
    inSetup.reset();
    return WriteInstallStamp(printer.get(), InstallType::SetUp, StampFolder::Machine);
}

BOOL RefreshCache(const wchar_t* name) {
    const UniquePrinter printer =
        OpenPrinterByName(name, {PrinterAccess::All, PrinterAccess::Server, PrinterAccess::Use});
    if (!printer)
        return FALSE;
    if (!CheckUserSettingsUpgrade(printer.get()))
        return FALSE;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContextEx(printer.get(), printer.get(), kSetupOpenFlags, OpenMode::PropertySheets);
    if (!context)
        return TRUE;
    RunInstallImport(*context, ImportFlag::KeepExisting);
    // The connection's server keeps its device settings: nothing is written to its printer data.
    ResaveStoredSettings(nullptr, *context);
    ApplyWorkFolderSecurity(*context);
    CloseContext(std::move(context));
    return TRUE;
}

}  // namespace

BOOL AnswerPrinterEvent(const wchar_t* printerName, int event) {
    switch (event) {
        case PrinterEvent::AddConnection: {
            const PrinterSelfScope self;
            return AddConnection(printerName);
        }
        case PrinterEvent::DeleteConnection: {
            const PrinterSelfScope self;
            DeleteConnection(printerName);
            return TRUE;
        }
        case PrinterEvent::Initialize: {
            const PrinterSelfScope self;
            return Initialize(printerName);
        }
        case PrinterEvent::CacheRefresh: {
            const PrinterSelfScope self;
            return RefreshCache(printerName);
        }
        default:
            return TRUE;
    }
}

BOOL UpgradePrinter(DWORD level, const DriverUpgradeInfo1* info) {
    UniquePrinter printer;
    if (level == kDriverUpgradeLevel1 && info != nullptr)
        printer = OpenPrinterByName(info->pPrinterName, {PrinterAccess::All});
    if (!printer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!CheckUserSettingsUpgrade(printer.get()))
        return FALSE;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(printer.get(), printer.get(), OpenMode::PropertySheets);
    if (!context)
        return FALSE;
    const bool written = WriteDriverNamesToPrinterData(printer.get(), *context);
    CloseContext(std::move(context));
    return written ? TRUE : FALSE;
}

}  // namespace kelm::ui
