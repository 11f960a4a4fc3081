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

bool IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void ApplyToEntries(const std::wstring& folder, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
                    unsigned scope) {
    FolderListing listing(JoinPath(folder, L"*.*"));
    while (listing.Next()) {
        std::wstring path = listing.EntryPath();
        if (path.empty() || listing.IsLink())
            continue;
        if (!listing.IsFolder()) {
            SetFileSecurityW(path.c_str(), what, descriptor);
            continue;
        }
        if (scope & SecurityScope::Subfolders)
            SetFileSecurityW(path.c_str(), what, descriptor);
        if (scope & SecurityScope::SubfolderItems)
            ApplyToEntries(path, what, descriptor, scope);
    }
}

bool Apply(std::wstring_view folder, SECURITY_INFORMATION what, PSECURITY_DESCRIPTOR descriptor,
           unsigned scope) {
    std::wstring path(folder);
    if (path.empty() || IsLink(path))
        return false;
    SetFileSecurityW(path.c_str(), what, descriptor);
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
