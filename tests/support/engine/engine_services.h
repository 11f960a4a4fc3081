// The stand-in graphics engine's services, by the names under which the rendering library
// imports them from gdi32.dll (Wine's gdi32 has none of them).
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "import_patch.h"

namespace kelm::test::engine {

struct EngineService {
    const char* name;
    void* function;
};

// Every service the stand-in offers.
std::span<const EngineService> EngineServices();

// The services in a module's gdi32 import slots while the object lives: a loaded rendering
// library, or a test program that links the library's objects (GetModuleHandleW(nullptr)).
class EngineImports {
public:
    explicit EngineImports(HMODULE module);

    // How many of the module's imports now lead to the stand-in.
    std::size_t patched() const { return patches_.size(); }

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

// Fixes the time EngQueryLocalTime reports; nullopt gives the clock's time again.
void SetFixedLocalTime(std::optional<SYSTEMTIME> time);

// The ANSI code page the engine reports and converts text in (EngGetCurrentCodePage,
// EngUnicodeToMultiByteN), as the system of a market has it (932 for Japanese Windows); nullopt
// gives the process's own again.
void SetEngineCodePage(std::optional<UINT> codePage);

// The driver's DrvRealizeBrush, which BRUSHOBJ_pvGetRbrush calls for a brush not yet realised;
// null when the driver's table has none.
void SetBrushRealizer(PFN_DrvRealizeBrush realize);

}  // namespace kelm::test::engine
