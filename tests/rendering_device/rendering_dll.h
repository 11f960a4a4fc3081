// The package's TK2EE100.dll as the engine finds it: its exports, and its entry table. It is the
// process's RenderingLibrary, with the stand-in engine in its import slots.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "doctest/doctest.h"
#include "rendering_library.h"

namespace kelm::test {

// Null when it cannot be loaded.
inline HMODULE RenderingDll() { return engine::RenderingLibrary::Instance().module(); }

template <class Function>
Function* RenderingExport(const char* name) {
    HMODULE library = RenderingDll();
    REQUIRE(library != nullptr);
    auto* function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    REQUIRE((function != nullptr));
    return function;
}

// The entry point of the enabled library's table with the engine's function index.
template <class Function>
Function* RenderingEntry(ULONG index) {
    const engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    REQUIRE(library.ready());
    auto* entry = library.Entry<Function>(index);
    if (entry == nullptr)
        FAIL("the entry table lacks index " << index);
    return entry;
}

}  // namespace kelm::test
