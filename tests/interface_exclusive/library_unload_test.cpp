// The interface library unloaded by the program that loaded it, after its contexts were used, and
// loaded again: the shut-down frees the process-wide state (the loaded option databases among it)
// and leaves nothing that a second load trips over.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "kelmapi.h"
#include "platform/text.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr char kBase[] =
    "@PJL SET APLPAGESIZE = A4 \r\n"
    "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
    "@PJL SET PAPER = SAME \r\n"
    "@PJL SET TRAY = ALL \r\n";

template <class Function>
Function Export(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Opens a driver context and an exclusive handle with a base, and frees both; true when every
// call answered as it should.
bool UseLibrary(HMODULE library, const std::string& printerName) {
    const auto enable = Export<decltype(&KELMDrvEnable)>(library, "KELMDrvEnable");
    const auto disable = Export<decltype(&KELMDrvDisable)>(library, "KELMDrvDisable");
    const auto getExclusive = Export<decltype(&ExcGetExclusive)>(library, "ExcGetExclusive");
    const auto setBase = Export<decltype(&ExcSetCommandBase)>(library, "ExcSetCommandBase");
    const auto freeExclusive = Export<decltype(&ExcFreeExclusive)>(library, "ExcFreeExclusive");
    if (!enable || !disable || !getExclusive || !setBase || !freeExclusive)
        return false;
    HKELMDRV context = enable(printerName.c_str());
    if (context == nullptr)
        return false;
    disable(context);
    HKELMEXC exclusive = getExclusive(printerName.c_str());
    if (exclusive == nullptr)
        return false;
    LONG needed = 0;
    const LONG result = setBase(exclusive, kBase, &needed);
    freeExclusive(exclusive);
    return result >= KELM_EXC_DONE;
}

}  // namespace

TEST_CASE("The interface library unloads after use and works again when loaded again") {
    const TestPrinter printer(L"exc unload", kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = WideToAnsi(printer.name());
    const std::wstring path = PackageFile(kInterfaceLibrary);
    for (int load = 0; load < 2; ++load) {
        CAPTURE(load);
        HMODULE library = LoadLibraryW(path.c_str());
        REQUIRE(library != nullptr);
        CHECK(UseLibrary(library, name));
        CHECK(FreeLibrary(library));
        CHECK(GetModuleHandleW(kInterfaceLibrary) == nullptr);
    }
}

}  // namespace kelm::test
