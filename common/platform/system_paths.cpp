#include "platform/system_paths.h"

#include <windows.h>

#include <array>

#include "platform/spooler.h"

namespace kelm {

namespace {

constexpr wchar_t kSeparator = L'\\';
constexpr std::wstring_view kParentPrefix = L"..\\";

template <class Query>
std::wstring ReadFolder(Query query) {
    std::array<wchar_t, kPathChars> buffer{};
    UINT length = query(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length == 0 || !FitsPath(length))
        return {};
    return std::wstring(buffer.data(), length);
}

bool StartsWithParent(std::wstring_view path) {
    return path.size() >= kParentPrefix.size() && path[0] == L'.' && path[1] == L'.' && path[2] == kSeparator;
}

}  // namespace

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    if (folder.empty() || name.empty() || !FitsPath(folder.size() + 1 + name.size()))
        return {};
    std::wstring path(folder);
    path += kSeparator;
    path += name;
    return path;
}

std::wstring AppendToFolder(std::wstring_view folder, std::wstring_view name) {
    if (folder.empty() || name.empty() || !FitsPath(folder.size() + name.size()))
        return {};
    std::wstring path(folder);
    path += name;
    return path;
}

std::wstring GetSystemFolder() {
    return ReadFolder([](wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); });
}

std::wstring GetWindowsFolder() {
    return ReadFolder([](wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); });
}

std::wstring GetSystemWindowsFolder() {
    return ReadFolder([](wchar_t* buffer, UINT size) { return GetSystemWindowsDirectoryW(buffer, size); });
}

std::wstring MakeWindowsFilePath(std::wstring_view name) { return JoinPath(GetWindowsFolder(), name); }

std::wstring MakeSystemFilePath(std::wstring_view name) { return JoinPath(GetSystemFolder(), name); }

std::wstring MakeDriverFilePath(std::wstring_view name, PrinterHandle printer) {
    return AppendToFolder(GetPrinterDriverFolder(printer), name);
}

std::wstring ResolveSystemRelativePath(std::wstring_view path) {
    std::size_t levels = 0;
    while (StartsWithParent(path)) {
        ++levels;
        path.remove_prefix(kParentPrefix.size());
    }
    if (levels == 0)
        return {};
    std::wstring folder = GetSystemFolder();
    for (std::size_t at = folder.size(); at-- > 0;) {
        if (folder[at] != kSeparator || --levels != 0)
            continue;
        if (!FitsPath(at + 1 + path.size()))
            return {};
        folder.resize(at + 1);
        return folder += path;
    }
    return {};
}

std::wstring GetFullPath(std::wstring_view path) {
    if (path.empty() || !FitsPath(path.size()))
        return {};
    const std::wstring text(path);
    std::array<wchar_t, kPathChars> full{};
    const DWORD length =
        GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return {};
    return std::wstring(full.data(), length);
}

}  // namespace kelm
