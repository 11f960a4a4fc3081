#include "spool_job_lock.h"

#include "last_error.h"

namespace kelm::test {
namespace {

constexpr wchar_t kSpoolMutexName[] = L"kelm-test-spool-job";
// Far longer than any test's job, short of the time limit of a test program.
constexpr DWORD kSpoolWaitMs = 120'000;

}  // namespace

SpoolJobLock::SpoolJobLock() {
    const LastErrorKeeper keeper;
    mutex_ = CreateMutexW(nullptr, FALSE, kSpoolMutexName);
    if (mutex_ == nullptr)
        return;
    // A program that died in its job left the lock abandoned; the next job takes it.
    const DWORD wait = WaitForSingleObject(mutex_, kSpoolWaitMs);
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

SpoolJobLock::~SpoolJobLock() {
    const LastErrorKeeper keeper;
    if (held_)
        ReleaseMutex(mutex_);
    if (mutex_ != nullptr)
        CloseHandle(mutex_);
}

}  // namespace kelm::test
