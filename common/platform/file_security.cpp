#include "platform/file_security.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/handles.h"
#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr BYTE kInheritToAll = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
constexpr DWORD kAllFileAccess = FILE_ALL_ACCESS;  // 0x1F01FF

// The entry itself, opened to set its security: a link or junction in its place is opened as
// such, never followed.
UniqueFileHandle OpenEntry(const std::wstring& path, SECURITY_INFORMATION what) {
    DWORD access = FILE_READ_ATTRIBUTES;
    if (what & OWNER_SECURITY_INFORMATION)
        access |= WRITE_OWNER;
    if (what & DACL_SECURITY_INFORMATION)
        access |= WRITE_DAC;
    return UniqueFileHandle(
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// True for an entry that belongs to the folder alone: not a link or junction, and not a second
// name of a file elsewhere (a hard link would carry the change out of the folder).
bool IsOwnEntry(HANDLE entry) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || info.nNumberOfLinks == 1;
}

// Sets the security on the handle that was checked, so that nothing put in the entry's place in
// between receives it. False when the entry is not the folder's own; a failing set is not
// reported.
bool SetEntrySecurity(const std::wstring& path, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor) {
    UniqueFileHandle entry = OpenEntry(path, what);
    if (!entry)
        return true;
    if (!IsOwnEntry(entry.get()))
        return false;
    SetKernelObjectSecurity(entry.get(), what, descriptor);
    return true;
}

void ApplyToEntries(const std::wstring& folder, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                    unsigned scope) {
    FolderListing listing(JoinPath(folder, L"*.*"));
    while (listing.Next()) {
        std::wstring path = listing.EntryPath();
        if (path.empty() || listing.IsLink())
            continue;
        if (!listing.IsFolder()) {
            SetEntrySecurity(path, what, descriptor);
            continue;
        }
        bool own = (scope & SecurityScope::Subfolders) == 0 || SetEntrySecurity(path, what, descriptor);
        if (own && (scope & SecurityScope::SubfolderItems))
            ApplyToEntries(path, what, descriptor, scope);
    }
}

bool Apply(std::wstring_view folder, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
           unsigned scope) {
    std::wstring path(folder);
    if (path.empty() || !SetEntrySecurity(path, what, descriptor))
        return false;
    if ((scope & SecurityScope::FolderOnly) == 0)
        ApplyToEntries(path, what, descriptor, scope);
    return true;
}

UniqueSid WellKnownSid(SID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD first, DWORD second) {
    UniqueSid sid;
    if (!AllocateAndInitializeSid(&authority, count, first, second, 0, 0, 0, 0, 0, 0, sid.put()))
        sid.reset();
    return sid;
}

}  // namespace

bool SetAdministratorsOwner(std::wstring_view folder, unsigned scope) {
    UniqueSid administrators =
        WellKnownSid(SECURITY_NT_AUTHORITY, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS);
    SECURITY_DESCRIPTOR descriptor{};
    if (!administrators || !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor, administrators.get(), FALSE))
        return false;
    return Apply(folder, OWNER_SECURITY_INFORMATION, &descriptor, scope);
}

bool SetEveryoneFullAccess(std::wstring_view folder, unsigned scope) {
    UniqueSid everyone = WellKnownSid(SECURITY_WORLD_SID_AUTHORITY, 1, SECURITY_WORLD_RID, 0);
    if (!everyone)
        return false;
    DWORD entrySize = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(everyone.get());
    std::vector<DWORD> aclBlock((sizeof(ACL) + entrySize + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* acl = reinterpret_cast<ACL*>(aclBlock.data());
    SECURITY_DESCRIPTOR descriptor{};
    if (!InitializeAcl(acl, sizeof(ACL) + entrySize, ACL_REVISION) ||
        !AddAccessAllowedAceEx(acl, ACL_REVISION, kInheritToAll, kAllFileAccess, everyone.get()) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
        return false;
    return Apply(folder, DACL_SECURITY_INFORMATION, &descriptor, scope);
}

}  // namespace kelm
