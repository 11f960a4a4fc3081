#include "printer_without_description.h"

#include <winspool.h>

#include "last_error.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "test_printer.h"

namespace kelm::test {

PrinterWithoutDescription::PrinterWithoutDescription()
    : folder_(L"nodescription"), tag_(UniqueTestName(L"nodescription")) {
    driverName_ = kTestPrinterPrefix + tag_ + L" driver";
    printerName_ = kTestPrinterPrefix + tag_;
    ready_ = folder_.created() && InstallTestDriver() && InstallDriver() && InstallPrinter() &&
             RemoveDescription();
}

PrinterWithoutDescription::~PrinterWithoutDescription() {
    const LastErrorKeeper keeper;
    if (handle_ != nullptr) {
        DeletePrinter(handle_);
        ClosePrinter(handle_);
    }
    if (driverAdded_) {
        DeletePrinterDriverExW(nullptr, const_cast<wchar_t*>(kBuildEnvironment), driverName_.data(),
                               DPD_DELETE_UNUSED_FILES, 0);
    }
}

// The files get this process's names, so that installing them replaces none of the test driver's.
bool PrinterWithoutDescription::InstallDriver() {
    std::wstring rendering = folder_.File(tag_ + L"_100.dll");
    std::wstring ui = folder_.File(tag_ + L"_130.dll");
    std::wstring description = folder_.File(tag_ + L".KMD");
    if (!CopyFileW(PackageFile(kRenderingLibrary).c_str(), rendering.c_str(), FALSE) ||
        !CopyFileW(PackageFile(kUiLibrary).c_str(), ui.c_str(), FALSE) ||
        !CopyFileW(PackageFile(kDescriptionFile).c_str(), description.c_str(), FALSE)) {
        return false;
    }
    driverAdded_ = AddDriver(
        driverName_, {.rendering = rendering, .ui = ui, .description = description, .dependents = {}});
    return driverAdded_;
}

bool PrinterWithoutDescription::InstallPrinter() {
    handle_ = AddAndOpenPrinter(printerName_, driverName_, folder_.File(L"output.prn"));
    return handle_ != nullptr;
}

bool PrinterWithoutDescription::RemoveDescription() {
    const SpoolerInfo<DRIVER_INFO_2W> driver = GetPrinterDriverInfo<DRIVER_INFO_2W>(handle_);
    if (!driver || driver->pDataFile == nullptr)
        return false;
    DeleteFileW(driver->pDataFile);
    return GetFileAttributesW(driver->pDataFile) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace kelm::test
