// The one lock of the stand-in engine's shared records (surfaces, palettes, device handles, the
// registries of the objects it hands out, its unique numbers). GDI serves many printer DCs from
// many threads at once, and so must its stand-in: every reader and writer of those records holds
// the lock for the few lines it needs them. It nests within a thread.
#pragma once

#include <windows.h>

namespace kelm::test::engine {

class EngineLock {
public:
    EngineLock();
    ~EngineLock();

    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;
};

}  // namespace kelm::test::engine
