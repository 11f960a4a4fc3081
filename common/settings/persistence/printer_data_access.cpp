#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/text.h"
#include "settings/persistence/printer_data_image.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm {
namespace {

// The key of the values that GetPrinterDataW and SetPrinterDataW reach.
constexpr wchar_t kPrinterDataKey[] = L"PrinterDriverData";
// The first block of an enumeration holds a printer's values with room to spare; a larger set is
// enumerated again into a block of the size the spooler names.
constexpr std::size_t kFirstBlockBytes = 16384;
constexpr int kEnumerationAttempts = 2;

std::wstring Folded(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(c));
    return folded;
}

LPWSTR ValueName(const wchar_t* name) { return const_cast<LPWSTR>(name); }

LPBYTE DataOf(std::span<const std::byte> data) {
    return reinterpret_cast<LPBYTE>(const_cast<std::byte*>(data.data()));
}

}  // namespace

std::optional<PrinterDataImage> PrinterDataImage::Read(PrinterHandle printer) {
    // The block holds PRINTER_ENUM_VALUESW records followed by the names and data they point to.
    // A size query costs as much as the enumeration itself, so it is made only when the values do
    // not fit the first block.
    std::vector<PRINTER_ENUM_VALUESW> block(kFirstBlockBytes / sizeof(PRINTER_ENUM_VALUESW));
    DWORD size = 0;
    DWORD needed = 0;
    DWORD count = 0;
    DWORD result = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < kEnumerationAttempts && result == ERROR_MORE_DATA; ++attempt) {
        if (attempt > 0)
            block.resize(needed / sizeof(PRINTER_ENUM_VALUESW) + 1);
        size = static_cast<DWORD>(block.size() * sizeof(PRINTER_ENUM_VALUESW));
        result = EnumPrinterDataExW(printer, kPrinterDataKey, reinterpret_cast<LPBYTE>(block.data()), size,
                                    &needed, &count);
    }
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    PrinterDataImage image;
    count = needed == 0 ? 0 : std::min<DWORD>(count, size / sizeof(PRINTER_ENUM_VALUESW));
    image.entries_.reserve(count);
    const std::span<const std::byte> bytes = std::as_bytes(std::span(block)).first(size);
    for (const PRINTER_ENUM_VALUESW& value : std::span(block).first(count)) {
        if (value.pValueName == nullptr || (value.cbData != 0 && value.pData == nullptr))
            continue;
        const auto* data = reinterpret_cast<const std::byte*>(value.pData);
        image.entries_.push_back({Folded(CopyPackedWideText(bytes, value.pValueName)),
                                  std::vector<std::byte>(data, data + value.cbData)});
    }
    std::ranges::sort(image.entries_, {}, &Entry::folded);
    return image;
}

DWORD PrinterDataImage::Get(const wchar_t* name, std::span<std::byte> buffer, DWORD& read) const {
    read = 0;
    const std::wstring folded = Folded(name);
    const auto found = std::ranges::lower_bound(entries_, folded, {}, &Entry::folded);
    if (found == entries_.end() || found->folded != folded)
        return ERROR_FILE_NOT_FOUND;
    read = static_cast<DWORD>(found->data.size());
    if (found->data.size() > buffer.size())
        return ERROR_MORE_DATA;
    std::ranges::copy(found->data, buffer.begin());
    return ERROR_SUCCESS;
}

DWORD ReadPrinterDataBytes(PrinterHandle printer, const wchar_t* name, std::span<std::byte> buffer,
                           DWORD& read) {
    DWORD type = 0;
    read = 0;
    return GetPrinterDataW(printer, ValueName(name), &type, reinterpret_cast<LPBYTE>(buffer.data()),
                           static_cast<DWORD>(buffer.size()), &read);
}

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
