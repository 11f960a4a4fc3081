// Process start-up and shut-down of the core, called by each library's entry point.
#pragma once

namespace kelm {

// Process attach: resets the driver mutex state. Everything else starts lazily on first use.
void StartCoreForProcess();

// Process detach: destroys the parked contexts, frees the loaded option databases, the kept
// resource libraries and the C++ runtime's emergency exception pool, and closes the driver mutex.
// When the whole process is ending (`processEnding`), other threads may have died holding the
// core's locks and the system frees the memory anyway, so only the mutex handle is closed.
void StopCoreForProcess(bool processEnding);

}  // namespace kelm
