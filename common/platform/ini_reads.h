// The scope within which each ini section is asked of the system once.
//
// The system looks a key up by searching its parse of the whole file, section after section; in a
// settings ini that keeps a section for every printer ever set up, each read costs that search.
// Within a scope the first read of a section lists the whole section in one call, and the reads
// after it are answered from that listing with the system's own rules for a key read.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/ini_section.h"
#include "platform/read_scope.h"

namespace kelm {

struct KeptIniSections;

// While a scope lives on a thread, ReadIniString and ReadIniInt of a key answer from the kept
// listing of its section. Scopes nest; the outermost one drops what was kept. A write through
// WriteIniString forgets everything kept, and a listing whose file has changed size or write time
// since it was taken is taken again, so that a file rewritten by other means is read anew.
class IniReadScope {
public:
    IniReadScope();
    ~IniReadScope();

private:
    ReadScope<KeptIniSections> scope_;
};

// Forgets every section the current scope keeps.
void ForgetIniReads();

// The keys of `section` (a sanitised, terminated name) of `path` as the system lists them, under
// the file's lock; nothing when the section needs more room than a listing is given.
std::optional<IniSectionKeys> ListIniSection(const wchar_t* section, const wchar_t* path);

// What GetPrivateProfileStringW copies for `key` of the kept `section` of `path` into `capacity`
// characters, valid until the next read or write of an ini. Nothing outside a scope, for a key
// that a listing leaves out, or when the file or its section cannot be listed whole; the caller
// then asks the system.
std::optional<std::wstring_view> ReadKeptIniString(const wchar_t* section, const wchar_t* key,
                                                   const wchar_t* defaultValue, std::size_t capacity,
                                                   const wchar_t* path);

}  // namespace kelm
