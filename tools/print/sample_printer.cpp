// The sample printer's set-up.
#include "sample_printer.h"

#include <winspool.h>

#include <optional>

#include "test_printer.h"

namespace kelm::print {
namespace {

void DeleteLeftOverPrinter() {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(kSamplePrinterName), &printer, &defaults))
        return;
    DeletePrinter(printer);
    ClosePrinter(printer);
}

}  // namespace

HANDLE SetUpSamplePrinter(const std::wstring& port, std::string& fault) {
    const std::optional<test::DriverSet> set = test::ReadPackageDriverSet();
    if (!set || !test::InstallTestDriver(set->modelName)) {
        fault = "the driver could not be installed from the package";
        return nullptr;
    }
    DeleteLeftOverPrinter();
    HANDLE printer = test::AddAndOpenPrinter(kSamplePrinterName, set->modelName, port);
    if (printer == nullptr)
        fault = "the printer \"KELM Sample\" could not be added";
    return printer;
}

}  // namespace kelm::print
