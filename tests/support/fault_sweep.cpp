// Each stand-in is one instance of Hook, made from a row that names the import, what a failure
// answers and what the call does to the blocks and handles the module holds.
#include "fault_sweep.h"

#include <winspool.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <tuple>
#include <type_traits>
#include <unordered_set>

namespace kelm::test {
namespace {

// What a call does besides its answer.
enum class Role {
    Plain,
    Allocates,        // answers a block
    Reallocates,      // takes a block, answers its successor
    Frees,            // takes a block; never fails
    Opens,            // answers a handle
    OpensPrinter,     // puts a printer handle through its second argument
    Closes,           // takes a handle; never fails
    MapsView,         // answers a view of a mapping
    Unmaps,           // takes a view; never fails
    WritesHalf,       // a failed write leaves half of its bytes behind, as a full disk does
    ReadsProfile,     // a failed read of an ini string answers its default, as for a missing file
    ReadsProfileInt,  // likewise for a number
    ReadsSection,     // a failed section read answers an empty section
};

constexpr bool NeverFails(Role role) {
    return role == Role::Frees || role == Role::Closes || role == Role::Unmaps;
}

constexpr std::uintptr_t kInvalidHandle = static_cast<std::uintptr_t>(-1);
constexpr std::size_t kNameCapacity = 32;

struct FaultName {
    char text[kNameCapacity] = {};
    template <std::size_t size>
    consteval FaultName(const char (&name)[size]) {
        static_assert(size <= kNameCapacity);
        std::copy_n(name, size, text);
    }
};

// A row of the sweep: the import, its kind, its role, and a failed call's answer and last error.
struct Fault {
    FaultName name;
    FaultKind kind;
    Role role;
    std::uintptr_t failure;
    DWORD error;
};

struct SweepState {
    bool counting = false;
    bool busy = false;  // inside the sweep's own bookkeeping, whose allocations are not the module's
    // A library's blocks and handles are all the road's; the test program's own are only those
    // it takes while counting (wherever it gives them back).
    bool trackAlways = true;
    std::size_t calls = 0;
    std::size_t failAt = 0;
    const char* failedFunction = nullptr;
    bool failedProfileRead = false;
    std::unordered_set<const void*> blocks;
    std::unordered_set<const void*> handles;
};

SweepState& State() {
    static SweepState state;
    return state;
}

// Counts one call; true when it is the one to fail.
bool CountFails(const Fault& fault) {
    SweepState& state = State();
    if (!state.counting || state.busy || NeverFails(fault.role) || ++state.calls != state.failAt)
        return false;
    state.failedFunction = fault.name.text;
    state.failedProfileRead = fault.role == Role::ReadsProfile || fault.role == Role::ReadsProfileInt ||
                              fault.role == Role::ReadsSection;
    return true;
}

bool Tracking() {
    const SweepState& state = State();
    return !state.busy && (state.trackAlways || state.counting);
}

void Keep(std::unordered_set<const void*>& kept, const void* value) {
    SweepState& state = State();
    if (!Tracking() || value == nullptr || reinterpret_cast<std::uintptr_t>(value) == kInvalidHandle)
        return;
    state.busy = true;
    kept.insert(value);
    state.busy = false;
}

void Forget(std::unordered_set<const void*>& kept, const void* value) {
    SweepState& state = State();
    if (state.busy)
        return;
    state.busy = true;
    kept.erase(value);
    state.busy = false;
}

template <typename Result>
Result AsResult(std::uintptr_t value) {
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<Result>(value);
    else
        return static_cast<Result>(value);
}

template <Fault fault, typename Signature>
struct Hook;

template <Fault fault, typename Result, typename... Arguments>
struct HookBody {
    using Function = Result (*)(Arguments...);

    template <typename Real>
    static Result Failed(Real real, Arguments... arguments) {
        const auto argument = std::forward_as_tuple(arguments...);
        if constexpr (fault.role == Role::WritesHalf) {
            DWORD written = 0;
            real(std::get<0>(argument), std::get<1>(argument), std::get<2>(argument) / 2, &written,
                 std::get<4>(argument));
            if (std::get<3>(argument) != nullptr)
                *std::get<3>(argument) = written;
        } else if constexpr (fault.role == Role::ReadsProfile) {
            // (section, key, default, buffer, size, file)
            const wchar_t* fallback = std::get<2>(argument) != nullptr ? std::get<2>(argument) : L"";
            const DWORD size = std::get<4>(argument);
            if (size == 0)
                return 0;
            const DWORD length = std::min<DWORD>(static_cast<DWORD>(std::wcslen(fallback)), size - 1);
            std::wmemcpy(std::get<3>(argument), fallback, length);
            std::get<3>(argument)[length] = L'\0';
            SetLastError(fault.error);
            return length;
        } else if constexpr (fault.role == Role::ReadsProfileInt) {
            SetLastError(fault.error);
            return std::get<2>(argument);
        } else if constexpr (fault.role == Role::ReadsSection) {
            if (std::get<2>(argument) >= 2) {
                std::get<1>(argument)[0] = L'\0';
                std::get<1>(argument)[1] = L'\0';
            }
        }
        if constexpr (fault.kind == FaultKind::Memory)
            errno = ENOMEM;
        SetLastError(fault.error);
        return AsResult<Result>(fault.failure);
    }

