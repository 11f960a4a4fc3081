// Removes what test programs that crashed or were killed left in the Wine prefix: their printers,
// the sections that the driver keeps under their names, and their folders. Run before the tests,
// while no test program runs.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "test_folder.h"
#include "test_printer.h"

namespace {

bool DeletePrinterNamed(std::wstring name) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, &defaults)) {
        return false;
    }
    const bool deleted = DeletePrinter(printer) != FALSE;
    ClosePrinter(printer);
    return deleted;
}

}  // namespace

int main() {
    int removed = 0;
    for (const std::wstring& name : kelm::test::LocalPrinterNames()) {
        if (std::wstring_view(name).starts_with(kelm::test::kTestPrinterPrefix) && DeletePrinterNamed(name)) {
            ++removed;
        }
    }
    kelm::test::ForgetLeftoverPrinterSections();
    kelm::test::RemoveTree(kelm::test::kTestFolderRoot);
    if (removed > 0) {
        std::printf("removed %d printers left by earlier test runs\n", removed);
    }
    return 0;
}
