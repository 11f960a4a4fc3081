// A printer whose driver lacks its data file, the model description. The driver is one of its
// own, installed from copies of the package under names of this process, and its installed
// description is deleted before the printer is used.
#pragma once

#include <windows.h>

#include <string>

#include "test_folder.h"

namespace kelm::test {

class PrinterWithoutDescription {
public:
    PrinterWithoutDescription();
    // Deletes the printer and its driver.
    ~PrinterWithoutDescription();
    PrinterWithoutDescription(const PrinterWithoutDescription&) = delete;
    PrinterWithoutDescription& operator=(const PrinterWithoutDescription&) = delete;

    // Whether the printer was added and opened, and its description is gone.
    bool ready() const { return ready_; }
    HANDLE handle() const { return handle_; }

private:
    bool InstallDriver();
    bool InstallPrinter();
    bool RemoveDescription();

    TestFolder folder_;
    std::wstring tag_;
    std::wstring driverName_;
    std::wstring printerName_;
    HANDLE handle_ = nullptr;
    bool driverAdded_ = false;
    bool ready_ = false;
};

}  // namespace kelm::test
