// What the stored lists share: the section of their keys, and what they take from the settings
// ini while running as the spooler. Any user can write that ini, and the spooler writes with the
// rights of the system: a list file is written there only inside a work folder, and counts are
// bounded.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/environment.h"
#include "settings/environment/names.h"
#include "settings/environment/work_folders.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

// The absolute form of a path with "." and ".." resolved; empty when it cannot be formed or is
// not a plain drive path (device and long-path forms, alternate data streams).
std::wstring CanonicalPath(std::wstring_view path) {
    if (path.empty() || path.size() >= kPathChars)
        return {};
    const std::wstring text(path);
    std::wstring full(kPathChars, L'\0');
    const DWORD length =
        GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        return {};
    full.resize(length);
    const bool drivePath = full.size() >= 3 && full[1] == L':' && full[2] == L'\\';
    if (!drivePath || full.find(L':', 2) != std::wstring::npos)
        return {};
    return full;
}

bool IsInsideFolder(std::wstring_view path, std::wstring_view folder) {
    std::wstring base = CanonicalPath(folder);
    if (base.empty())
        return false;
    if (base.back() != L'\\')
        base.push_back(L'\\');
    return path.size() > base.size() && _wcsnicmp(path.data(), base.c_str(), base.size()) == 0;
}

}  // namespace

const std::wstring& GetPrinterSectionName(PrinterContext& context) { return GetPrinterName(context); }

bool MayWriteStoredListFile(PrinterContext& context, std::wstring_view path) {
    if (!IsRunningAsSpooler())
        return true;
    const std::wstring canonical = CanonicalPath(path);
    if (canonical.empty())
        return false;
    return IsInsideFolder(canonical, GetMachineWorkFolder(context)) ||
           IsInsideFolder(canonical, GetUserWorkFolder(context));
}

int BoundStoredListCount(int count, int limit) {
    if (count < 0)
        return 0;
    return IsRunningAsSpooler() ? std::min(count, limit) : count;
}

}  // namespace kelm
