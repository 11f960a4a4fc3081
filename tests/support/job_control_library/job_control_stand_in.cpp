#include "job_control_stand_in.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

namespace kelm::test {
namespace {

constexpr wchar_t kLibraryFile[] = L"TVKJC32.DLL";

std::wstring gStandInPath;
std::vector<std::wstring> gRequestedPaths;
using LoadLibraryFunction = HMODULE WINAPI(LPCWSTR);
LoadLibraryFunction* gRealLoadLibrary = nullptr;

std::wstring ProgramFolderFile(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

bool NamesLibrary(std::wstring_view path) {
    const std::wstring_view name = path.substr(path.find_last_of(L"\\/") + 1);
    return std::equal(name.begin(), name.end(), std::begin(kLibraryFile), std::end(kLibraryFile) - 1,
                      [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); });
}

HMODULE WINAPI LoadStandIn(LPCWSTR path) {
    if (path == nullptr || !NamesLibrary(path))
        return gRealLoadLibrary(path);
    gRequestedPaths.emplace_back(path);
    return gRealLoadLibrary(gStandInPath.c_str());
}

}  // namespace

JobControlStandIn::JobControlStandIn(HMODULE module) {
    gStandInPath = ProgramFolderFile(kLibraryFile);
    gRequestedPaths.clear();
    library_ = LoadLibraryW(gStandInPath.c_str());
    if (library_ == nullptr)
        return;
    auto* stateOf = reinterpret_cast<job_control::StateFunction*>(
        reinterpret_cast<void*>(GetProcAddress(library_, job_control::kStateExport)));
    if (stateOf == nullptr)
        return;
    state_ = stateOf();
    // The state is too large for a temporary on the stack: its parts are emptied one by one.
    state_->openStatus = 0;
    state_->interfacesOut = 0;
    state_->callCount = 0;
    for (job_control::Datum& datum : state_->data)
        datum = job_control::Datum{};
    Grant({0x101, 0x102});
    patch_ = std::make_unique<ImportPatch>(module, "kernel32.dll", "LoadLibraryW", &LoadStandIn);
    gRealLoadLibrary = patch_->original<LoadLibraryFunction>();
    if (gRealLoadLibrary == nullptr)
        gRealLoadLibrary = &LoadLibraryW;
}

JobControlStandIn::~JobControlStandIn() {
    patch_.reset();
    if (library_ != nullptr)
        FreeLibrary(library_);
}

void JobControlStandIn::Grant(std::initializer_list<std::uint32_t> versions) {
    std::fill(std::begin(state_->versions), std::end(state_->versions), 0u);
    std::copy_n(versions.begin(), std::min(versions.size(), job_control::kMaxVersions), state_->versions);
}

job_control::Datum& JobControlStandIn::Row(std::uint32_t data) {
    for (job_control::Datum& datum : state_->data) {
        if (datum.data == data || datum.data == 0) {
            datum.data = data;
            return datum;
        }
    }
    return state_->data[job_control::kDataRows - 1];
}

job_control::Datum& JobControlStandIn::Hold(std::uint32_t data, std::wstring_view text) {
    job_control::Datum& datum = Row(data);
    datum.held = true;
    std::fill(std::begin(datum.text), std::end(datum.text), L'\0');
    std::copy_n(text.begin(), std::min(text.size(), job_control::kTextChars - 1), datum.text);
    return datum;
}

std::vector<job_control::Call> JobControlStandIn::Calls() const {
    const std::size_t count = std::min<std::size_t>(state_->callCount, job_control::kMaxCalls);
    return {state_->calls, state_->calls + count};
}

std::vector<job_control::Call> JobControlStandIn::CallsTo(std::uint32_t slot) const {
    std::vector<job_control::Call> calls = Calls();
    std::erase_if(calls, [slot](const job_control::Call& call) { return call.slot != slot; });
    return calls;
}

const std::vector<std::wstring>& JobControlStandIn::requestedPaths() const { return gRequestedPaths; }

}  // namespace kelm::test
