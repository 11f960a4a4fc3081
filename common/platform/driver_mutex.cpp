#include "platform/driver_mutex.h"

#include <windows.h>

#include <cstdint>

#include "platform/process_lock.h"
#include "platform/thread_slot.h"

namespace kelm {

namespace {

constexpr wchar_t kMutexName[] = L"KelmMutexTse";
constexpr DWORD kWaitMilliseconds = 20000;

// Process-wide; the destructor only deletes the lock, so nothing else runs after the detach that
// closes the handle.
struct MutexState {
    ProcessLock lock;
    HANDLE handle = nullptr;
    bool creationFailed = false;
};

MutexState& State() {
    static MutexState state;
    return state;
}

class StateLock {
public:
    StateLock() : state_(State()) { state_.lock.Enter(); }
    ~StateLock() { state_.lock.Leave(); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
    MutexState* operator->() { return &state_; }

private:
    MutexState& state_;
};

ThreadSlot<std::uint32_t> holdCount;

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
        holdCount.set(holdCount.get() + 1);
}

void ReleaseDriverMutex(const PrinterContext* context) {
    if (!UsesMutex(context) || holdCount.get() == 0)
        return;
    HANDLE handle = CurrentHandle();
    if (handle == nullptr)
        return;
    holdCount.set(holdCount.get() - 1);
    ReleaseMutex(handle);
}

}  // namespace kelm
