#include "settings/bidi/bidi_client.h"

namespace kelm {}  // namespace kelm
