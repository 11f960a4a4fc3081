// The aggregate capability record (KELM_CAPABILITIES) of KELM_CAPS_ALL and its release.
#pragma once

#include "api/api_context.h"
#include "kelmapi.h"

namespace kelm {

// Null when the record or its bitmap copy cannot be had; other failures leave slots 0.
KELM_CAPABILITIES* GetAllCapabilities(ApiContext& api);
// Frees the record and every block it points to; 1, also for null.
std::int32_t FreeAllCapabilities(KELM_CAPABILITIES* record);

}  // namespace kelm
