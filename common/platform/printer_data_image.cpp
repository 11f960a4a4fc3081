#include "platform/printer_data_image.h"

#include <winspool.h>

#include <algorithm>
#include <cwctype>

#include "platform/spooler.h"
#include "platform/text.h"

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

}  // namespace

std::shared_ptr<const PrinterDataImage> PrinterDataImage::Read(PrinterHandle printer) {
    if (std::shared_ptr<const PrinterDataImage> kept = KeptPrinterDataImage(printer))
        return kept;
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
        return nullptr;
    auto image = std::make_shared<PrinterDataImage>();
    count = needed == 0 ? 0 : std::min<DWORD>(count, size / sizeof(PRINTER_ENUM_VALUESW));
    image->entries_.reserve(count);
    const std::span<const std::byte> bytes = std::as_bytes(std::span(block)).first(size);
    for (const PRINTER_ENUM_VALUESW& value : std::span(block).first(count)) {
        if (value.pValueName == nullptr || (value.cbData != 0 && value.pData == nullptr))
            continue;
        const auto* data = reinterpret_cast<const std::byte*>(value.pData);
        image->entries_.push_back({Folded(CopyPackedWideText(bytes, value.pValueName)),
                                   std::vector<std::byte>(data, data + value.cbData)});
    }
    std::ranges::sort(image->entries_, {}, &Entry::folded);
    KeepPrinterDataImage(printer, image);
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
    if (std::shared_ptr<const PrinterDataImage> kept = KeptPrinterDataImage(printer))
        return kept->Get(name, buffer, read);
    DWORD type = 0;
    read = 0;
    return GetPrinterDataW(printer, const_cast<LPWSTR>(name), &type, reinterpret_cast<LPBYTE>(buffer.data()),
                           static_cast<DWORD>(buffer.size()), &read);
}

}  // namespace kelm
