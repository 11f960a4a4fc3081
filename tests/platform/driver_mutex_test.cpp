// The driver mutex: shared with other threads and processes, counted per thread, and never in
// the way when it cannot be had.
#include <doctest/doctest.h>
#include <windows.h>

#include "import_patch.h"
#include "kelm/printer_context.h"
#include "platform/driver_mutex.h"

namespace kelm {
namespace {

using test::ImportPatch;

// Tests the named mutex that the driver takes around its work, as seen from the thread that holds
// it and from others. IsFreeForOthers probes it from a thread of its own, because Windows lets the
// owning thread take a mutex again at once. Some tests replace the program's imports of the mutex
// functions to make them fail or to count them. Each test starts with ResetDriverMutex, since the
// mutex handle and the thread's count outlive a single test.
constexpr wchar_t kMutexName[] = L"KelmMutexTse";
// Ten seconds bound each wait, so that a lock that never comes free fails a check and does not
// hang the run.
constexpr DWORD kThreadWait = 10000;

// Whether another thread could take the mutex at once (it gives it back at once); a mutex that
// does not exist is free.
DWORD WINAPI TryFromThread(void* free) {
    // Opens and never creates, so the probe does not itself bring the mutex into being.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kMutexName);
    DWORD result = mutex ? WaitForSingleObject(mutex, 0) : WAIT_OBJECT_0;
    // An abandoned mutex is handed over to the waiter just like a free one, so it has to be
    // released in both cases.
    if (mutex && (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED))
        ReleaseMutex(mutex);
    if (mutex)
        CloseHandle(mutex);
    *static_cast<bool*>(free) = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return 0;
}

// Runs a function to its end on a new thread. CreateThread takes a plain function pointer, so the
// local struct's static function receives the function object by address. That address is of the
// parameter here, which stays valid because the thread is waited for before returning.
template <class Function>
void RunThread(Function function) {
    struct Call {
        static DWORD WINAPI Run(void* argument) {
            (*static_cast<Function*>(argument))();
            return 0;
        }
    };
    HANDLE thread = CreateThread(nullptr, 0, &Call::Run, &function, 0, nullptr);
    REQUIRE(thread != nullptr);
    REQUIRE(WaitForSingleObject(thread, kThreadWait) == WAIT_OBJECT_0);
    CloseHandle(thread);
}

bool IsFreeForOthers() {
    // Starts as false, so a probe that never ran reads as a held mutex.
    bool free = false;
    HANDLE thread = CreateThread(nullptr, 0, &TryFromThread, &free, 0, nullptr);
    WaitForSingleObject(thread, kThreadWait);
    CloseHandle(thread);
    return free;
}

// A fresh start, as after a detach and an attach; a second close does nothing.
void ResetDriverMutex() {
    CloseDriverMutex();
    CloseDriverMutex();
    InitDriverMutex();
}

PrinterContext ContextWithMutex(bool useMutex) {
    PrinterContext context;
    context.work.useMutex = useMutex;
    return context;
}

TEST_CASE("nested takes of one thread are given back one by one") {
    ResetDriverMutex();
    TakeDriverMutex(nullptr);
    CHECK_FALSE(IsFreeForOthers());
    const PrinterContext context = ContextWithMutex(true);
    TakeDriverMutex(&context);
    ReleaseDriverMutex(&context);
    // The two takes, one without and one with a context, share a count: 2 has gone down to 1, and
    // the mutex is still held.
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);
    CHECK(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);  // nothing counted: nothing to give back
    CHECK(IsFreeForOthers());
}

TEST_CASE("a context opened without the mutex neither waits nor counts") {
    ResetDriverMutex();
    const PrinterContext unlocked = ContextWithMutex(false);
    TakeDriverMutex(&unlocked);
    CHECK(IsFreeForOthers());
    TakeDriverMutex(nullptr);
    // A release for this context must not lower the count, or it would give back the hold taken
    // without a context just before.
    ReleaseDriverMutex(&unlocked);
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);
    CHECK(IsFreeForOthers());
}

TEST_CASE("a second holder waits until the first gives the mutex back") {
    ResetDriverMutex();
    // Both events are reset by hand, so a signal stays set even when it comes before the other
    // side has begun to wait.
    HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct First {
        HANDLE taken;
        HANDLE release;
        static DWORD WINAPI Run(void* argument) {
            auto* self = static_cast<First*>(argument);
            // Held until Run returns, which is after the release event has been set.
            DriverMutexHold hold(nullptr);
            SetEvent(self->taken);
            WaitForSingleObject(self->release, kThreadWait);
            return 0;
        }
    } first{taken, release};
    HANDLE thread = CreateThread(nullptr, 0, &First::Run, &first, 0, nullptr);
    // Without this wait the checks below could run before the other thread has the mutex.
    REQUIRE(WaitForSingleObject(taken, kThreadWait) == WAIT_OBJECT_0);
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);  // holds of another thread are not this thread's to give back
    CHECK_FALSE(IsFreeForOthers());

    // Has to come before the take below: the other thread lets go only after this signal, and the
    // take would otherwise wait for it in vain until a timeout.
    SetEvent(release);
    const DWORD start = GetTickCount();
    TakeDriverMutex(nullptr);
    // The unsigned difference stays right when the tick counter wraps around to 0.
    CHECK(GetTickCount() - start < kThreadWait);
    CHECK(WaitForSingleObject(thread, kThreadWait) == WAIT_OBJECT_0);
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);
    CHECK(IsFreeForOthers());
    CloseHandle(thread);
    CloseHandle(taken);
    CloseHandle(release);
}

