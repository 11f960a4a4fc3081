// A test's own function in front of one of the stand-in engine's services: to record what a call
// was given, or to answer as a failing engine would. It reaches the stand-in's service through
// service_functions.h when it hands a call on.
#pragma once

#include <windows.h>

#include <memory>

#include "import_patch.h"

namespace kelm::test::engine {

class ServiceOverride {
public:
    // Puts `replacement` into the module's import slots of the service whose stand-in function is
    // `service` (one of services::), for the object's life. The module's engine imports must be
    // in place first (EngineImports, or the RenderingLibrary of the process), and overrides of
    // one service go in reverse order.
    template <typename Function>
    ServiceOverride(HMODULE module, Function* service, Function* replacement)
        : ServiceOverride(module, reinterpret_cast<void*>(service), reinterpret_cast<void*>(replacement)) {}
    ~ServiceOverride();

    ServiceOverride(const ServiceOverride&) = delete;
    ServiceOverride& operator=(const ServiceOverride&) = delete;

    // Whether the module's calls of the service now reach the replacement in place of the stand-in.
    bool active() const { return active_; }

private:
    ServiceOverride(HMODULE module, void* service, void* replacement);

    std::unique_ptr<ImportPatch> patch_;
    bool active_ = false;
};

}  // namespace kelm::test::engine
