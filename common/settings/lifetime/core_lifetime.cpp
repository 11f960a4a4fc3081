#include "settings/lifetime/core_lifetime.h"

#include "model/cache/loaded_databases.h"
#include "platform/driver_mutex.h"
#include "settings/context/parked_contexts.h"

namespace kelm {

void StartCoreForProcess() { InitDriverMutex(); }

void StopCoreForProcess(bool processEnding) {
    if (!processEnding) {
        ExpireParkedContexts(true);
        FreeLoadedDatabases();
    }
    CloseDriverMutex();
}

}  // namespace kelm
