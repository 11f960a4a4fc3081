#include "own_windows.h"

#include <windows.h>

namespace kelm::test {
namespace {

BOOL CALLBACK CountIfOwn(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

}  // namespace

int CountOwnWindows() {
    int count = 0;
    EnumWindows(CountIfOwn, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace kelm::test
