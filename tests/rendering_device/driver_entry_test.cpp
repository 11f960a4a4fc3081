// The library's exports as the engine finds them in the package's TK2EE100.dll.
#include <vector>

#include "doctest/doctest.h"
#include "last_error.h"
#include "rendering_dll.h"

namespace kelm::test {
namespace {

// The engine's function indexes in the order the entry table lists them.
const ULONG kTableOrder[] = {
    INDEX_DrvEnablePDEV,
    INDEX_DrvDisablePDEV,
    INDEX_DrvCompletePDEV,
    INDEX_DrvResetPDEV,
    INDEX_DrvEnableSurface,
    INDEX_DrvDisableSurface,
    INDEX_DrvStartPage,
    INDEX_DrvSendPage,
    INDEX_DrvStartDoc,
    INDEX_DrvEndDoc,
    INDEX_DrvStartBanding,
    INDEX_DrvNextBand,
    INDEX_DrvBitBlt,
    INDEX_DrvStretchBlt,
    INDEX_DrvStrokePath,
    INDEX_DrvFillPath,
    INDEX_DrvStrokeAndFillPath,
    INDEX_DrvRealizeBrush,
    INDEX_DrvEscape,
    INDEX_DrvGetGlyphMode,
    INDEX_DrvDitherColor,
    INDEX_DrvCopyBits,
    INDEX_DrvQueryFont,
    INDEX_DrvQueryFontData,
    INDEX_DrvQueryFontTree,
    INDEX_DrvIcmCreateColorTransform,
    INDEX_DrvIcmDeleteColorTransform,
    INDEX_DrvStretchBltROP,
    INDEX_DrvQueryAdvanceWidths,
    INDEX_DrvTextOut,
};

}  // namespace

TEST_CASE("DrvQueryDriverInfo answers the user-mode query only") {
    auto* query = RenderingExport<BOOL APIENTRY(DWORD, PVOID, DWORD, PDWORD)>("DrvQueryDriverInfo");
    DWORD answer = 0;
    DWORD needed = 0;
    PoisonLastError();
    // Three bytes are one too few for the DWORD answer. The call still reports the 4 bytes needed
    // and leaves the answer untouched.
    CHECK_FALSE(query(DRVQUERY_USERMODE, &answer, 3, &needed));
    CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    CHECK(needed == 4);
    CHECK(answer == 0);
    PoisonLastError();
    // A null buffer counts as too small even when the stated size is sufficient.
    CHECK_FALSE(query(DRVQUERY_USERMODE, nullptr, 4, &needed));
    CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);

    // The failed calls already left 4 here, so it is cleared to show that the successful call
    // writes it as well.
    needed = 0;
    CHECK(query(DRVQUERY_USERMODE, &answer, sizeof answer, &needed));
    CHECK(answer == 1);
    CHECK(needed == 4);

    PoisonLastError();
    CHECK_FALSE(query(2, &answer, sizeof answer, &needed));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
}

TEST_CASE("DrvEnableDriver hands over all 30 graphics entry points in the table's order") {
    auto* enable = RenderingExport<BOOL APIENTRY(ULONG, ULONG, DRVENABLEDATA*)>("DrvEnableDriver");
    DRVENABLEDATA data{};
    PoisonLastError();
    // 0x1FFFF is one below DDI_DRIVER_VERSION_NT4, so this is the highest level that is still too
    // old.
    CHECK_FALSE(enable(0x1FFFF, sizeof data, &data));
    CHECK(GetLastError() == ERROR_BAD_DRIVER_LEVEL);
    PoisonLastError();
    // The structure holds two ULONGs and a pointer, at least 12 bytes, so 11 is too short for both
    // 32-bit and 64-bit builds.
    CHECK_FALSE(enable(DDI_DRIVER_VERSION_NT5, 11, &data));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    CHECK(data.pdrvfn == nullptr);

    REQUIRE(enable(DDI_DRIVER_VERSION_NT5, sizeof data, &data));
    // The library answers with its own level, NT4, even when the engine offers NT5.
    CHECK(data.iDriverVersion == DDI_DRIVER_VERSION_NT4);
    REQUIRE(data.pdrvfn != nullptr);
    // Every graphics entry point is there, in the table's order, and points into the library.
    REQUIRE(data.c == std::size(kTableOrder));
    // The count was required to match first, which keeps the index within both tables.
    for (ULONG row = 0; row < data.c; ++row) {
        CAPTURE(row);
        CHECK(data.pdrvfn[row].iFunc == kTableOrder[row]);
        HMODULE owner = nullptr;
        // With the from-address flag the name parameter takes any address inside a module, here
        // the entry point. The reference count stays unchanged, so no FreeLibrary is owed for the
        // handle.
        CHECK(GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(data.pdrvfn[row].pfn), &owner));
        CHECK(owner == RenderingDll());
    }
    RenderingExport<VOID APIENTRY()>("DrvDisableDriver")();
}

}  // namespace kelm::test
