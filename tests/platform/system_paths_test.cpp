// Paths built on the Windows and system folders: whole or empty, never cut.
#include <doctest/doctest.h>

#include <string>

#include "platform/system_paths.h"
#include "wide_text.h"

namespace kelm {
namespace {

// Checks the path builders against the folders that the running system reports, so the expected
// texts are derived from those folders. Lengths are counted from kPathChars, which includes the
// terminator, to meet the longest text that fits and the first that does not. A refused path comes
// back empty, which is how a caller can tell.
TEST_CASE("MakeSystemFilePath fits a path buffer exactly or gives nothing") {
    const std::wstring system = GetSystemFolder();
    REQUIRE(!system.empty());
    const std::size_t room = kPathChars - 1 - system.size() - 1;  // terminator and separator
    const std::wstring fits(room, L'f');
    CHECK(MakeSystemFilePath(fits) == system + L"\\" + fits);
    CHECK(MakeSystemFilePath(fits + L"x").empty());
    CHECK(MakeSystemFilePath(L"").empty());
    CHECK(MakeWindowsFilePath(L"tvkdb.ini") == GetWindowsFolder() + L"\\tvkdb.ini");
}

TEST_CASE("ResolveSystemRelativePath climbs from the system folder once for each leading ..\\") {
    const std::wstring system = GetSystemFolder();
    // The parents are cut from the text: C:\Windows\System32 gives C:\Windows at its last
    // backslash and C: at its first.
    const std::size_t last = system.rfind(L'\\');
    REQUIRE(last != std::wstring::npos);
    const std::wstring windows = system.substr(0, last);
    const std::wstring drive = system.substr(0, system.find(L'\\'));
    CHECK(ResolveSystemRelativePath(L"..\\fonts") == windows + L"\\fonts");
    CHECK(ResolveSystemRelativePath(L"..\\..\\temp") == drive + L"\\temp");
    CHECK(ResolveSystemRelativePath(L"fonts").empty());
    CHECK(ResolveSystemRelativePath(L".\\fonts").empty());
    // Six steps up are more than the folder has levels.
    CHECK(ResolveSystemRelativePath(L"..\\..\\..\\..\\..\\..\\x").empty());
    CHECK(ResolveSystemRelativePath(L"..\\" + std::wstring(kPathChars, L'n')).empty());
}

TEST_CASE("JoinPath and AppendToFolder refuse what does not fit and empty parts") {
    CHECK(JoinPath(L"C:\\_kelm", L"TK2ET170.ini") == L"C:\\_kelm\\TK2ET170.ini");
    CHECK(AppendToFolder(L"C:\\drivers\\", L"TK2ET172.ini") == L"C:\\drivers\\TK2ET172.ini");
    CHECK(JoinPath(L"", L"x").empty());
    CHECK(JoinPath(L"C:", L"").empty());
    // C: and the separator take 3 characters, so this makes kPathChars - 1, the longest text that
    // leaves room for the terminator.
    CHECK(JoinPath(L"C:", std::wstring(kPathChars - 4, L'n')).size() == kPathChars - 1);
    CHECK(JoinPath(L"C:", std::wstring(kPathChars - 3, L'n')).empty());
    // The folder ends in its own backslash and gets no second one, so the sum is the same.
    CHECK(AppendToFolder(L"C:\\", std::wstring(kPathChars - 4, L'n')).size() == kPathChars - 1);
    CHECK(AppendToFolder(L"C:\\", std::wstring(kPathChars - 3, L'n')).empty());
}

}  // namespace
}  // namespace kelm
