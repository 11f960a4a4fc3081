// The sample printer's set-up.
#include "sample_printer.h"

#include <winspool.h>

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
    if (!test::InstallTestDriver()) {
        fault = "the driver could not be installed from the package";
        return nullptr;
    }
    DeleteLeftOverPrinter();
    HANDLE printer = test::AddAndOpenPrinter(kSamplePrinterName, test::kTestDriverName, port);
    if (printer == nullptr)
        fault = "the printer \"KELM Sample\" could not be added";
    return printer;
}

}  // namespace kelm::print
