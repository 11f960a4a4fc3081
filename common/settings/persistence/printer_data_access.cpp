#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <vector>

#include "platform/printer_data_image.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm {
namespace {

LPWSTR ValueName(const wchar_t* name) { return const_cast<LPWSTR>(name); }

LPBYTE DataOf(std::span<const std::byte> data) {
    return reinterpret_cast<LPBYTE>(const_cast<std::byte*>(data.data()));
}

}  // namespace

bool GetPrinterDataValue(PrinterHandle printer, std::span<std::byte> buffer, const wchar_t* name) {
    if (buffer.empty() || name == nullptr)
        return false;
    std::vector<std::byte> value(buffer.size());
    DWORD read = 0;
    if (ReadPrinterDataBytes(printer, name, value, read) != ERROR_SUCCESS)
        return false;
    std::ranges::copy(value, buffer.begin());
    return true;
}

bool SetPrinterDataValue(PrinterHandle printer, std::span<const std::byte> data, DWORD type,
                         const wchar_t* name) {
    if (data.empty() || name == nullptr)
        return false;
    ForgetSpoolerReads();
    return SetPrinterDataW(printer, ValueName(name), type, DataOf(data), static_cast<DWORD>(data.size())) ==
           ERROR_SUCCESS;
}

bool SetPrinterDataBinary(PrinterHandle printer, std::span<const std::byte> data, const wchar_t* name) {
    return SetPrinterDataValue(printer, data, REG_BINARY, name);
}

bool SetPrinterDataText(PrinterHandle printer, std::span<const wchar_t> text, const wchar_t* name) {
    return SetPrinterDataValue(printer, std::as_bytes(text), REG_SZ, name);
}

}  // namespace kelm
