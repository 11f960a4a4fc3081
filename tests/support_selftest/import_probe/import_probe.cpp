// A library with one fault of each kind that the import check must find: an import from a DLL
// that Windows 2000 lacks, a function that came later, and an export its .def file does not list.
#include <windows.h>

extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64();
extern "C" __declspec(dllimport) LONG WINAPI
    BCryptGenRandom(void* algorithm, UCHAR* buffer, ULONG size, ULONG flags);

extern "C" ULONGLONG WINAPI Probe(UCHAR* buffer) {
    constexpr ULONG kUseSystemRng = 2;
    BCryptGenRandom(nullptr, buffer, 1, kUseSystemRng);
    return GetTickCount64();
}

extern "C" __declspec(dllexport) int WINAPI Unlisted() { return 0; }
