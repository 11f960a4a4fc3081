#include "settings/provisioning/default_imports.h"

namespace kelm {}  // namespace kelm
