#include "job/companion_library.h"

#include <winspool.h>

#include <string_view>

#include "device/device_record.h"
#include "kelm/companion_output.h"
#include "platform/spooler.h"

namespace kelm::rendering {
namespace {

constexpr wchar_t kPathVariable[] = L"PATH";
constexpr wchar_t kPathSeparator = L';';

template <class Function>
Function* FindEntry(HMODULE library, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

std::wstring ReadPathVariable() {
    std::wstring value;
    for (;;) {
        const DWORD needed =
            GetEnvironmentVariableW(kPathVariable, value.data(), static_cast<DWORD>(value.size() + 1));
        if (needed <= value.size()) {
            value.resize(needed);
            return value;
        }
        value.resize(needed);
    }
}

// The library finds its own files through PATH; a folder already in it (as any part of the
// text) is not added again.
void AddFolderToPath(std::wstring_view folder) {
    std::wstring path = ReadPathVariable();
    if (path.find(folder) != std::wstring::npos)
        return;
    if (!path.empty())
        path += kPathSeparator;
    path += folder;
    SetEnvironmentVariableW(kPathVariable, path.c_str());
}

HANDLE StartCompanionJob(HMODULE library, HANDLE printer, DWORD jobId) {
    auto* start = FindEntry<SplStartDocFunction>(library, kSplStartDocEx);
    if (start == nullptr)
        start = FindEntry<SplStartDocFunction>(library, kSplStartDoc);
    return start != nullptr ? start(printer, jobId) : nullptr;
}

}  // namespace

std::wstring BuildCompanionLibraryPath(const DeviceRecord& device, HANDLE printer) {
    const SpoolerInfo<DRIVER_INFO_2W> driver = GetPrinterDriverInfo<DRIVER_INFO_2W>(printer);
    if (!driver || driver->pDriverPath == nullptr || device.companionLibraryName == nullptr ||
        *device.companionLibraryName == L'\0')
        return {};
    const std::wstring_view driverPath = driver->pDriverPath;
    const std::size_t lastSlash = driverPath.rfind(L'\\');
    if (driverPath.size() > kLongestDriverPath || lastSlash == std::wstring_view::npos)
        return {};
    const std::wstring_view folder = driverPath.substr(0, lastSlash);
    AddFolderToPath(folder);
    std::wstring path(folder);
    path += L'\\';
    path += device.companionLibraryName;
    return path;
}

bool OpenCompanionLibrary(DeviceRecord& device, DWORD jobId) {
    const std::wstring path = BuildCompanionLibraryPath(device, device.printer);
    if (path.empty())
        return false;
    HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr)
        return false;
    auto* write = FindEntry<SplWritePrinterFunction>(library, kSplWritePrinter);
    HANDLE job = write != nullptr ? StartCompanionJob(library, device.printer, jobId) : nullptr;
    if (job == nullptr) {
        FreeLibrary(library);
        return false;
    }
    device.output.companion = library;
    device.output.companionJob = job;
    device.output.write = write;
    return true;
}

void CallCompanionEntry(const OutputContext& output, const char* entryName) {
    if (output.companion == nullptr)
        return;
    if (auto* entry = FindEntry<SplJobFunction>(output.companion, entryName))
        entry(output.companionJob);
}

void CloseCompanionLibrary(OutputContext& output) {
    if (output.companion == nullptr)
        return;
    CallCompanionEntry(output, kSplEndDoc);
    CallCompanionEntry(output, kSplClose);
    output.companionJob = nullptr;
    output.write = nullptr;
    if (FreeLibrary(output.companion))
        output.companion = nullptr;
}

}  // namespace kelm::rendering
