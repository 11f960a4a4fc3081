// Stand-ins and injected faults reach a module through its import table: the module's own code
// stays as shipped, and one import slot points at a function of the test.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kelm::test {

// Points the import of `function` from `dll` in a loaded module at a replacement for the
// patch's lifetime. The module is the test program itself (GetModuleHandleW(nullptr), where the
// statically linked core imports) or a loaded library. The DLL name compares without regard to
// case, with or without its extension. Every slot of that import is patched (a module may import
// one function through more than one descriptor); calls through GetProcAddress are not affected.
// Patches of one slot nest: destroy them in reverse order.
class ImportPatch {
public:
    template <typename Function>
    ImportPatch(HMODULE module, std::string_view dll, std::string_view function, Function* replacement)
        : ImportPatch(module, dll, function, reinterpret_cast<void*>(replacement)) {}
    ImportPatch(HMODULE module, std::string_view dll, std::string_view function, void* replacement);
    ~ImportPatch();

    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    // Whether the module imports the function and its slots now hold the replacement.
    bool active() const { return !slots_.empty(); }

    // The function the slot held before: the real one, unless another patch came first.
    template <typename Function = void>
    Function* original() const {
        return reinterpret_cast<Function*>(original_);
    }

private:
    std::vector<void**> slots_;
    void* original_ = nullptr;
};

// The functions a loaded module imports by name from `dll` (named as for ImportPatch), in the
// order of its import table.
std::vector<std::string> ImportedFunctions(HMODULE module, std::string_view dll);

}  // namespace kelm::test
