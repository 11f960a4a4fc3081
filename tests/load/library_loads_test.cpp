// Each of the three libraries loaded and freed many times, as a host program that loads the driver
// for one call does, with a call into it each time, so that what it makes on first use (contexts,
// option databases, the driver mutex, lists of the process) exists when it goes. After a first
// load, which may leave what the system keeps of a library once loaded, every load gives back
// all it took.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine_services.h"
#include "kelmapi.h"
#include "load_counts.h"
#include "process_usage.h"
#include "test_printer.h"
#include "ui_library.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// The system's own bookkeeping of a loaded module (its name, its place in the loader's lists)
// moves by a few blocks from load to load; a leak of one small block a load shows as a multiple
// of this over the loads.
constexpr std::size_t kHeapSlackBytes = 16 * 1024;
constexpr DWORD kUserModeAnswerSize = sizeof(DWORD);

template <typename Function>
Function* Export(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using QueryDriverInfoFunction = BOOL APIENTRY(DWORD, PVOID, DWORD, PDWORD);
using EnableDriverFunction = BOOL APIENTRY(ULONG, ULONG, DRVENABLEDATA*);
using DisableDriverFunction = VOID APIENTRY();

template <typename Pfn>
Pfn EntryOf(const DRVENABLEDATA& data, ULONG index) {
    for (ULONG row = 0; row < data.c; ++row) {
        if (data.pdrvfn[row].iFunc == index)
            return reinterpret_cast<Pfn>(reinterpret_cast<void*>(data.pdrvfn[row].pfn));
    }
    return nullptr;
}

// The rendering library as GDI uses it: enabled, a device enabled on the printer and disabled,
// the library disabled. The stand-in engine's services fill its import slots meanwhile.
bool UseRenderingLibrary(HMODULE module, const TestPrinter& printer) {
    engine::EngineImports imports(module);
    auto* query = Export<QueryDriverInfoFunction>(module, "DrvQueryDriverInfo");
    auto* enable = Export<EnableDriverFunction>(module, "DrvEnableDriver");
    auto* disable = Export<DisableDriverFunction>(module, "DrvDisableDriver");
    DWORD userMode = 0;
    DWORD needed = 0;
    DRVENABLEDATA data{};
    if (query == nullptr || enable == nullptr || disable == nullptr ||
        !query(DRVQUERY_USERMODE, &userMode, kUserModeAnswerSize, &needed) ||
        !enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data))
        return false;
    auto* enablePdev = EntryOf<PFN_DrvEnablePDEV>(data, INDEX_DrvEnablePDEV);
    auto* disablePdev = EntryOf<PFN_DrvDisablePDEV>(data, INDEX_DrvDisablePDEV);
    bool used = false;
    if (enablePdev != nullptr && disablePdev != nullptr) {
        HSURF patterns[HS_DDI_MAX] = {};
        GDIINFO gdiInfo{};
        DEVINFO devInfo{};
        std::wstring name = printer.name();
        const DHPDEV device = enablePdev(nullptr, nullptr, HS_DDI_MAX, patterns, sizeof gdiInfo, &gdiInfo,
                                         sizeof devInfo, &devInfo, nullptr, name.data(), printer.handle());
        if (device != nullptr) {
            disablePdev(device);
            used = true;
        }
    }
    disable();
    return used;
}

// A merge of the printer's own settings, as DocumentPropertiesW asks for it.
bool UseUiLibrary(HMODULE module, const TestPrinter& printer) {
    auto* merge = Export<DrvDocumentPropertiesFunction>(module, "DrvDocumentProperties");
    if (merge == nullptr)
        return false;
    std::wstring name = printer.name();
    const LONG size = merge(nullptr, printer.handle(), name.data(), nullptr, nullptr, 0);
    if (size <= 0)
        return false;
    std::vector<std::uint8_t> devmode(static_cast<std::size_t>(size));
    return merge(nullptr, printer.handle(), name.data(), reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                 DM_OUT_BUFFER) == IDOK;
}

// A driver context of the interface, its DEVMODE read, and the context closed.
bool UseInterfaceLibrary(HMODULE module, const TestPrinter& printer) {
    auto* enable = Export<decltype(KELMDrvEnable)>(module, "KELMDrvEnable");
    auto* getDevmode = Export<decltype(KELMDrvGetDevmode)>(module, "KELMDrvGetDevmode");
    auto* disable = Export<decltype(KELMDrvDisable)>(module, "KELMDrvDisable");
    if (enable == nullptr || getDevmode == nullptr || disable == nullptr)
        return false;
    HKELMDRV context = enable(ToUtf8(printer.name()).c_str());
    if (context == nullptr)
        return false;
    const LONG size = getDevmode(context, KELM_DEVMODE_CURRENT, nullptr);
    std::vector<std::uint8_t> devmode(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool read = size > 0 && getDevmode(context, KELM_DEVMODE_CURRENT,
                                             reinterpret_cast<DEVMODEW*>(devmode.data())) > 0;
    disable(context);
    return read;
}

struct LibraryUse {
    const wchar_t* file;
    bool (*use)(HMODULE, const TestPrinter&);
};

constexpr LibraryUse kLibraries[] = {
    {kRenderingLibrary, UseRenderingLibrary},
    {kUiLibrary, UseUiLibrary},
    {kInterfaceLibrary, UseInterfaceLibrary},
};

// The library is loaded by its full path and must be gone after the free; the spooler keeps
// its own copy from the driver folder meanwhile.
bool LoadUseAndFree(const LibraryUse& library, const TestPrinter& printer) {
    const std::wstring path = PackageFile(library.file);
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr)
        return false;
    const bool used = library.use(module, printer);
    return FreeLibrary(module) != FALSE && used && GetModuleHandleW(path.c_str()) == nullptr;
}

TEST_CASE("each library loaded, used and freed many times gives back all it took") {
    const LoadCounts& counts = CurrentLoadCounts();
    // A printer as the spooler adds it: setting one up as the spooler does would keep the
    // user-interface library of the package loaded.
    TestPrinter printer(L"library loads");
    REQUIRE(printer.ready());
    for (const LibraryUse& library : kLibraries) {
        const std::string file = ToUtf8(library.file);
        CAPTURE(file);
        // The system may still fill what it keeps once at the second load: in a fresh prefix the
        // rendering library's second load leaves 16 KB that no later load adds to (the same after
        // 100 loads as after 1,000); a leak grows with the loads.
        REQUIRE(LoadUseAndFree(library, printer));
        REQUIRE(LoadUseAndFree(library, printer));
        const ProcessUsage before = MeasureProcessUsage();
        int failed = 0;
        for (int load = 0; load < counts.loadsPerLibrary; ++load)
            failed += LoadUseAndFree(library, printer) ? 0 : 1;
        const ProcessUsage after = MeasureProcessUsage();

        MESSAGE(counts.loadsPerLibrary << " loads; before: " << Describe(before)
                                       << "; after: " << Describe(after));
        CHECK(failed == 0);
        CHECK(after.heapBytes <= before.heapBytes + kHeapSlackBytes);
        CHECK(after.handles <= before.handles);
        CHECK(after.gdiObjects <= before.gdiObjects);
        CHECK(after.userObjects <= before.userObjects);
        CHECK(after.firstFreeTlsSlot <= before.firstFreeTlsSlot);
    }
}

}  // namespace
}  // namespace kelm::test
