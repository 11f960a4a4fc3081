#include "commands/exc_support.h"

#include <array>
#include <cstring>

#include "commands/exclusive_context.h"
#include "kelmapi.h"

namespace kelm {

std::wstring WidePrinterName(const char* ansiName) {
    if (ansiName == nullptr)
        return {};
    std::array<wchar_t, kPrinterNameChars> wide{};
    const int length =
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansiName, -1, wide.data(), static_cast<int>(wide.size()));
    if (length <= 0)
        return {};
    return std::wstring(wide.data());
}

UniquePrinter OpenPrinterByAnsiName(const char* ansiName) {
    std::wstring name = WidePrinterName(ansiName);
    HANDLE printer = nullptr;
    if (name.empty() || !OpenPrinterW(name.data(), &printer, nullptr))
        return UniquePrinter();
    return UniquePrinter(printer);
}

LONG CopyOut(std::string_view bytes, LONG bufferSize, LPSTR buffer, LONG* needed) {
    const LONG size = static_cast<LONG>(bytes.size());
    StoreNeeded(needed, size);
    if (size == 0)
        return KELM_EXC_DONE;
    if (buffer == nullptr || bufferSize < size)
        return KELM_EXC_MORE_DATA;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return KELM_EXC_DONE;
}

LONG CopyOutBlock(const std::string& block, LONG bufferSize, LPSTR buffer, LONG* needed) {
    return CopyOut(std::string_view(block.c_str(), static_cast<std::size_t>(BlockLength(block))), bufferSize,
                   buffer, needed);
}

}  // namespace kelm
