#include "settings/lifetime/core_lifetime.h"

#include "model/cache/loaded_databases.h"
#include "platform/driver_mutex.h"
#include "platform/ini.h"
#include "settings/context/parked_contexts.h"
#include "settings/resources/kept_libraries.h"

// The C++ runtime linked into each library keeps an emergency pool for exceptions thrown when
// memory runs out (about 73 KB), made at load and never freed by the runtime itself. This frees
// it; nothing throws after the libraries' detach has begun.
namespace __gnu_cxx {
void __freeres();
}  // namespace __gnu_cxx

namespace kelm {

void StartCoreForProcess() { InitDriverMutex(); }

void StopCoreForProcess(bool processEnding) {
    if (!processEnding) {
        ExpireParkedContexts(true);
        FreeLoadedDatabases();
        FreeKeptLibraries();
        ForgetMissingIniFiles();
    }
    CloseDriverMutex();
    // A host that loads and frees the library for every call would otherwise lose the pool each
    // time. At the process's end the system takes back all memory at once.
    if (!processEnding)
        __gnu_cxx::__freeres();
}

}  // namespace kelm
