// The package's rendering library as GDI holds it: loaded once per process, the stand-in
// engine's services in its gdi32 import slots, asked whether it is a user-mode driver and
// enabled, with its entry table kept by function index.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <map>
#include <memory>
#include <vector>

#include "engine_services.h"

namespace kelm::test::engine {

class RenderingLibrary {
public:
    // The process's library, loaded and enabled on first use; check ready().
    static RenderingLibrary& Instance();

    ~RenderingLibrary();
    RenderingLibrary(const RenderingLibrary&) = delete;
    RenderingLibrary& operator=(const RenderingLibrary&) = delete;

    // Loaded, a user-mode driver, and enabled.
    bool ready() const { return enabled_; }
    HMODULE module() const { return module_; }
    ULONG driverVersion() const { return driverVersion_; }

    // The entry point of a function index (INDEX_DrvXxx) as a function of type T; null when the
    // table has none.
    template <typename Function>
    Function* Entry(ULONG index) const {
        const auto found = entries_.find(index);
        return found != entries_.end() ? reinterpret_cast<Function*>(reinterpret_cast<void*>(found->second))
                                       : nullptr;
    }

    // Every function index of the table, in the table's order.
    const std::vector<ULONG>& indexes() const { return order_; }

private:
    RenderingLibrary();

    HMODULE module_ = nullptr;
    std::unique_ptr<EngineImports> imports_;
    std::map<ULONG, PFN> entries_;
    std::vector<ULONG> order_;
    ULONG driverVersion_ = 0;
    bool enabled_ = false;
};

}  // namespace kelm::test::engine
