// Stand-ins for the environment tests: a registry of the test's own for the driver's keys, and
// spooler answers that name a driver folder, an environment or a print server of the test's
// choosing. Each patches this program's import slots for its lifetime; one of a kind at a time.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import_patch.h"

namespace kelm::test {

// Keys under HKEY_LOCAL_MACHINE\SOFTWARE\TOVEK, and the keys added with AddKey, live here and
// nowhere else: a key that was not added is missing. Other keys go to the real registry. The
// modules whose imports are patched are this program (where the statically linked core imports)
// unless others are named, such as a loaded library of the package; they all see one registry.
class FakeRegistry {
public:
    explicit FakeRegistry(std::vector<HMODULE> modules = {GetModuleHandleW(nullptr)});
    ~FakeRegistry();
    FakeRegistry(const FakeRegistry&) = delete;
    FakeRegistry& operator=(const FakeRegistry&) = delete;

    void AddKey(const std::wstring& key);
    void SetValue(const std::wstring& key, const std::wstring& name, DWORD type, std::vector<std::byte> data);
    void SetText(const std::wstring& key, const std::wstring& name, std::wstring_view text,
                 DWORD type = REG_SZ);
    void SetDword(const std::wstring& key, const std::wstring& name, DWORD value);

    struct Value {
        DWORD type = REG_NONE;
        std::vector<std::byte> data;
    };
    // The value as the code under test left it.
    std::optional<Value> Get(const std::wstring& key, const std::wstring& name) const;
    std::optional<std::wstring> GetText(const std::wstring& key, const std::wstring& name) const;

    // Whether every module's registry imports now lead here.
    bool active() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

// Driver information whose pDriverPath lies in `driverFolder` (with its final backslash) and,
// when given, whose pEnvironment is `environment`.
class DriverInfoStandIn {
public:
    explicit DriverInfoStandIn(std::wstring driverFolder, std::wstring environment = {});
    ~DriverInfoStandIn();
    DriverInfoStandIn(const DriverInfoStandIn&) = delete;
    DriverInfoStandIn& operator=(const DriverInfoStandIn&) = delete;

private:
    std::unique_ptr<ImportPatch> patch_;
};

// Printer information that names a print server for `printer` (a connection) and for no other.
class ServerConnectionStandIn {
public:
    explicit ServerConnectionStandIn(HANDLE printer);
    ~ServerConnectionStandIn();
    ServerConnectionStandIn(const ServerConnectionStandIn&) = delete;
    ServerConnectionStandIn& operator=(const ServerConnectionStandIn&) = delete;

private:
    std::unique_ptr<ImportPatch> patch_;
};

// A GetVersionExW that answers Windows NT `major`.`minor`, for an ImportPatch that a test program
// holds from its start.
template <DWORD major, DWORD minor>
BOOL WINAPI ReportWindowsNt(LPOSVERSIONINFOW info) {
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

// The Windows form (Z:\...) of a path of the build machine.
std::wstring HostPathForWine(std::string_view hostPath);

}  // namespace kelm::test
