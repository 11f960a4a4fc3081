#include "settings/job_control/job_control_binding.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/system_paths.h"
#include "settings/job_control/job_control_client.h"

namespace kelm {
namespace {

// What a binding answers when the library grants no version and says nothing about it.
constexpr std::uint32_t kNoInterfaceStatus = ERROR_CALL_NOT_IMPLEMENTED;
// No job text comes near this; a larger needed size is no datum.
constexpr DWORD kLargestDatumBytes = 0x10000;

// The thread's last error, never 0: a failure must not read as success.
std::uint32_t FailureStatus(std::uint32_t fallback) {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}

template <typename Function>
Function* FindExport(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

JobControlDisposeInterfaceFunction* DisposeEntry(const JobControlBinding& binding) {
    return reinterpret_cast<JobControlDisposeInterfaceFunction*>(binding.disposeInterface);
}

std::uint32_t AskInterface(JobControlBinding& binding, JobControlGetInterfaceFunction* getInterface,
                           std::span<const std::uint16_t> versions) {
    std::uint32_t status = kNoInterfaceStatus;
    for (const std::uint16_t version : versions) {
        JobControlInterface* table = nullptr;
        status = getInterface(version, &table);
        if (status == 0 && table != nullptr) {
            binding.table = table;
            binding.version = version;
            return 0;
        }
        if (status == 0)
            status = kNoInterfaceStatus;
    }
    return status;
}

}  // namespace

std::wstring JobControlLibraryPath() { return MakeSystemFilePath(kJobControlLibraryFile); }

bool IsJobControlBound(const JobControlBinding& binding) { return binding.table != nullptr; }

std::uint32_t BindJobControl(JobControlBinding& binding, std::span<const std::uint16_t> versions) {
    if (IsJobControlBound(binding))
        return 0;
    binding = {};
    const std::wstring path = JobControlLibraryPath();
    HMODULE module = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    if (module == nullptr)
        return FailureStatus(ERROR_MOD_NOT_FOUND);
    binding.module = module;
    auto* getInterface = FindExport<JobControlGetInterfaceFunction>(module, kJobControlGetInterface);
    auto* dispose = FindExport<JobControlDisposeInterfaceFunction>(module, kJobControlDisposeInterface);
    std::uint32_t status = FailureStatus(ERROR_PROC_NOT_FOUND);
    if (getInterface != nullptr && dispose != nullptr) {
        binding.disposeInterface = reinterpret_cast<void (*)()>(dispose);
        status = AskInterface(binding, getInterface, versions);
    }
    if (status != 0)
        UnbindJobControl(binding);
    return status;
}

void UnbindJobControl(JobControlBinding& binding) {
    if (binding.table != nullptr && binding.disposeInterface != nullptr)
        DisposeEntry(binding)(binding.table);
    if (binding.module != nullptr)
        FreeLibrary(static_cast<HMODULE>(binding.module));
    binding = {};
}

std::uint32_t OpenJobControlContext(JobControlBinding& binding, std::wstring_view printerName) {
    if (binding.handle != nullptr)
        return 0;
    const std::wstring name(printerName);
    JobControlContext handle = nullptr;
    const std::uint32_t status = CallJobControl<&JobControlInterface::open>(binding, name.c_str(), &handle);
    if (status == 0)
        binding.handle = handle;
    return status;
}

void CloseJobControlContext(JobControlBinding& binding) {
    if (binding.handle == nullptr)
        return;
    CallJobControl<&JobControlInterface::close>(binding, binding.handle);
    binding.handle = nullptr;
}

std::optional<std::wstring> ReadJobControlText(const JobControlBinding& binding, std::uint32_t data,
                                               const wchar_t* userName, std::size_t keepBytes,
                                               JobControlSizeAnswer sizeAnswer, std::uint32_t form) {
    auto get = [&](void* buffer, DWORD size, DWORD* needed) {
        if (userName != nullptr)
            return CallJobControl<&JobControlInterface::getForUser>(binding, binding.handle, data, form,
                                                                    userName, buffer, size, needed);
        return CallJobControl<&JobControlInterface::get>(binding, binding.handle, data, form, buffer, size,
                                                         needed);
    };
    DWORD needed = 0;
    const std::uint32_t sizeStatus = get(nullptr, 0, &needed);
    const bool goesOn = sizeAnswer == JobControlSizeAnswer::AnyButNoValue
                            ? sizeStatus != kJobControlNoValue
                            : sizeStatus == 0 || sizeStatus == kJobControlNotSupported;
    if (!goesOn || needed == 0 || needed > kLargestDatumBytes)
        return std::nullopt;
    const std::size_t keptChars = keepBytes / sizeof(wchar_t);
    std::vector<wchar_t> buffer(std::max<std::size_t>(keptChars, (needed + 1) / sizeof(wchar_t)), L'\0');
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (keptChars == 0 || get(buffer.data(), size, &needed) != 0)
        return std::nullopt;
    buffer[keptChars - 1] = L'\0';
    return std::wstring(buffer.data());
}

}  // namespace kelm
