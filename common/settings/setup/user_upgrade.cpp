#include "settings/setup/user_upgrade.h"

namespace kelm {}  // namespace kelm
