// The engine's text, time, resource and brush services.
#include <optional>

#include "engine_objects.h"
#include "engine_services.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

std::optional<SYSTEMTIME>& FixedLocalTime() {
    static std::optional<SYSTEMTIME> time;
    return time;
}

std::optional<UINT>& EngineCodePage() {
    static std::optional<UINT> codePage;
    return codePage;
}

UINT AnsiCodePage() { return EngineCodePage().value_or(GetACP()); }

PFN_DrvRealizeBrush& BrushRealizer() {
    static PFN_DrvRealizeBrush realize = nullptr;
    return realize;
}

}  // namespace

void SetFixedLocalTime(std::optional<SYSTEMTIME> time) { FixedLocalTime() = time; }

void SetBrushRealizer(PFN_DrvRealizeBrush realize) { BrushRealizer() = realize; }

void SetEngineCodePage(std::optional<UINT> codePage) { EngineCodePage() = codePage; }

namespace services {

// Converts in the engine's ANSI code page, as the engine does; `written` gets the bytes made.
VOID APIENTRY EngUnicodeToMultiByteN(PCHAR out, ULONG outBytes, PULONG written, PWSTR text, ULONG textBytes) {
    const int made =
        WideCharToMultiByte(AnsiCodePage(), 0, text, static_cast<int>(textBytes / sizeof(wchar_t)), out,
                            static_cast<int>(outBytes), nullptr, nullptr);
    if (written != nullptr)
        *written = static_cast<ULONG>(made > 0 ? made : 0);
}

VOID APIENTRY EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage) {
    if (oemCodePage != nullptr)
        *oemCodePage = static_cast<USHORT>(GetOEMCP());
    if (ansiCodePage != nullptr)
        *ansiCodePage = static_cast<USHORT>(AnsiCodePage());
}

VOID APIENTRY EngQueryLocalTime(PENG_TIME_FIELDS time) {
    if (time == nullptr)
        return;
    SYSTEMTIME now{};
    if (FixedLocalTime())
        now = *FixedLocalTime();
    else
        GetLocalTime(&now);
    time->usYear = now.wYear;
    time->usMonth = now.wMonth;
    time->usDay = now.wDay;
    time->usHour = now.wHour;
    time->usMinute = now.wMinute;
    time->usSecond = now.wSecond;
    time->usMilliseconds = now.wMilliseconds;
    time->usWeekday = now.wDayOfWeek;
}

// The bytes of a resource of the module by number and type, and their size; null when missing.
PVOID APIENTRY EngFindResource(HANDLE module, int name, int type, PULONG size) {
    auto* instance = static_cast<HMODULE>(module);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (size != nullptr)
        *size = bytes != nullptr ? SizeofResource(instance, found) : 0;
    return bytes;
}

PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* brush, ULONG size) {
    EngineBrush* found = EngineBrush::Find(brush);
    return found != nullptr ? found->AllocateRealisation(size) : nullptr;
}

// A brush realised before keeps its realisation; otherwise the driver realises it now.
PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* brush) {
    EngineBrush* found = EngineBrush::Find(brush);
    if (found == nullptr)
        return nullptr;
    if (brush->pvRbrush != nullptr)
        return brush->pvRbrush;
    if (found->pattern == nullptr || BrushRealizer() == nullptr)
        return nullptr;
    if (!BrushRealizer()(brush, found->target, found->pattern, found->mask, found->translation, found->hatch))
        return nullptr;
    return brush->pvRbrush;
}

}  // namespace services
}  // namespace kelm::test::engine
