// The last-error check of the tests: poison the last error, call, then check result and error.
#pragma once

#include <windows.h>

namespace kelm::test {

// A value no system call sets: a call that leaves the last error alone keeps it.
inline constexpr DWORD kPoisonedLastError = 0xdeadbeef;

// Sets the thread's last error to kPoisonedLastError.
inline void PoisonLastError() { SetLastError(kPoisonedLastError); }

// Keeps the thread's last error across a scope: clean-up code leaves the error of the call
// under test in place.
class LastErrorKeeper {
public:
    LastErrorKeeper() : error_(GetLastError()) {}
    ~LastErrorKeeper() { SetLastError(error_); }

    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
    DWORD error_;
};

}  // namespace kelm::test
