#include "caps_fixture.h"

#include <winspool.h>

#include <cstring>

namespace kelm::test {

namespace {

// The printer-data value that installs the hard disk, which the stored-job actions need.
constexpr wchar_t kHardDiskUnit[] = L"HDD";

bool InstallHardDisk(const TestPrinter& printer) {
    DWORD installed = 1;
    return printer.ready() &&
           SetPrinterDataW(printer.handle(), const_cast<wchar_t*>(kHardDiskUnit), REG_BINARY,
                           reinterpret_cast<BYTE*>(&installed), sizeof installed) == ERROR_SUCCESS;
}

}  // namespace

const TestPrinter& CapsPrinter() {
    static const TestPrinter printer(L"caps", kSetUpPrinter);
    static const bool hardDisk = InstallHardDisk(printer);
    static_cast<void>(hardDisk);
    return printer;
}

const std::string& CapsPrinterName() {
    static const std::string name = [] {
        const std::wstring& wide = CapsPrinter().name();
        return std::string(wide.begin(), wide.end());
    }();
    return name;
}

std::vector<DWORD> ValueList(HKELMDRV context, DWORD id) {
    const LONG count = Caps(context, id);
    if (count <= 0)
        return {};
    std::vector<DWORD> values(static_cast<std::size_t>(count));
    const LONG again = Caps(context, id, values.data());
    values.resize(again > 0 && again <= count ? static_cast<std::size_t>(again) : 0);
    return values;
}

std::vector<std::string> NameList(HKELMDRV context, DWORD id, std::size_t width) {
    const LONG count = Caps(context, id);
    if (count <= 0)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(count) * width);
    const LONG again = Caps(context, id, bytes.data());
    std::vector<std::string> names;
    for (LONG index = 0; index < again && index < count; ++index) {
        const char* slot = bytes.data() + static_cast<std::size_t>(index) * width;
        names.emplace_back(slot, strnlen(slot, width));
    }
    return names;
}

}  // namespace kelm::test
