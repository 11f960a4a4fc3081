#include "output_recording.h"

#include <cwctype>
#include <string_view>

#include "kelm/model.h"

namespace kelm::test {
namespace {

using LoadLibraryFunction = HMODULE WINAPI(const wchar_t*);

// Documents start on many threads at once, so the list of requests is kept under a lock.
struct RedirectState {
    RedirectState() { InitializeCriticalSection(&lock); }
    LoadLibraryFunction* original = nullptr;
    std::wstring library;
    CRITICAL_SECTION lock;
    std::vector<std::wstring> requests;
};
RedirectState gRedirect;

void ForgetRequests() {
    EnterCriticalSection(&gRedirect.lock);
    gRedirect.requests.clear();
    LeaveCriticalSection(&gRedirect.lock);
}

bool SameTextIgnoringCase(std::wstring_view left, std::wstring_view right) {
    if (left.size() != right.size())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (std::towlower(left[index]) != std::towlower(right[index]))
            return false;
    }
    return true;
}

bool NamesCompanionLibrary(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    return SameTextIgnoringCase(name, GetModelDescriptor().model->outputLibraryName);
}

HMODULE WINAPI RedirectedLoadLibrary(const wchar_t* path) {
    if (path != nullptr) {
        EnterCriticalSection(&gRedirect.lock);
        gRedirect.requests.emplace_back(path);
        LeaveCriticalSection(&gRedirect.lock);
        if (NamesCompanionLibrary(path))
            return gRedirect.original(gRedirect.library.c_str());
    }
    return gRedirect.original(path);
}

}  // namespace

std::wstring TestProgramFile(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path.resize(path.find_last_of(L'\\') + 1);
    return path + name;
}

RecordingOutput::RecordingOutput(const wchar_t* fileName)
    : path_(TestProgramFile(fileName)), module_(LoadLibraryW(path_.c_str())) {
    reset();
}

RecordingOutput::~RecordingOutput() {
    if (module_ != nullptr)
        FreeLibrary(module_);
}

template <class Function>
Function* RecordingOutput::exported(const char* name) const {
    if (module_ == nullptr)
        return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
}

std::vector<RecordedCall> RecordingOutput::calls() const {
    auto* count = exported<DWORD WINAPI()>(kRecordingCallCount);
    auto* call = exported<BOOL WINAPI(DWORD, RecordedCall*)>(kRecordingCall);
    std::vector<RecordedCall> calls;
    if (count == nullptr || call == nullptr)
        return calls;
    calls.resize(count());
    for (DWORD index = 0; index < calls.size(); ++index)
        call(index, &calls[index]);
    return calls;
}

std::vector<DWORD> RecordingOutput::entries() const {
    std::vector<DWORD> entries;
    for (const RecordedCall& call : calls())
        entries.push_back(call.entry);
    return entries;
}

std::vector<std::uint8_t> RecordingOutput::bytes() const {
    auto* read = exported<DWORD WINAPI(BYTE*, DWORD)>(kRecordingBytes);
    if (read == nullptr)
        return {};
    std::vector<std::uint8_t> bytes(read(nullptr, 0));
    read(bytes.data(), static_cast<DWORD>(bytes.size()));
    return bytes;
}

void RecordingOutput::reset() const {
    if (auto* reset = exported<void WINAPI()>(kRecordingReset))
        reset();
}

void RecordingOutput::limitWrites(DWORD bytes) const {
    if (auto* limit = exported<void WINAPI(DWORD)>(kRecordingLimitWrites))
        limit(bytes);
}

CompanionRedirect::CompanionRedirect(HMODULE module, std::wstring library) {
    gRedirect.library = std::move(library);
    ForgetRequests();
    patch_ = std::make_unique<ImportPatch>(module, "kernel32", "LoadLibraryW", &RedirectedLoadLibrary);
    gRedirect.original = patch_->original<LoadLibraryFunction>();
    if (gRedirect.original == nullptr)
        gRedirect.original = &LoadLibraryW;
}

CompanionRedirect::~CompanionRedirect() { patch_.reset(); }

const std::vector<std::wstring>& CompanionRedirect::requests() const { return gRedirect.requests; }

void CompanionRedirect::forgetRequests() { ForgetRequests(); }

}  // namespace kelm::test
