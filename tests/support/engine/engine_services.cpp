#include "engine_services.h"

#include "service_functions.h"

namespace kelm::test::engine {
namespace {

// Erases the function's type so that services of different signatures fit one table. Nothing
// checks the signature afterwards, so each function must match what the importing module expects
// under that name.
template <typename Function>
EngineService Service(const char* name, Function* function) {
    return {name, reinterpret_cast<void*>(function)};
}

}  // namespace

std::span<const EngineService> EngineServices() {
    using namespace services;
    // Static, because the returned span only refers to the entries. A new service needs its line
    // here, with the name spelled exactly as it is imported.
    static const EngineService table[] = {
        Service("EngCreateBitmap", &EngCreateBitmap),
        Service("EngMarkBandingSurface", &EngMarkBandingSurface),
        Service("EngCreateDeviceSurface", &EngCreateDeviceSurface),
        Service("EngAssociateSurface", &EngAssociateSurface),
        Service("EngDeleteSurface", &EngDeleteSurface),
        Service("EngEraseSurface", &EngEraseSurface),
        Service("EngLockSurface", &EngLockSurface),
        Service("EngUnlockSurface", &EngUnlockSurface),
        Service("EngCreatePalette", &EngCreatePalette),
        Service("EngDeletePalette", &EngDeletePalette),
        Service("EngBitBlt", &EngBitBlt),
        Service("EngStretchBlt", &EngStretchBlt),
        Service("EngCopyBits", &EngCopyBits),
        Service("EngUnicodeToMultiByteN", &EngUnicodeToMultiByteN),
        Service("EngGetCurrentCodePage", &EngGetCurrentCodePage),
        Service("EngQueryLocalTime", &EngQueryLocalTime),
        Service("EngFindResource", &EngFindResource),
        Service("BRUSHOBJ_pvGetRbrush", &BRUSHOBJ_pvGetRbrush),
        Service("BRUSHOBJ_pvAllocRbrush", &BRUSHOBJ_pvAllocRbrush),
        Service("EngDeletePath", &EngDeletePath),
        Service("CLIPOBJ_ppoGetPath", &CLIPOBJ_ppoGetPath),
        Service("PATHOBJ_vEnumStart", &PATHOBJ_vEnumStart),
        Service("PATHOBJ_bEnum", &PATHOBJ_bEnum),
        Service("PATHOBJ_vGetBounds", &PATHOBJ_vGetBounds),
        Service("XFORMOBJ_iGetXform", &XFORMOBJ_iGetXform),
        Service("XFORMOBJ_bApplyXform", &XFORMOBJ_bApplyXform),
        Service("EngTextOut", &EngTextOut),
        Service("FONTOBJ_cGetGlyphs", &FONTOBJ_cGetGlyphs),
        Service("FONTOBJ_pifi", &FONTOBJ_pifi),
        Service("FONTOBJ_pxoGetXform", &FONTOBJ_pxoGetXform),
        Service("STROBJ_vEnumStart", &STROBJ_vEnumStart),
        Service("STROBJ_bEnum", &STROBJ_bEnum),
    };
    return table;
}

EngineImports::EngineImports(HMODULE module) {
    constexpr char kEngineDll[] = "gdi32.dll";
    for (const EngineService& service : EngineServices()) {
        auto patch = std::make_unique<ImportPatch>(module, kEngineDll, service.name, service.function);
        // An inactive patch is destroyed at the end of its turn, which keeps patched() a count of
        // the active ones.
        if (patch->active())
            patches_.push_back(std::move(patch));
    }
}

}  // namespace kelm::test::engine
