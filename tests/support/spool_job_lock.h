// One spooled job at a time across the test programs of a run.
#pragma once

#include <windows.h>

namespace kelm::test {

// Wine's spooler runs inside each program and numbers that program's jobs from 1, keeping a
// job's spool file under its number in the prefix's one spool folder: two programs spooling at
// once write, copy to their ports and delete the same file, and one of the jobs fails. A job
// holds this lock from StartDocPrinterW to EndDocPrinter.
class SpoolJobLock {
public:
    // Waits for the jobs of the other programs to end; held() is false when the wait failed.
    SpoolJobLock();
    ~SpoolJobLock();

    SpoolJobLock(const SpoolJobLock&) = delete;
    SpoolJobLock& operator=(const SpoolJobLock&) = delete;

    bool held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

}  // namespace kelm::test
