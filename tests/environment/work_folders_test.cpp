// Which work folder holds the settings files, and how the machine folder is made and secured.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::FakeRegistry;
using test::ServerConnectionStandIn;
using test::TestFolder;
using test::TestPrinter;

void SetClientFolder(HANDLE printer, const std::wstring& value) {
    REQUIRE(SetPrinterDataW(printer, const_cast<LPWSTR>(kClientWorkFolderValue), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(value.c_str())),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS);
}

TEST_CASE("the machine work folder is the administrator's, else the root of the system drive") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    const std::wstring system = GetSystemFolder();
    CHECK(GetDefaultMachineWorkFolder() == system.substr(0, 3) + L"_kelm");
    CHECK(FindMachineWorkFolderOfPrinter(printer.handle()) == GetDefaultMachineWorkFolder());
    CHECK(GetMachineWorkFolderOfPrinter(printer.handle()) == GetDefaultMachineWorkFolder());
    registry.SetText(kDriverKey, kMachineWorkFolderValue, L"");
    CHECK(GetMachineWorkFolder(ContextOn(printer.handle())) == GetDefaultMachineWorkFolder());
    registry.SetText(kDriverKey, kMachineWorkFolderValue, L"D:\\Admin\\kelm work");
    CHECK(FindMachineWorkFolder(ContextOn(printer.handle())) == L"D:\\Admin\\kelm work");
}

TEST_CASE("a connection takes the server printer's client folder; a local printer never asks") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder base;
    FakeRegistry registry;
    registry.SetText(kDriverKey, kMachineWorkFolderValue, L"D:\\Admin\\_kelm");
    SetClientFolder(printer.handle(), base.path());
    CHECK(FindMachineWorkFolderOfPrinter(printer.handle()) == L"D:\\Admin\\_kelm");
    ServerConnectionStandIn connection(printer.handle());
    CHECK(FindMachineWorkFolderOfPrinter(printer.handle()) == base.path() + L"\\_kelm");
    SetClientFolder(printer.handle(), base.File(L"missing"));
    CHECK(FindMachineWorkFolderOfPrinter(printer.handle()) == L"D:\\Admin\\_kelm");
    CHECK(ReadWorkFolderFromPrinterData(printer.handle(), L"NoSuchValue").result == FolderLookup::NotFound);
}

TEST_CASE("a client folder text names a base folder that must exist, or the user's work folder") {
    TestFolder base;
    const std::wstring windows = GetWindowsFolder();
    const std::wstring user = GetCurrentUserWorkFolder();
    REQUIRE(!user.empty());
    // The test folder as seen from the Windows folder: up to the drive, then down.
    const std::wstring fromWindows = L"%SystemRoot%\\..\\" + base.path().substr(3);
    struct Case {
        std::wstring value;
        FolderLookup result;
        std::wstring folder;
    };
    const Case cases[] = {
        {fromWindows, FolderLookup::Found, windows + L"\\..\\" + base.path().substr(3) + L"\\_kelm"},
        {L"%SYSTEMROOT%\\no such kelm folder", FolderLookup::NotFound, L""},
        {L"%userprofile%\\ignored", FolderLookup::Found, user},
        {base.path(), FolderLookup::Found, base.path() + L"\\_kelm"},
        {base.path() + L"\\", FolderLookup::Found, base.path() + L"\\_kelm"},
        {base.File(L"missing"), FolderLookup::NotFound, L""},
        {L"", FolderLookup::NotFound, L""},
        {base.path() + L"\\" + std::wstring(kPathChars - 47 - base.path().size() - 1, L'n'), FolderLookup::NotFound,
         L""},
    };
    for (const Case& entry : cases) {
        CAPTURE(entry.value);
        ClientWorkFolder found = ResolveClientWorkFolder(entry.value);
        CHECK(found.result == entry.result);
        CHECK(found.folder == entry.folder);
    }
}

TEST_CASE("the user's work folder is in the profile, or beside a settings ini already built") {
    const std::wstring profile = GetUserProfileFolder();
    REQUIRE(!profile.empty());
    CHECK(GetFileAttributesW(profile.c_str()) != INVALID_FILE_ATTRIBUTES);
    CHECK(GetCurrentUserWorkFolder() == profile + L"\\_kelm");
    PrinterContext context = ContextOn(nullptr);
    CHECK(GetUserWorkFolder(context) == profile + L"\\_kelm");
    context.work.settingsIniPath = L"D:\\Users\\ann\\_kelm\\TK2ET170.ini";
    CHECK(GetUserWorkFolder(context) == L"D:\\Users\\ann\\_kelm");
    context.work.settingsIniPath = L"TK2ET170.ini";
    CHECK(GetUserWorkFolder(context) == profile + L"\\_kelm");
}

// The one access entry of a folder's list, when it has exactly one.
std::optional<ACCESS_ALLOWED_ACE> OnlyAccessEntry(const std::wstring& path) {
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    std::vector<DWORD> block(needed / sizeof(DWORD) + 1);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* acl = nullptr;
    void* entry = nullptr;
    if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, block.data(), needed, &needed) ||
        !GetSecurityDescriptorDacl(block.data(), &present, &acl, &defaulted) || !present || acl == nullptr ||
        acl->AceCount != 1 || !GetAce(acl, 0, &entry))
        return std::nullopt;
    return *static_cast<ACCESS_ALLOWED_ACE*>(entry);
}

TEST_CASE("the machine work folder is made hidden, with Everyone's full access inherited by its files") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder base;
    FakeRegistry registry;
    const std::wstring folder = base.File(L"_kelm");
    registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
    CHECK(CreateMachineWorkFolder(printer.handle()));
    CHECK(CreateMachineWorkFolderOfContext(ContextOn(printer.handle())));  // an existing folder counts
    DWORD attributes = GetFileAttributesW(folder.c_str());
    CHECK((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    CHECK((attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
    auto entry = OnlyAccessEntry(folder);
    REQUIRE(entry.has_value());
    CHECK(entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE);
    CHECK(entry->Header.AceFlags == (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));
    CHECK(entry->Mask == 0x1F01FF);

    HANDLE file = CreateFileW((folder + L"\\TK00C170.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    CloseHandle(file);
    CHECK(ApplyWorkFolderSecurity(ContextOn(printer.handle())));
    CHECK(OnlyAccessEntry(folder + L"\\TK00C170.ini").has_value());

    registry.SetText(kDriverKey, kMachineWorkFolderValue, base.File(L"no\\such\\_kelm"));
    CHECK_FALSE(CreateMachineWorkFolder(printer.handle()));
}

}  // namespace
}  // namespace kelm
