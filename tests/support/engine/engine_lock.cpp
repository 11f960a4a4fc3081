/*
 * One critical section for the whole process, made on first use and never deleted, is entered by
 * each EngineLock's constructor and left by its destructor.
 */
#include "engine_lock.h"

namespace kelm::test::engine {
namespace {

CRITICAL_SECTION& Section() {
    struct Held {
        Held() { InitializeCriticalSection(&section); }
        CRITICAL_SECTION section;
    };
    static Held held;
    return held.section;
}

}  // namespace

EngineLock::EngineLock() { EnterCriticalSection(&Section()); }

EngineLock::~EngineLock() { LeaveCriticalSection(&Section()); }

}  // namespace kelm::test::engine
