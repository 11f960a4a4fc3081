/*
 * Loads the rendering library and takes it through the start of a driver: imports first, then the
 * user-mode query, then enabling, then a copy of its function table. A failure at any step leaves
 * the object not ready, and the destructor then calls nothing in the driver.
 */
#include "rendering_library.h"

#include "engine_services.h"
#include "test_printer.h"

namespace kelm::test::engine {
namespace {

constexpr DWORD kUserModeAnswerSize = sizeof(DWORD);

using QueryDriverInfoFunction = BOOL APIENTRY(DWORD, PVOID, DWORD, PDWORD);
using EnableDriverFunction = BOOL APIENTRY(ULONG, ULONG, DRVENABLEDATA*);
using DisableDriverFunction = VOID APIENTRY();

template <typename Function>
Function* Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

RenderingLibrary& RenderingLibrary::Instance() {
    static RenderingLibrary library;
    return library;
}

RenderingLibrary::RenderingLibrary() : module_(LoadLibraryW(PackageFile(kRenderingLibrary).c_str())) {
    if (module_ == nullptr)
        return;
    // Set up before the first call to an export, so that the driver's engine calls already go
    // through these imports.
    imports_ = std::make_unique<EngineImports>(module_);
    auto* query = Export<QueryDriverInfoFunction>(module_, "DrvQueryDriverInfo");
    auto* enable = Export<EnableDriverFunction>(module_, "DrvEnableDriver");
    DWORD userMode = 0;
    DWORD needed = 0;
    if (query == nullptr || enable == nullptr ||
        !query(DRVQUERY_USERMODE, &userMode, kUserModeAnswerSize, &needed) || userMode == 0)
        return;
    DRVENABLEDATA data{};
    if (!enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data))
        return;
    driverVersion_ = data.iDriverVersion;
    for (ULONG row = 0; row < data.c; ++row) {
        // For an index listed twice, emplace keeps the first function, while order_ records both
        // rows.
        entries_.emplace(data.pdrvfn[row].iFunc, data.pdrvfn[row].pfn);
        order_.push_back(data.pdrvfn[row].iFunc);
    }
    // Null when the table has no such entry.
    SetBrushRealizer(Entry<std::remove_pointer_t<PFN_DrvRealizeBrush>>(INDEX_DrvRealizeBrush));
    enabled_ = true;
}

RenderingLibrary::~RenderingLibrary() {
    if (!enabled_)
        return;
    // The body runs before imports_ is destroyed, so the driver can still use the engine's
    // services while it is being disabled.
    if (auto* disable = Export<DisableDriverFunction>(module_, "DrvDisableDriver"))
        disable();
    SetBrushRealizer(nullptr);
}

}  // namespace kelm::test::engine
