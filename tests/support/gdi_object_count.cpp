#include "gdi_object_count.h"

#include <windows.h>

#include <cstdint>

namespace kelm::test {

std::size_t CountGdiObjects() {
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); counted != 0)
        return counted;
    constexpr std::uintptr_t kHandleIndices = 0x10000;
    std::size_t live = 0;
    for (std::uintptr_t index = 1; index < kHandleIndices; ++index)
        live += GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0 ? 1 : 0;
    return live;
}

}  // namespace kelm::test
