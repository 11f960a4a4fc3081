// The library's exports for the engine: the user-mode query, the enable that hands over the
// table of graphics entry points, and the disable.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstring>

#include "platform/driver_mutex.h"

namespace kelm::rendering {
namespace {

constexpr ULONG kLowestEngineVersion = DDI_DRIVER_VERSION_NT4;
constexpr ULONG kDriverVersion = DDI_DRIVER_VERSION_NT4;
constexpr DWORD kUserModeAnswer = 1;

// The engine's row type keeps every entry point as one generic function pointer.
template <class Function>
DRVFN Row(ULONG index, Function* entry) {
    using AnyFunction = void (*)();
    return DRVFN{index, reinterpret_cast<PFN>(reinterpret_cast<AnyFunction>(entry))};
}

// The graphics entry points, in the order the engine is given them.
const std::array kEntryTable{
    Row(INDEX_DrvEnablePDEV, DrvEnablePDEV),
    Row(INDEX_DrvDisablePDEV, DrvDisablePDEV),
    Row(INDEX_DrvCompletePDEV, DrvCompletePDEV),
    Row(INDEX_DrvResetPDEV, DrvResetPDEV),
    Row(INDEX_DrvEnableSurface, DrvEnableSurface),
    Row(INDEX_DrvDisableSurface, DrvDisableSurface),
    Row(INDEX_DrvStartPage, DrvStartPage),
    Row(INDEX_DrvSendPage, DrvSendPage),
    Row(INDEX_DrvStartDoc, DrvStartDoc),
    Row(INDEX_DrvEndDoc, DrvEndDoc),
    Row(INDEX_DrvStartBanding, DrvStartBanding),
    Row(INDEX_DrvNextBand, DrvNextBand),
    Row(INDEX_DrvBitBlt, DrvBitBlt),
    Row(INDEX_DrvStretchBlt, DrvStretchBlt),
    Row(INDEX_DrvStrokePath, DrvStrokePath),
    Row(INDEX_DrvFillPath, DrvFillPath),
    Row(INDEX_DrvStrokeAndFillPath, DrvStrokeAndFillPath),
    Row(INDEX_DrvRealizeBrush, DrvRealizeBrush),
    Row(INDEX_DrvEscape, DrvEscape),
    Row(INDEX_DrvGetGlyphMode, DrvGetGlyphMode),
    Row(INDEX_DrvDitherColor, DrvDitherColor),
    Row(INDEX_DrvCopyBits, DrvCopyBits),
    Row(INDEX_DrvQueryFont, DrvQueryFont),
    Row(INDEX_DrvQueryFontData, DrvQueryFontData),
    Row(INDEX_DrvQueryFontTree, DrvQueryFontTree),
    Row(INDEX_DrvIcmCreateColorTransform, DrvIcmCreateColorTransform),
    Row(INDEX_DrvIcmDeleteColorTransform, DrvIcmDeleteColorTransform),
    Row(INDEX_DrvStretchBltROP, DrvStretchBltROP),
    Row(INDEX_DrvQueryAdvanceWidths, DrvQueryAdvanceWidths),
    Row(INDEX_DrvTextOut, DrvTextOut),
};

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

// Only the user-mode query is answered: this is a user-mode driver.
extern "C" BOOL APIENTRY DrvQueryDriverInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) {
    if (mode != DRVQUERY_USERMODE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (needed != nullptr)
        *needed = sizeof kUserModeAnswer;
    if (buffer == nullptr || size < sizeof kUserModeAnswer) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, &kUserModeAnswer, sizeof kUserModeAnswer);
    return TRUE;
}

// Hands the engine the entry table; the engine's record must hold all of DRVENABLEDATA.
extern "C" BOOL APIENTRY DrvEnableDriver(ULONG engineVersion, ULONG size, DRVENABLEDATA* data) {
    if (engineVersion < kLowestEngineVersion) {
        SetLastError(ERROR_BAD_DRIVER_LEVEL);
        return FALSE;
    }
    if (data == nullptr || size < sizeof(DRVENABLEDATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    data->iDriverVersion = kDriverVersion;
    data->c = static_cast<ULONG>(kEntryTable.size());
    data->pdrvfn = const_cast<DRVFN*>(kEntryTable.data());
    kelm::InitDriverMutex();
    return TRUE;
}

extern "C" VOID APIENTRY DrvDisableDriver() { kelm::CloseDriverMutex(); }
