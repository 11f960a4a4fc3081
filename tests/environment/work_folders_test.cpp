// Which work folder holds the settings files, and how the machine folder is made and secured.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "import_patch.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "settings/persistence/printer_data_values.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::FakeRegistry;
using test::ImportPatch;
using test::ServerConnectionStandIn;
using test::TestFolder;
using test::TestPrinter;

void SetClientFolder(HANDLE printer, const std::wstring& value) {
    REQUIRE(SetPrinterDataW(printer, const_cast<LPWSTR>(PrinterDataName::kClientWorkFolder), REG_SZ,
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
        {base.path() + L"\\" + std::wstring(kPathChars - 47 - base.path().size() - 1, L'n'),
         FolderLookup::NotFound, L""},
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

// What SetKernelObjectSecurity was asked to set, by the path its handle was opened with.
struct SecurityCall {
    std::wstring path;
    SECURITY_INFORMATION what = 0;
    std::wstring owner;  // as S-1-5-...
    std::vector<ACCESS_ALLOWED_ACE> entries;
    WORD aclSize = 0;
    BYTE aclRevision = 0;
    BOOL daclDefaulted = TRUE;
};
std::vector<SecurityCall> securityCalls;

// The paths that the handles of the code under test were opened with, and the handles whose
// entry is to look like a second name of a file elsewhere.
std::map<HANDLE, std::wstring> openedPaths;
std::wstring hardLinkName;
decltype(&CreateFileW) realCreateFile = nullptr;
decltype(&GetFileInformationByHandle) realFileInformation = nullptr;

HANDLE WINAPI RecordOpen(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES attributes,
                         DWORD disposition, DWORD flags, HANDLE templateFile) {
    HANDLE handle = realCreateFile(path, access, share, attributes, disposition, flags, templateFile);
    if (handle != INVALID_HANDLE_VALUE)
        openedPaths[handle] = path;
    return handle;
}

BOOL WINAPI ReportHardLink(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
    const BOOL read = realFileInformation(file, info);
    const std::wstring& path = openedPaths[file];
    if (read && !hardLinkName.empty() && path.size() >= hardLinkName.size() &&
        path.compare(path.size() - hardLinkName.size(), hardLinkName.size(), hardLinkName) == 0)
        info->nNumberOfLinks = 2;
    return read;
}

std::wstring SidText(PSID sid) {
    std::wstring text = L"S-1-" + std::to_wstring(GetSidIdentifierAuthority(sid)->Value[5]);
    for (BYTE index = 0; index < *GetSidSubAuthorityCount(sid); ++index)
        text += L"-" + std::to_wstring(*GetSidSubAuthority(sid, index));
    return text;
}

BOOL WINAPI RecordSecurity(HANDLE entry, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
    SecurityCall call;
    call.path = openedPaths[entry];
    call.what = what;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if ((what & OWNER_SECURITY_INFORMATION) && GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) &&
        owner)
        call.owner = SidText(owner);
    BOOL present = FALSE;
    ACL* acl = nullptr;
    if ((what & DACL_SECURITY_INFORMATION) &&
        GetSecurityDescriptorDacl(descriptor, &present, &acl, &call.daclDefaulted) && present && acl) {
        call.aclSize = acl->AclSize;
        call.aclRevision = acl->AclRevision;
        for (DWORD index = 0; index < acl->AceCount; ++index) {
            void* entry = nullptr;
            if (GetAce(acl, index, &entry)) {
                call.entries.push_back(*static_cast<ACCESS_ALLOWED_ACE*>(entry));
                CHECK(SidText(&static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart) == L"S-1-1-0");
            }
        }
    }
    securityCalls.push_back(call);
    return TRUE;
}

std::vector<SecurityCall> CallsFor(const std::wstring& path) {
    std::vector<SecurityCall> calls;
    for (const SecurityCall& call : securityCalls)
        if (_wcsicmp(call.path.c_str(), path.c_str()) == 0)
            calls.push_back(call);
    return calls;
}

void CheckWorkFolderSecurity(const std::vector<SecurityCall>& calls) {
    REQUIRE(calls.size() == 2);
    CHECK(calls[0].what == OWNER_SECURITY_INFORMATION);
    CHECK(calls[0].owner == L"S-1-5-32-544");
    CHECK(calls[1].what == DACL_SECURITY_INFORMATION);
    CHECK_FALSE(calls[1].daclDefaulted);
    CHECK(calls[1].aclRevision == ACL_REVISION);
    CHECK(calls[1].aclSize == sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + 12);
    REQUIRE(calls[1].entries.size() == 1);
    CHECK(calls[1].entries[0].Header.AceType == ACCESS_ALLOWED_ACE_TYPE);
    CHECK(calls[1].entries[0].Header.AceFlags == (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));
    CHECK(calls[1].entries[0].Mask == 0x1F01FF);
}

TEST_CASE("the machine work folder is made hidden, owned by the administrators, open to Everyone") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder base;
    FakeRegistry registry;
    const std::wstring folder = base.File(L"_kelm");
    registry.SetText(kDriverKey, kMachineWorkFolderValue, folder);
    const HMODULE program = GetModuleHandleW(nullptr);
    ImportPatch open(program, "kernel32.dll", "CreateFileW", &RecordOpen);
    ImportPatch information(program, "kernel32.dll", "GetFileInformationByHandle", &ReportHardLink);
    ImportPatch security(program, "advapi32.dll", "SetKernelObjectSecurity", &RecordSecurity);
    REQUIRE(open.active());
    REQUIRE(information.active());
    REQUIRE(security.active());
    realCreateFile = open.original<std::remove_pointer_t<decltype(realCreateFile)>>();
    realFileInformation = information.original<std::remove_pointer_t<decltype(realFileInformation)>>();
    securityCalls.clear();
    CHECK(CreateMachineWorkFolder(printer.handle()));
    DWORD attributes = GetFileAttributesW(folder.c_str());
    CHECK((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    CHECK((attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
    CheckWorkFolderSecurity(CallsFor(folder));
    CHECK(securityCalls.size() == 2);  // the folder only

    HANDLE file = CreateFileW((folder + L"\\TK00C170.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    CloseHandle(file);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    securityCalls.clear();
    CHECK(CreateMachineWorkFolderOfContext(ContextOn(printer.handle())));  // an existing folder counts
    CHECK(securityCalls.size() == 2);
    securityCalls.clear();
    CHECK(ApplyWorkFolderSecurity(ContextOn(printer.handle())));
    CheckWorkFolderSecurity(CallsFor(folder));
    CheckWorkFolderSecurity(CallsFor(folder + L"\\TK00C170.ini"));
    CHECK(CallsFor(folder + L"\\sub").empty());

    // A second name of a file elsewhere keeps that file's security.
    HANDLE linked =
        CreateFileW((folder + L"\\linked.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(linked);
    hardLinkName = L"\\linked.ini";
    securityCalls.clear();
    CHECK(ApplyWorkFolderSecurity(ContextOn(printer.handle())));
    CheckWorkFolderSecurity(CallsFor(folder + L"\\TK00C170.ini"));
    CHECK(CallsFor(folder + L"\\linked.ini").empty());
    hardLinkName.clear();

    registry.SetText(kDriverKey, kMachineWorkFolderValue, base.File(L"no\\such\\_kelm"));
    CHECK_FALSE(CreateMachineWorkFolder(printer.handle()));
}

}  // namespace
}  // namespace kelm