    template <typename Real>
    static Result Invoke(Real real, Arguments... arguments) {
        if (CountFails(fault))
            return Failed(real, arguments...);
        SweepState& state = State();
        const auto argument = std::forward_as_tuple(arguments...);
        if constexpr (fault.role == Role::Frees || fault.role == Role::Reallocates)
            Forget(state.blocks, std::get<0>(argument));
        if constexpr (fault.role == Role::Closes || fault.role == Role::Unmaps)
            Forget(state.handles, std::get<0>(argument));
        if constexpr (std::is_void_v<Result>) {
            real(arguments...);
            return;
        } else {
            Result result = real(arguments...);
            Track(result, argument);
            return result;
        }
    }

    template <typename Answer, typename Tuple>
    static void Track(Answer result, const Tuple& argument) {
        SweepState& state = State();
        if constexpr (fault.role == Role::Allocates)
            Keep(state.blocks, result);
        if constexpr (fault.role == Role::Reallocates)
            Keep(state.blocks, result != nullptr ? result : std::get<0>(argument));
        if constexpr (fault.role == Role::Opens || fault.role == Role::MapsView)
            Keep(state.handles, result);
        if constexpr (fault.role == Role::OpensPrinter) {
            if (result && std::get<1>(argument) != nullptr)
                Keep(state.handles, *std::get<1>(argument));
        }
    }
};

template <Fault fault, typename Result, typename... Arguments>
struct Hook<fault, Result(Arguments...)> {
    static inline Result (*real)(Arguments...) = nullptr;
    static Result Call(Arguments... arguments) {
        return HookBody<fault, Result, Arguments...>::Invoke(real, arguments...);
    }
};

#if defined(__i386__)
// On i686 the system's functions are stdcall, the C library's cdecl: two types of function.
template <Fault fault, typename Result, typename... Arguments>
struct Hook<fault, Result WINAPI(Arguments...)> {
    static inline Result(WINAPI* real)(Arguments...) = nullptr;
    static Result WINAPI Call(Arguments... arguments) {
        return HookBody<fault, Result, Arguments...>::Invoke(real, arguments...);
    }
};
#endif

using Installer = std::unique_ptr<ImportPatch> (*)(HMODULE module, const char* dll);

template <Fault fault, typename Signature>
std::unique_ptr<ImportPatch> Install(HMODULE module, const char* dll) {
    auto patch = std::make_unique<ImportPatch>(module, dll, fault.name.text, &Hook<fault, Signature>::Call);
    if (!patch->active())
        return nullptr;
    Hook<fault, Signature>::real = patch->template original<Signature>();
    return patch;
}

struct SweptImport {
    const char* dll;
    FaultKind kind;
    Installer install;
};

template <Fault fault, typename Signature>
constexpr SweptImport Row(const char* dll) {
    return {dll, fault.kind, &Install<fault, Signature>};
}

using enum FaultKind;
using enum Role;

// Failures answer as the system does when it runs out of memory, when the spooler cannot get to
// the printer's records, and when the disk refuses access or is full.
const SweptImport kSweptImports[] = {
    Row<Fault{"malloc", Memory, Allocates, 0, ERROR_NOT_ENOUGH_MEMORY}, decltype(malloc)>("msvcrt"),
    Row<Fault{"calloc", Memory, Allocates, 0, ERROR_NOT_ENOUGH_MEMORY}, decltype(calloc)>("msvcrt"),
    Row<Fault{"realloc", Memory, Reallocates, 0, ERROR_NOT_ENOUGH_MEMORY}, decltype(realloc)>("msvcrt"),
    Row<Fault{"free", Memory, Frees, 0, 0}, decltype(free)>("msvcrt"),

    Row<Fault{"OpenPrinterW", Spooler, OpensPrinter, FALSE, ERROR_NOT_ENOUGH_MEMORY}, decltype(OpenPrinterW)>(
        "winspool.drv"),
    Row<Fault{"ClosePrinter", Spooler, Closes, 0, 0}, decltype(ClosePrinter)>("winspool.drv"),
    Row<Fault{"GetPrinterW", Spooler, Plain, FALSE, ERROR_NOT_ENOUGH_MEMORY}, decltype(GetPrinterW)>(
        "winspool.drv"),
    Row<Fault{"SetPrinterW", Spooler, Plain, FALSE, ERROR_NOT_ENOUGH_MEMORY}, decltype(SetPrinterW)>(
        "winspool.drv"),
    Row<Fault{"GetPrinterDriverW", Spooler, Plain, FALSE, ERROR_NOT_ENOUGH_MEMORY},
        decltype(GetPrinterDriverW)>("winspool.drv"),
    Row<Fault{"GetPrinterDataW", Spooler, Plain, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
        decltype(GetPrinterDataW)>("winspool.drv"),
    Row<Fault{"SetPrinterDataW", Spooler, Plain, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
        decltype(SetPrinterDataW)>("winspool.drv"),
    Row<Fault{"EnumPrinterDataExW", Spooler, Plain, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
        decltype(EnumPrinterDataExW)>("winspool.drv"),
    Row<Fault{"GetJobW", Spooler, Plain, FALSE, ERROR_NOT_ENOUGH_MEMORY}, decltype(GetJobW)>("winspool.drv"),
    Row<Fault{"DocumentPropertiesW", Spooler, Plain, static_cast<std::uintptr_t>(-1),
              ERROR_NOT_ENOUGH_MEMORY},
        decltype(DocumentPropertiesW)>("winspool.drv"),
    Row<Fault{"DeviceCapabilitiesW", Spooler, Plain, static_cast<std::uintptr_t>(-1),
              ERROR_NOT_ENOUGH_MEMORY},
        decltype(DeviceCapabilitiesW)>("winspool.drv"),

    Row<Fault{"CreateFileW", File, Opens, kInvalidHandle, ERROR_ACCESS_DENIED}, decltype(CreateFileW)>(
        "kernel32"),
    Row<Fault{"CreateFileA", File, Opens, kInvalidHandle, ERROR_ACCESS_DENIED}, decltype(CreateFileA)>(
        "kernel32"),
    Row<Fault{"CloseHandle", File, Closes, 0, 0}, decltype(CloseHandle)>("kernel32"),
    Row<Fault{"ReadFile", File, Plain, FALSE, ERROR_READ_FAULT}, decltype(ReadFile)>("kernel32"),
    Row<Fault{"WriteFile", File, WritesHalf, FALSE, ERROR_DISK_FULL}, decltype(WriteFile)>("kernel32"),
    Row<Fault{"FlushFileBuffers", File, Plain, FALSE, ERROR_DISK_FULL}, decltype(FlushFileBuffers)>(
        "kernel32"),
    Row<Fault{"GetFileSizeEx", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(GetFileSizeEx)>("kernel32"),
    Row<Fault{"SetFilePointer", File, Plain, INVALID_SET_FILE_POINTER, ERROR_ACCESS_DENIED},
        decltype(SetFilePointer)>("kernel32"),
    Row<Fault{"GetFileInformationByHandle", File, Plain, FALSE, ERROR_ACCESS_DENIED},
        decltype(GetFileInformationByHandle)>("kernel32"),
    Row<Fault{"GetFileTime", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(GetFileTime)>("kernel32"),
    Row<Fault{"SetFileTime", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(SetFileTime)>("kernel32"),
    Row<Fault{"GetFileAttributesW", File, Plain, INVALID_FILE_ATTRIBUTES, ERROR_ACCESS_DENIED},
        decltype(GetFileAttributesW)>("kernel32"),
    Row<Fault{"SetFileAttributesW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(SetFileAttributesW)>(
        "kernel32"),
    Row<Fault{"CreateFileMappingW", File, Opens, 0, ERROR_NOT_ENOUGH_MEMORY}, decltype(CreateFileMappingW)>(
        "kernel32"),
    Row<Fault{"MapViewOfFile", File, MapsView, 0, ERROR_NOT_ENOUGH_MEMORY}, decltype(MapViewOfFile)>(
        "kernel32"),
    Row<Fault{"UnmapViewOfFile", File, Unmaps, 0, 0}, decltype(UnmapViewOfFile)>("kernel32"),
    Row<Fault{"FindFirstFileW", File, Opens, kInvalidHandle, ERROR_ACCESS_DENIED}, decltype(FindFirstFileW)>(
        "kernel32"),
    Row<Fault{"FindNextFileW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(FindNextFileW)>("kernel32"),
    Row<Fault{"FindClose", File, Closes, 0, 0}, decltype(FindClose)>("kernel32"),
    Row<Fault{"GetTempFileNameW", File, Plain, 0, ERROR_ACCESS_DENIED}, decltype(GetTempFileNameW)>(
        "kernel32"),
    Row<Fault{"MoveFileExW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(MoveFileExW)>("kernel32"),
    Row<Fault{"CopyFileW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(CopyFileW)>("kernel32"),
    Row<Fault{"DeleteFileW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(DeleteFileW)>("kernel32"),
    Row<Fault{"CreateDirectoryW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(CreateDirectoryW)>(
        "kernel32"),
    Row<Fault{"RemoveDirectoryW", File, Plain, FALSE, ERROR_ACCESS_DENIED}, decltype(RemoveDirectoryW)>(
        "kernel32"),
    Row<Fault{"GetPrivateProfileStringW", File, ReadsProfile, 0, ERROR_FILE_NOT_FOUND},
        decltype(GetPrivateProfileStringW)>("kernel32"),
    Row<Fault{"GetPrivateProfileIntW", File, ReadsProfileInt, 0, ERROR_FILE_NOT_FOUND},
        decltype(GetPrivateProfileIntW)>("kernel32"),
    Row<Fault{"GetPrivateProfileSectionW", File, ReadsSection, 0, ERROR_FILE_NOT_FOUND},
        decltype(GetPrivateProfileSectionW)>("kernel32"),
    Row<Fault{"WritePrivateProfileStringW", File, Plain, FALSE, ERROR_ACCESS_DENIED},
        decltype(WritePrivateProfileStringW)>("kernel32"),
    Row<Fault{"WritePrivateProfileSectionW", File, Plain, FALSE, ERROR_ACCESS_DENIED},
        decltype(WritePrivateProfileSectionW)>("kernel32"),
    Row<Fault{"_lread", File, Plain, static_cast<std::uintptr_t>(HFILE_ERROR), ERROR_READ_FAULT},
        decltype(_lread)>("kernel32"),
    Row<Fault{"_lwrite", File, Plain, static_cast<std::uintptr_t>(HFILE_ERROR), ERROR_DISK_FULL},
        decltype(_lwrite)>("kernel32"),
};

bool Wanted(FaultKind kind, FaultKinds kinds) {
    switch (kind) {
        case Memory:
            return kinds.memory;
        case Spooler:
            return kinds.spooler;
        case File:
            return kinds.files;
    }
    return false;
}

}  // namespace

FaultSweep::FaultSweep(HMODULE module, FaultKinds kinds) {
    SweepState& state = State();
    state.blocks.clear();
    state.handles.clear();
    state.counting = false;
    state.trackAlways = module != GetModuleHandleW(nullptr);
    for (const SweptImport& row : kSweptImports) {
        if (!Wanted(row.kind, kinds))
            continue;
        if (std::unique_ptr<ImportPatch> patch = row.install(module, row.dll))
            patches_.push_back(std::move(patch));
    }
}

FaultSweep::~FaultSweep() {
    State().counting = false;
    while (!patches_.empty())
        patches_.pop_back();
}

void FaultSweep::Count() { Arm(0); }

void FaultSweep::Arm(std::size_t call) {
    SweepState& state = State();
    state.calls = 0;
    state.failAt = call;
    state.failedFunction = nullptr;
    state.failedProfileRead = false;
    state.counting = true;
}

std::size_t FaultSweep::Disarm() {
    State().counting = false;
    return State().calls;
}

bool FaultSweep::failed() const { return State().failedFunction != nullptr; }

std::string FaultSweep::failedFunction() const {
    return State().failedFunction != nullptr ? State().failedFunction : "";
}

bool FaultSweep::failedProfileRead() const { return State().failedProfileRead; }

std::size_t FaultSweep::liveBlocks() const { return State().blocks.size(); }

std::size_t FaultSweep::liveHandles() const { return State().handles.size(); }

std::vector<std::size_t> FaultPoints(std::size_t calls, std::size_t budget) {
    std::vector<std::size_t> points;
    if (calls <= budget || budget < 2) {
        for (std::size_t call = 1; call <= calls; ++call)
            points.push_back(call);
        return points;
    }
    const std::size_t first = budget / 2;
    for (std::size_t call = 1; call <= first; ++call)
        points.push_back(call);
    const std::size_t rest = budget - first;
    for (std::size_t step = 1; step <= rest; ++step)
        points.push_back(first + (calls - first) * step / rest);
    return points;
}

}  // namespace kelm::test
