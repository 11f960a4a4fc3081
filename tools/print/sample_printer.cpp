// The sample printer's set-up.
#include "sample_printer.h"

#include <winspool.h>

#include <memory>
#include <optional>
#include <utility>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/context/context_open.h"
#include "settings/persistence/printer_data_store.h"
#include "test_printer.h"

namespace kelm::print {
namespace {

void DeleteLeftOverPrinter() {
    // Deleting a printer needs full access, so the handle is opened with it. When no printer of
    // the name opens, there is nothing to clear away.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kSamplePrinterName), &printer, &defaults))
        return;
    // The handle stays open after the deletion and still has to be closed.
    DeletePrinter(printer);
    ClosePrinter(printer);
}

// The sample printer has a duplex unit, so that --duplex prints on both sides: without one the
// driver keeps every job simplex.
bool DeclareDuplexUnit(HANDLE printer) {
    constexpr std::uint32_t kInstalled = 1;
    std::unique_ptr<PrinterContext> context = OpenPrinterContext(printer, printer, 0);
    if (context == nullptr)
        return false;
    // Setting the item changes the context in memory; storing its row then writes it to the
    // printer. The context is closed whether or not the storing succeeded.
    SetItemValue(*context, Item::kdmSourceOptionTypeDuplex, kInstalled);
    const bool stored =
        StoreSettingItem(printer, *context, FindItemRow(*context, Item::kdmSourceOptionTypeDuplex));
    ClosePrinterContext(std::move(context));
    return stored;
}

}  // namespace

HANDLE SetUpSamplePrinter(const std::wstring& port, std::string& fault) {
    const std::optional<test::DriverSet> set = test::ReadPackageDriverSet();
    if (!set || !test::InstallTestDriver(set->modelName)) {
        fault = "the driver could not be installed from the package";
        return nullptr;
    }
    // Clearing the name first lets the printer be added anew under it, with this run's port and
    // model.
    DeleteLeftOverPrinter();
    HANDLE printer = test::AddAndOpenPrinter(kSamplePrinterName, set->modelName, port);
    if (printer == nullptr) {
        fault = "the printer \"KELM Sample\" could not be added and set up";
    } else if (!DeclareDuplexUnit(printer)) {
        fault = "the sample printer's duplex unit could not be declared";
        // The caller takes null as failure and has no handle to close then, so the open one is
        // closed here.
        ClosePrinter(printer);
        printer = nullptr;
    }
    return printer;
}

}  // namespace kelm::print
