#include "service_override.h"

#include <algorithm>

#include "engine_services.h"

namespace kelm::test::engine {

ServiceOverride::ServiceOverride(HMODULE module, void* service, void* replacement) {
    const auto standIns = EngineServices();
    const auto found = std::find_if(standIns.begin(), standIns.end(), [&](const EngineService& standIn) {
        return standIn.function == service;
    });
    if (found == standIns.end())
        return;
    patch_ = std::make_unique<ImportPatch>(module, "gdi32.dll", found->name, replacement);
    active_ = patch_->active() && patch_->original() == service;
}

ServiceOverride::~ServiceOverride() = default;

}  // namespace kelm::test::engine
