#include "printer_without_description.h"

#include <winspool.h>

#include "last_error.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "test_paths.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr DWORD kDriverVersion = 3;

std::wstring PackageFile(const wchar_t* name) { return std::wstring(kPackageDir) + L"\\" + name; }

}  // namespace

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
    if (!CopyFileW(PackageFile(L"TK2EE100.dll").c_str(), rendering.c_str(), FALSE) ||
        !CopyFileW(PackageFile(L"TK2EE130.dll").c_str(), ui.c_str(), FALSE) ||
        !CopyFileW(PackageFile(L"TK2EM169.KMD").c_str(), description.c_str(), FALSE)) {
        return false;
    }
    std::wstring environment = kBuildEnvironment;
    std::wstring dataType = L"RAW";
    DRIVER_INFO_3W info{};
    info.cVersion = kDriverVersion;
    info.pName = driverName_.data();
    info.pEnvironment = environment.data();
    info.pDriverPath = rendering.data();
    info.pDataFile = description.data();
    info.pConfigFile = ui.data();
    info.pDefaultDataType = dataType.data();
    driverAdded_ = AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info),
                                       APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY) != FALSE;
    return driverAdded_;
}

bool PrinterWithoutDescription::InstallPrinter() {
    std::wstring port = folder_.File(L"output.prn");
    std::wstring processor = L"WinPrint";
    std::wstring dataType = L"RAW";
    PRINTER_INFO_2W info{};
    info.pPrinterName = printerName_.data();
    info.pPortName = port.data();
    info.pDriverName = driverName_.data();
    info.pPrintProcessor = processor.data();
    info.pDatatype = dataType.data();
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (added == nullptr)
        return false;
    ClosePrinter(added);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(printerName_.data(), &handle_, &defaults))
        handle_ = nullptr;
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
