// The platform answers that the core's derived items ask, for the native benchmark build: the
// host is no Windows 9x system, so the settings keep their NT sizes.
#include "platform/environment.h"

namespace kelm {

bool IsWindows9x() { return false; }

}  // namespace kelm
