// KELMDrvGetCaps and the two quality-data exports.
#pragma once

#include <cstdint>

#include "api/api_context.h"

namespace kelm {

// KELMDrvGetCaps: the bitmap of id 0, the aggregate record (KELM_CAPS_ALL, the record's address
// as the answer) and its release, or a supported capability through DispatchCapability; 0 for
// any other id, -1 without a context.
std::intptr_t GetCapabilities(ApiContext* api, std::uint32_t id, void* buffer);

// A capability asked from inside the interface (a status handler, another capability, the
// aggregate): the same answer as KELMDrvGetCaps for an ordinary id.
std::int32_t AskCapability(ApiContext& api, std::uint32_t id, void* buffer = nullptr);
// True when AskCapability answers neither 0 nor -1.
bool IsCapabilityOffered(ApiContext& api, std::uint32_t id);

// The supported-status bitmap of id 0: answers its size (32 below level 6, else 64) and fills
// the buffer when one is given.
std::int32_t SupportedStatusBitmap(void* buffer);

// KELMDrvSaveQualityData: the whole current settings become the context's saved copy; 1, or 0
// without a context or its saved copy.
std::int32_t SaveQualityData(ApiContext* api);
// KELMDrvRestoreQualityData: the quality-class items, then the print and balance macros and the
// user-macro switch, are written back from the saved copy without running the rules; 1, or 0
// without a context or its saved copy.
std::int32_t RestoreQualityData(ApiContext* api);

}  // namespace kelm
