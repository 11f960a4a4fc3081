#include "platform/driver_mutex.h"

#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/process_lock.h"
#include "platform/thread_slot.h"

namespace kelm {

namespace {

constexpr wchar_t kMutexName[] = L"KelmMutexTse";
// An ini file's lock: this prefix and a hash of the file's path in capitals, as 16 hex digits.
constexpr wchar_t kIniLockPrefix[] = L"KelmIni";
constexpr std::uint64_t kHashOffset = 0xcbf29ce484222325;  // 64-bit FNV-1a
constexpr std::uint64_t kHashPrime = 0x100000001b3;
constexpr int kHexDigits = 16;
constexpr int kHexDigitBits = 4;
constexpr DWORD kWaitMilliseconds = 20000;
// The locks of this many ini files stay open until the detach, so that an access to a file asks
// the system only to wait and to release; those of further files are opened for each access.
constexpr std::size_t kKeptIniLocks = 32;

// Process-wide; the destructor only deletes the lock, so nothing else runs after the detach that
// closes the handle.
struct NamedMutex {
    HANDLE handle = nullptr;
    bool creationFailed = false;
};

struct IniLock {
    std::uint64_t pathHash;
    HANDLE handle;
};

struct MutexState {
    NamedMutex driver;
    std::vector<IniLock> iniLocks;
};

Guarded<MutexState>& State() {
    static Guarded<MutexState> state;
    return state;
}

ThreadSlot<std::uint32_t> holdCount;
ThreadSlot<const IniAccessHold*> innermostIniHold;

bool UsesMutex(const PrinterContext* context) { return context == nullptr || context->work.useMutex; }

HANDLE CreatedOnce(NamedMutex& mutex, const wchar_t* name) {
    if (mutex.handle == nullptr && !mutex.creationFailed) {
        mutex.handle = CreateMutexW(nullptr, FALSE, name);
        mutex.creationFailed = mutex.handle == nullptr;
    }
    return mutex.handle;
}

HANDLE HandleCreatedOnce() {
    auto state = State().Lock();
    return CreatedOnce(state->driver, kMutexName);
}

HANDLE CurrentHandle() {
    auto state = State().Lock();
    return state->driver.handle;
}

void Close(NamedMutex& mutex) {
    if (mutex.handle != nullptr)
        CloseHandle(mutex.handle);
    mutex.handle = nullptr;
}

bool IsOwned(DWORD waitResult) { return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED; }

std::uint64_t PathHash(std::wstring_view path) {
    std::uint64_t hash = kHashOffset;
    for (wchar_t c : path) {
        hash ^= static_cast<std::uint16_t>(std::towupper(c));
        hash *= kHashPrime;
    }
    return hash;
}

std::wstring IniLockName(std::uint64_t hash) {
    std::wstring name(kIniLockPrefix);
    for (int digit = kHexDigits - 1; digit >= 0; --digit)
        name += L"0123456789abcdef"[(hash >> (digit * kHexDigitBits)) & 0xf];
    return name;
}

// The lock of a file: a kept one, or one opened now, kept while there is room. What may fail to
// allocate (the lock's name, the room in the kept list) comes before the system's handle, so that a
// failed allocation leaves no handle open.
HANDLE IniLockOf(std::uint64_t pathHash, bool& closes) {
    auto state = State().Lock();
    for (const IniLock& kept : state->iniLocks) {
        if (kept.pathHash == pathHash)
            return kept.handle;
    }
    const std::wstring name = IniLockName(pathHash);
    const bool keeps = state->iniLocks.size() < kKeptIniLocks;
    if (keeps)
        state->iniLocks.reserve(kKeptIniLocks);
    HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    if (handle != nullptr && keeps)
        state->iniLocks.push_back({pathHash, handle});
    else
        closes = true;
    return handle;
}

}  // namespace

void InitDriverMutex() {
    auto state = State().Lock();
    state->driver.creationFailed = false;
}

void CloseDriverMutex() {
    auto state = State().Lock();
    Close(state->driver);
    for (const IniLock& kept : state->iniLocks)
        CloseHandle(kept.handle);
    state->iniLocks.clear();
}

void TakeDriverMutex(const PrinterContext* context) {
    if (!UsesMutex(context))
        return;
    // A thread that holds the mutex owns it already; an inner hold is only counted.
    if (const std::uint32_t held = holdCount.get(); held != 0) {
        holdCount.set(held + 1);
        return;
    }
    HANDLE handle = HandleCreatedOnce();
    if (handle == nullptr)
        return;
    if (IsOwned(WaitForSingleObject(handle, kWaitMilliseconds)))
        holdCount.set(holdCount.get() + 1);
}

void ReleaseDriverMutex(const PrinterContext* context) {
    const std::uint32_t held = UsesMutex(context) ? holdCount.get() : 0;
    if (held == 0)
        return;
    holdCount.set(held - 1);
    if (held > 1)
        return;
    if (HANDLE handle = CurrentHandle())
        ReleaseMutex(handle);
}

// The hold becomes the thread's innermost only once it is made: a failed allocation that ends its
// making early must not leave the thread's chain of holds leading to it.
IniAccessHold::IniAccessHold(std::wstring_view path)
    : pathHash_(PathHash(path)), outer_(innermostIniHold.get()) {
    if (outer_ != nullptr && outer_->Holds(pathHash_)) {
        nested_ = true;
        innermostIniHold.set(this);
        return;
    }
    const DWORD lastError = GetLastError();
    HANDLE handle = IniLockOf(pathHash_, closes_);
    if (handle != nullptr && IsOwned(WaitForSingleObject(handle, kWaitMilliseconds)))
        held_ = handle;
    else if (handle != nullptr && closes_)
        CloseHandle(handle);
    innermostIniHold.set(this);
    SetLastError(lastError);
}

// The result of the access is read after the hold ends: the last error stays the access's.
IniAccessHold::~IniAccessHold() {
    innermostIniHold.set(outer_);
    if (held_ == nullptr)
        return;
    const DWORD lastError = GetLastError();
    ReleaseMutex(held_);
    if (closes_)
        CloseHandle(held_);
    SetLastError(lastError);
}

bool IniAccessHold::Holds(std::uint64_t pathHash) const {
    for (const IniAccessHold* hold = this; hold != nullptr; hold = hold->outer_) {
        if (hold->pathHash_ == pathHash && hold->held_ != nullptr)
            return true;
    }
    return false;
}

}  // namespace kelm
