/*
 * Opens printers by name with a list of accesses tried in turn; the open for a conversion does so
 * twice, first for reading to learn whether the printer is a client connection, then with the
 * access that the answer calls for.
 */
#include "printer_access.h"

#include "platform/spooler.h"

namespace kelm::ui {

UniquePrinter OpenPrinterByName(const wchar_t* name, std::initializer_list<ACCESS_MASK> accesses) {
    UniquePrinter printer;
    if (name == nullptr || name[0] == L'\0')
        return printer;
    for (const ACCESS_MASK access : accesses) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
        HANDLE handle = nullptr;
        if (OpenPrinterW(const_cast<wchar_t*>(name), &handle, &defaults)) {
            printer.reset(handle);
            break;
        }
    }
    return printer;
}

bool IsClientPrinterByName(const wchar_t* name) {
    const UniquePrinter printer = OpenPrinterByName(name, {PrinterAccess::Read});
    return printer && IsClientPrinterHandle(printer.get());
}

UniquePrinter OpenPrinterForConversion(const wchar_t* name) {
    // A printer that cannot be opened for reading counts as no connection, so all access is tried.
    const ACCESS_MASK access = IsClientPrinterByName(name) ? PrinterAccess::Read : PrinterAccess::All;
    return OpenPrinterByName(name, {access});
}

bool HasStoredDefaultDevmode(HANDLE printer) {
    const SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    return info && info->pDevMode != nullptr;
}

}  // namespace kelm::ui
