#include "job_check.h"

#include <memory>

#include "settings/context/context_open.h"

namespace kelm::ui {
BOOL QueryPrintJob(DevQueryPrintInfo* info) {
    if (info == nullptr)
        return FALSE;
    if (info->pDevMode == nullptr)
        return TRUE;
    std::unique_ptr<PrinterContext> context =
        OpenPrinterContext(info->hPrinter, info->hPrinter, OpenMode::PropertySheets);
    if (!context)
        return FALSE;
    ClosePrinterContext(std::move(context));
    return TRUE;
}

}  // namespace kelm::ui
