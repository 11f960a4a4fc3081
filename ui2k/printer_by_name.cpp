/*
 * Settles which printer handle a call works on: one given by the caller is used as it is and not
 * closed here, while one opened by name belongs to `opened_`, with `printer_` holding the same
 * value.
 */
#include "printer_by_name.h"

#include <winspool.h>

namespace kelm::ui {
namespace {

HANDLE OpenPrinterFor(const wchar_t* name, ACCESS_MASK access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(name), &printer, &defaults))
        return nullptr;
    return printer;
}

}  // namespace

CallPrinter::CallPrinter(HANDLE printer, const wchar_t* name) : printer_(printer) {
    if (printer_ != nullptr || name == nullptr || name[0] == L'\0')
        return;
    opened_.reset(OpenPrinterFor(name, PRINTER_ALL_ACCESS));
    if (!opened_)
        opened_.reset(OpenPrinterFor(name, PRINTER_READ));
    printer_ = opened_.get();
}

}  // namespace kelm::ui
