// The driver mutex "KelmMutexTse": it serialises, across all processes and all three libraries,
// the loading of option databases and the writing of settings files, ini entries and printer
// data. Each ini file also has a lock of its own, held across each read and write of it.
//
// The mutex is created on the first take that needs it. A creation that fails is not tried
// again until the next InitDriverMutex; the work then runs unlocked. A wait gives up after 20
// seconds and the caller goes on unlocked. Holds are counted per thread (a Windows mutex is owned
// by a thread), so a release only ever gives back a hold that the same thread took. Only a
// thread's outermost hold waits for the mutex and gives it back: each wait is a call into the
// system, and work that holds the mutex calls others that hold it too.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Process attach (and the rendering library's enable): forgets a failed creation.
void InitDriverMutex();

// Process detach (and the rendering library's disable): closes the handles once.
void CloseDriverMutex();

// Waits for the mutex, unless the context was opened without it (a null context always takes
// part). A wait that ends with the mutex owned, abandoned by its last owner or not, counts as
// one hold of this thread.
void TakeDriverMutex(const PrinterContext* context);

// Gives back one counted hold of this thread; nothing when it has none.
void ReleaseDriverMutex(const PrinterContext* context);

// Holds the lock of one ini file, a named mutex of its own, for one access of it: a write or a
// read of the system's profile calls, or a read, change and replace of the whole file. The system
// rewrites the whole file for each key (it empties it, then writes it), so a change of another
// program in between would be lost, and a read in between would find the key missing. The lock is
// held across nothing but such an access, so no unit of work under the driver mutex delays it,
// and programs that use other files never wait for it. A wait gives up after 20 seconds and the
// access goes on unlocked. A thread's hold within its own hold of the same file (a read within a
// write batch) neither waits nor asks the system: holds of one thread end in the reverse order of
// their start.
class IniAccessHold {
public:
    explicit IniAccessHold(std::wstring_view path);
    ~IniAccessHold();
    IniAccessHold(const IniAccessHold&) = delete;
    IniAccessHold& operator=(const IniAccessHold&) = delete;

private:
    bool Holds(std::uint64_t pathHash) const;

    std::uint64_t pathHash_;
    HANDLE held_ = nullptr;
    bool closes_ = false;  // the lock is not one of those kept open
    bool nested_ = false;  // an outer hold of this thread holds the file's lock
    const IniAccessHold* outer_;
};

// Holds the driver mutex for one unit of work.
class DriverMutexHold {
public:
    explicit DriverMutexHold(const PrinterContext* context) : context_(context) { TakeDriverMutex(context_); }
    ~DriverMutexHold() { ReleaseDriverMutex(context_); }
    DriverMutexHold(const DriverMutexHold&) = delete;
    DriverMutexHold& operator=(const DriverMutexHold&) = delete;

private:
    const PrinterContext* context_;
};

}  // namespace kelm
