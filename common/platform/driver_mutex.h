// The driver mutex "KelmMutexTse": it serialises, across all processes and all three libraries,
// the loading of option databases and the writing of settings files, ini entries and printer
// data.
//
// The mutex is created on the first take that needs it. A creation that fails is not tried
// again until the next InitDriverMutex; the work then runs unlocked. A wait gives up after 20
// seconds and the caller goes on unlocked. Holds are counted per thread (a Windows mutex is owned
// by a thread), so a release only ever gives back a hold that the same thread took.
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Process attach (and the rendering library's enable): forgets a failed creation.
void InitDriverMutex();

// Process detach (and the rendering library's disable): closes the handle once.
void CloseDriverMutex();

// Waits for the mutex, unless the context was opened without it (a null context always takes
// part). A wait that ends with the mutex owned, abandoned by its last owner or not, counts as
// one hold of this thread.
void TakeDriverMutex(const PrinterContext* context);

// Gives back one counted hold of this thread; nothing when it has none.
void ReleaseDriverMutex(const PrinterContext* context);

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