TEST_CASE("a mutex abandoned by a thread that ended holding it is taken and given back") {
    ResetDriverMutex();
    // The thread ends without a release, so Windows marks the mutex abandoned and reports that to
    // the next waiter, who owns it all the same.
    RunThread([] { TakeDriverMutex(nullptr); });
    TakeDriverMutex(nullptr);
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);
    CHECK(IsFreeForOthers());
}

int creations = 0;
int releases = 0;
HANDLE WINAPI FailingCreateMutex(LPSECURITY_ATTRIBUTES, BOOL, LPCWSTR) {
    ++creations;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}
// Only counts and reports success; the mutex itself is not touched.
BOOL WINAPI CountingReleaseMutex(HANDLE) {
    ++releases;
    return TRUE;
}
DWORD WINAPI TimingOutWait(HANDLE, DWORD) { return WAIT_TIMEOUT; }

TEST_CASE("a mutex that cannot be created is not tried again and nothing is released") {
    ResetDriverMutex();
    const HMODULE program = GetModuleHandleW(nullptr);
    creations = 0;
    releases = 0;
    {
        ImportPatch create(program, "kernel32.dll", "CreateMutexW", &FailingCreateMutex);
        ImportPatch release(program, "kernel32.dll", "ReleaseMutex", &CountingReleaseMutex);
        // The counts below mean nothing unless the replacements are really in place.
        REQUIRE(create.active());
        REQUIRE(release.active());
        TakeDriverMutex(nullptr);
        TakeDriverMutex(nullptr);
        ReleaseDriverMutex(nullptr);
        ReleaseDriverMutex(nullptr);
        // Two takes but one attempt: the failure is remembered until the next InitDriverMutex.
        CHECK(creations == 1);
        CHECK(releases == 0);
    }
    InitDriverMutex();  // a new attach tries again
    TakeDriverMutex(nullptr);
    CHECK_FALSE(IsFreeForOthers());
    ReleaseDriverMutex(nullptr);
    CHECK(IsFreeForOthers());
}

int waits = 0;
// The counting functions are plain callbacks and reach the real functions through these pointers,
// which must be set before the first wait or release goes through a patch.
ImportPatch* waitPatch = nullptr;
ImportPatch* releasePatch = nullptr;
DWORD WINAPI CountingWait(HANDLE handle, DWORD milliseconds) {
    ++waits;
    return waitPatch->original<decltype(WaitForSingleObject)>()(handle, milliseconds);
}
BOOL WINAPI CountingPassedRelease(HANDLE handle) {
    ++releases;
    return releasePatch->original<decltype(ReleaseMutex)>()(handle);
}

TEST_CASE("only the outermost hold of a thread waits for the mutex and gives it back") {
    ResetDriverMutex();
    const HMODULE program = GetModuleHandleW(nullptr);
    ImportPatch wait(program, "kernel32.dll", "WaitForSingleObject", &CountingWait);
    ImportPatch release(program, "kernel32.dll", "ReleaseMutex", &CountingPassedRelease);
    REQUIRE(wait.active());
    REQUIRE(release.active());
    waitPatch = &wait;
    releasePatch = &release;
    waits = 0;
    releases = 0;
    {
        const DriverMutexHold outer(nullptr);
        for (int i = 0; i < 3; ++i) {
            const DriverMutexHold inner(nullptr);
        }
        // Looked at before IsFreeForOthers, whose own waits go through the same patched import and
        // would raise the count.
        CHECK(waits == 1);
        CHECK(releases == 0);
        CHECK_FALSE(IsFreeForOthers());
    }
    // Must stay ahead of the next probe, which takes the free mutex and gives it back, and so adds
    // a release of its own.
    CHECK(releases == 1);
    CHECK(IsFreeForOthers());
}

TEST_CASE("a wait that times out lets the caller go on and its release gives back nothing") {
    ResetDriverMutex();
    const HMODULE program = GetModuleHandleW(nullptr);
    releases = 0;
    {
        // The replacement covers the take alone; the block ends before the release, which then
        // runs with the real wait.
        ImportPatch wait(program, "kernel32.dll", "WaitForSingleObject", &TimingOutWait);
        REQUIRE(wait.active());
        TakeDriverMutex(nullptr);
    }
    ImportPatch release(program, "kernel32.dll", "ReleaseMutex", &CountingReleaseMutex);
    ReleaseDriverMutex(nullptr);
    // The thread never owned the mutex, so a release that reached Windows here would be one for a
    // mutex it does not hold.
    CHECK(releases == 0);
}

}  // namespace
}  // namespace kelm
