// The version questions, on the versions that a stand-in GetVersionExW reports, and the
// administrator test.
#include <doctest/doctest.h>
#include <windows.h>

#include "import_patch.h"
#include "kelm/printer_context.h"
#include "platform/environment.h"

namespace kelm {
namespace {

using test::ImportPatch;

struct ReportedVersion {
    DWORD major;
    DWORD minor;
    DWORD platform;
    WORD servicePack;
};
// Shared through a global because the system call's signature leaves no parameter for it.
ReportedVersion reported{};

BOOL WINAPI ReportVersion(LPOSVERSIONINFOW info) {
    info->dwMajorVersion = reported.major;
    info->dwMinorVersion = reported.minor;
    info->dwPlatformId = reported.platform;
    // The caller's size field tells which structure it passed; writing the service pack into the
    // shorter one would run past its end.
    if (info->dwOSVersionInfoSize >= sizeof(OSVERSIONINFOEXW))
        reinterpret_cast<OSVERSIONINFOEXW*>(info)->wServicePackMajor = reported.servicePack;
    return TRUE;
}

BOOL WINAPI FailVersion(LPOSVERSIONINFOW) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

TEST_CASE("version questions answer for the version the system reports") {
    struct Case {
        ReportedVersion version;
        bool laterThanXp;
        bool windows9x;
        bool windows2000BeforeSp4;
    };
    // The rows sit on both sides of each limit: 5.1 is not later than XP but 5.2 is, and 5.0
    // counts as before SP4 with service pack 3 but not with 4. NT 4.0 with service pack 6 answers
    // no to all three.
    const Case cases[] = {
        {{4, 10, VER_PLATFORM_WIN32_WINDOWS, 0}, false, true, false},
        {{4, 0, VER_PLATFORM_WIN32_NT, 6}, false, false, false},
        {{5, 0, VER_PLATFORM_WIN32_NT, 3}, false, false, true},
        {{5, 0, VER_PLATFORM_WIN32_NT, 4}, false, false, false},
        {{5, 1, VER_PLATFORM_WIN32_NT, 0}, false, false, false},
        {{5, 2, VER_PLATFORM_WIN32_NT, 0}, true, false, false},
        {{6, 1, VER_PLATFORM_WIN32_NT, 1}, true, false, false},
    };
    ImportPatch patch(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW", &ReportVersion);
    // Without a working patch the rows would be compared with the version of the machine running
    // the test.
    REQUIRE(patch.active());
    for (const Case& entry : cases) {
        reported = entry.version;
        CAPTURE(entry.version.major);
        CAPTURE(entry.version.minor);
        CAPTURE(entry.version.servicePack);
        CHECK(IsLaterThanWindowsXp() == entry.laterThanXp);
        CHECK(IsWindows9x() == entry.windows9x);
        CHECK(IsWindows2000BeforeSp4() == entry.windows2000BeforeSp4);
        REQUIRE(QueryOsVersion().has_value());
        CHECK(QueryOsVersion()->dwMajorVersion == entry.version.major);
    }
}

TEST_CASE("a failing GetVersionExW answers no to every version question") {
    ImportPatch patch(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW", &FailVersion);
    CHECK_FALSE(QueryOsVersion().has_value());
    CHECK_FALSE(IsLaterThanWindowsXp());
    CHECK_FALSE(IsWindows9x());
    CHECK_FALSE(IsWindows2000BeforeSp4());
}

TEST_CASE("the Windows 2000 answer is asked once and kept") {
    // Asked before the patch, so that an answer is already kept. A new question would now meet the
    // failing call, so the unchanged answer shows that none was asked.
    const bool first = IsWindows2000OrLater();
    CHECK(first);  // the system under test is newer
    ImportPatch patch(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW", &FailVersion);
    CHECK(IsWindows2000OrLater() == first);
}

// Says yes to a single question, the terminal suite by name, so a true answer also proves that the
// right mask and type were passed.
BOOL WINAPI SuiteIsTerminal(LPOSVERSIONINFOEXW info, DWORD type, DWORDLONG) {
    return type == VER_SUITENAME && info->wSuiteMask == VER_SUITE_TERMINAL;
}

TEST_CASE("without a printer the terminal-server answer is the system's suite mask") {
    ImportPatch patch(GetModuleHandleW(nullptr), "kernel32.dll", "VerifyVersionInfoW", &SuiteIsTerminal);
    REQUIRE(patch.active());
    CHECK(IsTerminalServer(nullptr));
}

BOOL WINAPI NeverMember(HANDLE, PSID, PBOOL member) {
    *member = FALSE;
    // TRUE means that the check itself worked; the membership answer is in the out parameter.
    return TRUE;
}

TEST_CASE("the administrator test asks the caller's token unless the context skips it") {
    CHECK(IsAdministrator());  // Wine's user belongs to the administrators group
    CHECK(IsContextAdministrator(nullptr));
    ImportPatch patch(GetModuleHandleW(nullptr), "advapi32.dll", "CheckTokenMembership", &NeverMember);
    REQUIRE(patch.active());
    PrinterContext context;
    CHECK_FALSE(IsContextAdministrator(&context));
    context.work.checkRights = false;
    CHECK(IsContextAdministrator(&context));
    CHECK_FALSE(IsContextAdministrator(nullptr));
}

TEST_CASE("the administrator test leaves a thread's impersonation in place") {
    REQUIRE(ImpersonateSelf(SecurityImpersonation));
    HANDLE token = nullptr;
    // A thread has a token of its own only while it impersonates, so whether this opens tells if
    // the impersonation is in place. The same question after IsAdministrator must get the same
    // answer.
    const bool impersonating = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token);
    if (token)
        CloseHandle(token);
    IsAdministrator();
    token = nullptr;
    CHECK(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) == impersonating);
    if (token)
        CloseHandle(token);
    // Ends the impersonation, so that later cases on this thread run under the process's own
    // token.
    RevertToSelf();
}

}  // namespace
}  // namespace kelm
