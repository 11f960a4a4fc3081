// Counts the calls that a loaded module makes through its import slots, whatever the functions'
// signatures.
//
// Each watched slot points at a small stub that adds one to the function's count and jumps on to
// the function the slot held, with the caller's registers and stack as they were. The stubs are
// written for the x86_64 calling convention, whose r11 is free at a call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import_patch.h"

namespace kelm::bench {

// The functions of one DLL to watch: those of its imports that `wanted` accepts.
struct ImportFilter {
    std::string_view dll;
    std::function<bool(std::string_view)> wanted;
};

class ImportCallCounter {
public:
    // Watches the module's imports from each DLL of `filters` until destroyed.
    ImportCallCounter(HMODULE module, const std::vector<ImportFilter>& filters);
    ~ImportCallCounter();
    ImportCallCounter(const ImportCallCounter&) = delete;
    ImportCallCounter& operator=(const ImportCallCounter&) = delete;

    // Whether every watched slot holds its stub and at least one slot is watched.
    bool active() const { return active_; }
    // How many functions are watched.
    std::size_t watched() const { return names_.size(); }

    // The calls since the last reset: all of them, or those of one function ("OpenPrinterW").
    std::uint64_t Calls() const;
    std::uint64_t Calls(std::string_view function) const;
    // "name x count" for each function called since the last reset.
    std::string CalledFunctions() const;
    void Reset();

private:
    // What a stub reads: the count it adds to and the function it jumps to.
    struct Cell {
        std::uint64_t calls;
        void* passOn;
    };

    std::vector<std::string> names_;
    std::unique_ptr<Cell[]> cells_;
    void* stubs_ = nullptr;
    std::vector<std::unique_ptr<test::ImportPatch>> patches_;
    bool active_ = false;
};

// Whether an import from kernel32 reaches files, ini files or the registry.
bool IsFileOrRegistryFunction(std::string_view function);

}  // namespace kelm::bench
