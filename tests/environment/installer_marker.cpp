// A stand-in installer program: it writes, beside itself as <program>.log, when it started and
// ended, its current folder and how it was asked to show its window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {
constexpr DWORD kRunMilliseconds = 300;
}

int main() {
    const DWORD start = GetTickCount();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Sleep(kRunMilliseconds);
    std::wstring log = std::wstring(self) + L".log";
    FILE* file = _wfopen(log.c_str(), L"w");
    if (file == nullptr)
        return 1;
    std::fwprintf(file, L"%lu\n%lu\n%ls\n%u\n%lu\n", static_cast<unsigned long>(start),
                  static_cast<unsigned long>(GetTickCount()), folder,
                  static_cast<unsigned>(startup.wShowWindow), static_cast<unsigned long>(startup.dwFlags));
    std::fclose(file);
    return 0;
}
