#include "settings/setup/printer_setup.h"

namespace kelm {}  // namespace kelm
