// The package holds the three libraries, each loadable, with its entry point exported by name and
// a version resource that names it.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "test_paths.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Loads each DLL listed in kLibraries from the package folder, looks up its entry point by name,
// then reads the version resource from the same path. One table row drives one pass of the loop.
// VersionString takes the text entries out of the block which that pass has filled, so the block
// has to stay alive while it is queried.
constexpr WORD kVersionMajor = 4;
constexpr WORD kVersionMinor = 88;

struct PackagedLibrary {
    const wchar_t* fileName;
    const char* entryPoint;
};

constexpr PackagedLibrary kLibraries[] = {
    {L"TK2EE100.dll", "DllEntryPoint"},
    {L"TK2EE130.dll", "DllInitialize"},
    {L"TK2EE140.dll", "DllMain"},
};

std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* name) {
    // 040904B0 is the key of the string table: language 0409, US English, and code page 04B0,
    // which is 1200, Unicode. Strings kept under another key are not found, and the result is then
    // empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return static_cast<const wchar_t*>(value);
}

TEST_CASE("each library of the package loads, exports its entry point and names itself") {
    for (const PackagedLibrary& library : kLibraries) {
        const std::wstring path = std::wstring(kPackageDir) + L"\\" + library.fileName;
        CAPTURE(path);
        const HMODULE module = LoadLibraryW(path.c_str());
        REQUIRE(module != nullptr);
        // Kept as a bool because the address means nothing once FreeLibrary has run.
        const bool exported = GetProcAddress(module, library.entryPoint) != nullptr;
        CHECK(exported);
        CHECK(FreeLibrary(module));

        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        REQUIRE(size != 0);
        std::vector<BYTE> block(size);
        REQUIRE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
        void* fixed = nullptr;
        UINT fixedLength = 0;
        REQUIRE(VerQueryValueW(block.data(), L"\\", &fixed, &fixedLength));
        const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
        // MAKELONG takes the low word first, so minor 88 and major 4 give 0x00040058, with the
        // major version in the high word as in the resource.
        CHECK(info.dwFileVersionMS == MAKELONG(kVersionMinor, kVersionMajor));
        CHECK(info.dwProductVersionMS == MAKELONG(kVersionMinor, kVersionMajor));
        CHECK(VersionString(block, L"FileVersion") == L"4.88");
        CHECK(VersionString(block, L"ProductName") == L"KELM printer driver");
        CHECK(VersionString(block, L"OriginalFilename") == library.fileName);
    }
}

}  // namespace
}  // namespace kelm::test
