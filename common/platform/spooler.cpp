#include "platform/spooler.h"

#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr wchar_t kAdminChangeValue[] = L"AdminChange";

#if defined(_WIN64)
constexpr std::wstring_view kSpoolDriverFolder = L"\\spool\\drivers\\x64\\3\\";
#else
constexpr std::wstring_view kSpoolDriverFolder = L"\\spool\\drivers\\w32x86\\2\\";
#endif

// A block that holds most answers at once; a call costs the spooler as much as a size query, so
// the query is made only when the answer does not fit.
constexpr DWORD kFirstBlockBytes = 4096;

template <class Read>
std::unique_ptr<std::byte[]> ReadIntoBlock(Read read) {
    auto block = std::make_unique<std::byte[]>(kFirstBlockBytes);
    DWORD needed = 0;
    if (read(reinterpret_cast<LPBYTE>(block.get()), kFirstBlockBytes, &needed))
        return block;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= kFirstBlockBytes)
        return nullptr;
    block = std::make_unique<std::byte[]>(needed);
    const DWORD size = needed;
    if (!read(reinterpret_cast<LPBYTE>(block.get()), size, &needed))
        return nullptr;
    return block;
}

}  // namespace

std::unique_ptr<std::byte[]> ReadPrinterInfoBlock(PrinterHandle printer, DWORD level) {
    return ReadIntoBlock([&](LPBYTE buffer, DWORD size, DWORD* needed) {
        return GetPrinterW(printer, level, buffer, size, needed) != FALSE;
    });
}

std::unique_ptr<std::byte[]> ReadPrinterDriverInfoBlock(PrinterHandle printer, DWORD level) {
    return ReadIntoBlock([&](LPBYTE buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, level, buffer, size, needed) != FALSE;
    });
}

std::wstring GetPrinterDriverFolder(PrinterHandle printer) {
    auto info = GetPrinterDriverInfo<DRIVER_INFO_3W>(printer);
    if (!info || info->pDriverPath == nullptr)
        return {};
    std::wstring_view path = info->pDriverPath;
    std::size_t separator = path.rfind(L'\\');
    if (separator == std::wstring_view::npos || separator + 1 >= kPathChars)
        return {};
    return std::wstring(path.substr(0, separator + 1));
}

std::wstring GetDriverDirectoryOrSpool(PrinterHandle printer) {
    std::wstring folder = GetPrinterDriverFolder(printer);
    if (!folder.empty())
        return folder;
    folder = GetSystemFolder();
    if (folder.empty() || folder.size() + kSpoolDriverFolder.size() >= kPathChars)
        return {};
    return folder += kSpoolDriverFolder;
}

bool HasPrinterAttribute(PrinterHandle printer, DWORD mask) {
    auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    return info && (info->Attributes & mask) != 0;
}

bool IsClientPrinterHandle(PrinterHandle printer) {
    auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer);
    return info && info->pServerName != nullptr;
}

bool IsBidiEnabled(const PrinterContext& context) {
    return HasPrinterAttribute(context.printer, PRINTER_ATTRIBUTE_ENABLE_BIDI);
}

bool IsClientPrinter(const PrinterContext& context) { return IsClientPrinterHandle(context.printer); }

bool ReadAdminChange(PrinterHandle printer, std::uint32_t* value) {
    DWORD data = 0;
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(kAdminChangeValue), &type,
                        reinterpret_cast<LPBYTE>(&data), sizeof data, &needed) != ERROR_SUCCESS)
        return false;
    if (value != nullptr)
        *value = data;
    return data != 0;
}

}  // namespace kelm
