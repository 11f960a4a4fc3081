// The import patch reaches code that calls through the import table, and undoes itself.
#include <doctest/doctest.h>
#include <windows.h>

#include "import_patch.h"

namespace kelm::test {
namespace {

constexpr DWORD kStandInTicks = 4242;

DWORD WINAPI StandInTickCount() { return kStandInTicks; }

// Calls through this program's own import slot, as the statically linked core does.
__attribute__((noinline)) DWORD TicksThroughImport() { return GetTickCount(); }

TEST_CASE("an import patch on the program answers with the stand-in until it is destroyed") {
    const HMODULE program = GetModuleHandleW(nullptr);
    {
        const ImportPatch patch(program, "kernel32.dll", "GetTickCount", &StandInTickCount);
        REQUIRE(patch.active());
        CHECK(TicksThroughImport() == kStandInTicks);
        CHECK(patch.original() != nullptr);
        CHECK(patch.original<DWORD WINAPI()>()() != kStandInTicks);
    }
    CHECK(TicksThroughImport() != kStandInTicks);
}

TEST_CASE("an import patch matches the DLL name without regard to case or extension") {
    const HMODULE program = GetModuleHandleW(nullptr);
    for (const char* dll : {"KERNEL32.DLL", "Kernel32", "kernel32.dll"}) {
        CAPTURE(dll);
        const ImportPatch patch(program, dll, "GetTickCount", &StandInTickCount);
        CHECK(patch.active());
    }
    const ImportPatch wrongDll(program, "user32.dll", "GetTickCount", &StandInTickCount);
    CHECK_FALSE(wrongDll.active());
    const ImportPatch wrongFunction(program, "kernel32.dll", "NoSuchFunction", &StandInTickCount);
    CHECK_FALSE(wrongFunction.active());
    const ImportPatch partialName(program, "kernel", "GetTickCount", &StandInTickCount);
    CHECK_FALSE(partialName.active());
}

TEST_CASE("nested import patches restore in reverse order") {
    const HMODULE program = GetModuleHandleW(nullptr);
    const ImportPatch outer(program, "kernel32.dll", "GetTickCount", &StandInTickCount);
    {
        const ImportPatch inner(program, "kernel32.dll", "GetTickCount", &StandInTickCount);
        CHECK(inner.original() == reinterpret_cast<void*>(&StandInTickCount));
    }
    CHECK(TicksThroughImport() == kStandInTicks);
}

}  // namespace
}  // namespace kelm::test
