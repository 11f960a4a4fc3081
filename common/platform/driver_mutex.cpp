#include "platform/driver_mutex.h"

#include <windows.h>

#include <cstdint>

namespace kelm {

namespace {

constexpr wchar_t kMutexName[] = L"KelmMutexTse";
constexpr DWORD kWaitMilliseconds = 20000;

// Process-wide; the destructor is trivial on purpose, so nothing runs after the detach that
// closes the handle.
struct MutexState {
    MutexState() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    HANDLE handle = nullptr;
    bool creationFailed = false;
};

MutexState& State() {
    static MutexState state;
    return state;
}

class StateLock {
public:
    StateLock() : state_(State()) { EnterCriticalSection(&state_.lock); }
    ~StateLock() { LeaveCriticalSection(&state_.lock); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    MutexState* operator->() { return &state_; }

private:
    MutexState& state_;
};

thread_local std::uint32_t holdCount = 0;

bool UsesMutex(const PrinterContext* context) { return context == nullptr || context->work.useMutex; }

HANDLE HandleCreatedOnce() {
    StateLock state;
    if (state->handle == nullptr && !state->creationFailed) {
        state->handle = CreateMutexW(nullptr, FALSE, kMutexName);
        state->creationFailed = state->handle == nullptr;
    }
    return state->handle;
}

HANDLE CurrentHandle() {
    StateLock state;
    return state->handle;
}

}  // namespace

void InitDriverMutex() {
    StateLock state;
    state->creationFailed = false;
}

void CloseDriverMutex() {
    StateLock state;
    if (state->handle != nullptr)
        CloseHandle(state->handle);
    state->handle = nullptr;
}

void TakeDriverMutex(const PrinterContext* context) {
    if (!UsesMutex(context))
        return;
    HANDLE handle = HandleCreatedOnce();
    if (handle == nullptr)
        return;
    DWORD result = WaitForSingleObject(handle, kWaitMilliseconds);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)
        ++holdCount;
}

void ReleaseDriverMutex(const PrinterContext* context) {
    if (!UsesMutex(context) || holdCount == 0)
        return;
    HANDLE handle = CurrentHandle();
    if (handle == nullptr)
        return;
    --holdCount;
    ReleaseMutex(handle);
}

}  // namespace kelm
