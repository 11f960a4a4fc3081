#include "job_check.h"

#include <memory>

#include "caller_devmode.h"
#include "settings/context/context_open.h"
#include "settings/setup/user_upgrade.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::ui {

BOOL QueryPrintJob(DevQueryPrintInfo* info) {
    if (info == nullptr)
        return FALSE;
    if (info->pDevMode == nullptr)
        return TRUE;
    // Settings that cannot be brought up to date are no reason to hold the job.
    if (!CheckUserSettingsUpgrade(info->hPrinter))
        return TRUE;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(info->hPrinter, info->hPrinter, OpenMode::PropertySheets);
    if (!context)
        return FALSE;
    const bool taken = TakeDevmode(*context, CallerDevmode(info->pDevMode), kJobTakeInFlags);
    ClosePrinterContext(std::move(context));
    return taken ? TRUE : FALSE;
}

}  // namespace kelm::ui
