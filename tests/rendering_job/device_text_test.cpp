// The device's 8-bit text: characters up to U+0080 as one byte, the others in the engine's code
// page, never past the buffer.
#include <doctest/doctest.h>

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <string>

#include "import_patch.h"
#include "text/device_text.h"

using namespace kelm::rendering;

namespace {

// The engine's conversion as it converts for the printer: to the system's ANSI code page (here
// 1252) at most as many bytes as it is given room for.
VOID APIENTRY AnsiConversion(PCHAR out, ULONG room, PULONG written, PWSTR text, ULONG textBytes) {
    const int converted = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(textBytes / sizeof(WCHAR)),
                                              out, static_cast<int>(room), nullptr, nullptr);
    *written = static_cast<ULONG>(converted);
}

std::string Convert(std::wstring_view text, std::size_t room) {
    std::string out(room, '\0');
    out.resize(UnicodeToDeviceText(out, text));
    return out;
}

}  // namespace

TEST_CASE(
    "Device text keeps characters up to U+0080 as they are and converts the others in the engine's code "
    "page") {
    kelm::test::ImportPatch patch(GetModuleHandleW(nullptr), "gdi32", "EngUnicodeToMultiByteN",
                                  &AnsiConversion);
    REQUIRE(patch.active());
    CHECK(Convert(L"A\u0080\u00e9z", 8) == "A\x80\xe9z");
    // A character the code page lacks becomes what the engine makes of it.
    CHECK(Convert(L"\u4e00", 8) == "?");
    // Output stops before a character that does not fit.
    CHECK(Convert(L"abc\u00e9", 3) == "abc");
    CHECK(Convert(L"abc", 0).empty());
}
