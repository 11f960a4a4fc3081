#include "settings/packages/settings_packages.h"

namespace kelm {}  // namespace kelm
