// The lock of a library's process-wide state, and the state behind it.
//
// Declare either in a static object that lives as long as the library, so that a library loaded
// and freed many times gives back the system's record of the lock each time.
#pragma once

#include <windows.h>

namespace kelm {

// A critical section made with the object and deleted with it.
class ProcessLock {
public:
    ProcessLock() { InitializeCriticalSection(&section_); }
    ~ProcessLock() { DeleteCriticalSection(&section_); }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

// A value that the threads of a process share, reached only through a Locked access, which
// holds the value's own lock for as long as it lives. An access is not re-entrant: a thread that
// holds one takes no second one of the same value. Whatever is to be destroyed outside the lock
// is moved into a local declared before the access.
template <typename T>
class Guarded {
public:
    class Locked {
    public:
        explicit Locked(Guarded& guarded) : guarded_(guarded) { guarded_.lock_.Enter(); }
        ~Locked() { guarded_.lock_.Leave(); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

        T& operator*() const { return guarded_.value_; }
        T* operator->() const { return &guarded_.value_; }

    private:
        Guarded& guarded_;
    };

    Locked Lock() { return Locked(*this); }

private:
    ProcessLock lock_;
    T value_{};
};

}  // namespace kelm
