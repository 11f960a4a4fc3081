// The package's TK2EE100.dll as the engine finds it: its exports, and its entry table.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "doctest/doctest.h"
#include "test_printer.h"

namespace kelm::test {

// Loaded once per process; null when it cannot be loaded.
inline HMODULE RenderingDll() {
    static HMODULE library = LoadLibraryW(PackageFile(kRenderingLibrary).c_str());
    return library;
}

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
    static DRVENABLEDATA data = [] {
        DRVENABLEDATA enabled{};
        RenderingExport<BOOL APIENTRY(ULONG, ULONG, DRVENABLEDATA*)>("DrvEnableDriver")(
            DDI_DRIVER_VERSION_NT5, sizeof enabled, &enabled);
        return enabled;
    }();
    for (ULONG row = 0; row < data.c; ++row) {
        if (data.pdrvfn[row].iFunc == index)
            return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(data.pdrvfn[row].pfn));
    }
    FAIL("the entry table lacks index " << index);
    return nullptr;
}

}  // namespace kelm::test
