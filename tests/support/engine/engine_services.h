// The stand-in graphics engine's services, by the names under which the rendering library
// imports them from gdi32.dll (Wine's gdi32 has none of them).
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <optional>
#include <span>

namespace kelm::test::engine {

struct EngineService {
    const char* name;
    void* function;
};

// Every service the stand-in offers.
std::span<const EngineService> EngineServices();

// Fixes the time EngQueryLocalTime reports; nullopt gives the clock's time again.
void SetFixedLocalTime(std::optional<SYSTEMTIME> time);

// The driver's DrvRealizeBrush, which BRUSHOBJ_pvGetRbrush calls for a brush not yet realised;
// null when the driver's table has none.
void SetBrushRealizer(PFN_DrvRealizeBrush realize);

}  // namespace kelm::test::engine
