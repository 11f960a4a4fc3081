#include "model/description/description_file.h"

#include <limits>

#include "platform/handles.h"
#include "platform/spooler.h"

namespace kelm {
namespace {

bool IsAnsiLeadByte(std::uint8_t byte) { return IsDBCSLeadByte(byte) != FALSE; }

std::u16string WidenAnsi(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (wideLength <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength) != wideLength)
        return {};
    return std::u16string(wide.begin(), wide.end());
}

constexpr CodePage kAnsiCodePage{IsAnsiLeadByte, WidenAnsi};

}  // namespace

std::optional<std::wstring> GetDescriptionFilePath(PrinterHandle printer) {
    const SpoolerInfo<DRIVER_INFO_2W> driver = GetPrinterDriverInfo<DRIVER_INFO_2W>(printer);
    if (!driver || !driver->pDataFile)
        return std::nullopt;
    return std::wstring(driver->pDataFile);
}

MappedFile::MappedFile(const wchar_t* path) {
    const UniqueFileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 ||
        static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max()) {
        return;
    }
    const UniqueKernelHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping)
        return;
    view_ = static_cast<const std::uint8_t*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    if (view_)
        size_ = static_cast<std::size_t>(size.QuadPart);
}

MappedFile::~MappedFile() {
    if (view_)
        UnmapViewOfFile(view_);
}

const CodePage& AnsiCodePage() { return kAnsiCodePage; }

}  // namespace kelm
