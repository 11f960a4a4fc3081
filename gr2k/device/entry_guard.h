// The rendering library's exports take the driver's one export guard, `Guarded`.
#pragma once

#include "platform/entry_guard.h"

namespace kelm::rendering {

using kelm::Guarded;

}  // namespace kelm::rendering
