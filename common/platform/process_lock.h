// The lock of a library's process-wide state: a critical section made with the object and deleted
// with it. Declare it in a static object that lives as long as the library, so that a library
// loaded and freed many times gives back the system's record of the lock each time.
#pragma once

#include <windows.h>

namespace kelm {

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

}  // namespace kelm
