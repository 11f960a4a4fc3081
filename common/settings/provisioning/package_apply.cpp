#include "settings/provisioning/provisioning.h"

namespace kelm {}  // namespace kelm
