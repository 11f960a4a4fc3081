// A printer of the test's own whose machine work folder and user profile are test folders, so
// that the machine's and the user's settings ini are files of this test alone, and the answer
// that makes the process a terminal server.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "import_patch.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::test {

inline constexpr wchar_t kSettingsIniName[] = L"TK2ET170.ini";
inline constexpr wchar_t kAbsent[] = L"<absent>";

// The user-profile service of this program answers `profile` as the calling user's profile
// folder, for the lifetime of the stand-in.
class UserProfileStandIn {
public:
    explicit UserProfileStandIn(std::wstring profile);
    ~UserProfileStandIn();
    UserProfileStandIn(const UserProfileStandIn&) = delete;
    UserProfileStandIn& operator=(const UserProfileStandIn&) = delete;

private:
    std::unique_ptr<ImportPatch> patch_;
};

// Makes IsTerminalServerCached answer yes for the rest of the process: the first question is
// asked while the printer's driver folder is reported as a folder that holds the stand-in marker
// library. False when the process had its answer already, and it is no.
bool MakeProcessTerminalServer(HANDLE printer);

struct UpgradePrinter {
    TestPrinter printer;
    TestFolder root;
    FakeRegistry registry;
    std::wstring machineFolder = root.File(L"machine\\_kelm");
    std::wstring profileFolder = root.File(UniqueTestName(L"profile"));
    std::wstring userFolder = profileFolder + L"\\_kelm";
    std::wstring machineIni = machineFolder + L"\\" + kSettingsIniName;
    std::wstring userIni = userFolder + L"\\" + kSettingsIniName;
    UserProfileStandIn profile{profileFolder};

    UpgradePrinter();

    // The user's work folder, which the first copy of the machine's settings makes.
    void MakeUserFolder() const { CreateDirectoryW(userFolder.c_str(), nullptr); }

    HANDLE handle() const { return printer.handle(); }
    const std::wstring& section() const { return printer.name(); }

    std::wstring Read(const std::wstring& ini, const wchar_t* key, std::wstring_view inSection = {}) const;
    void Write(const std::wstring& ini, const wchar_t* key, const wchar_t* value,
               std::wstring_view inSection = {}) const;
    std::wstring Machine(const wchar_t* key) const { return Read(machineIni, key); }
    std::wstring User(const wchar_t* key) const { return Read(userIni, key); }
};

}  // namespace kelm::test
