// The scope within which each ini section is asked of the system once.
//
// The system looks a key up by searching its parse of the whole file, section after section; in a
// settings ini that keeps a section for every printer ever set up, each read costs that search.
// Within a scope the first string read of a section takes the whole section in one call, and the
// reads after it are answered from that copy with the system's own rules for a found key.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace kelm {

// While a scope lives on a thread, ReadIniString of a key answers from the kept copy of its
// section. Scopes nest; the outermost one drops what was kept. A write through WriteIniString
// forgets everything kept, and a copy whose file has changed size or write time since it was
// taken is taken again, so that a file rewritten by other means is read anew.
class IniReadScope {
public:
    IniReadScope();
    ~IniReadScope();
    IniReadScope(const IniReadScope&) = delete;
    IniReadScope& operator=(const IniReadScope&) = delete;

    struct Kept;  // the sections, made with the first one kept

private:
    friend Kept* KeptSections();
    friend void ForgetIniReads();
    bool outermost_;
    std::unique_ptr<Kept> kept_;
};

// Forgets every section the current scope keeps.
void ForgetIniReads();

// The answer of GetPrivateProfileStringW for `key` of the kept `section` (a sanitised,
// terminated name) of `path` into `buffer`: the number of characters copied. Nothing outside a
// scope, or when the file or its section cannot be taken whole; the caller then asks the system.
std::optional<std::size_t> ReadKeptIniString(const wchar_t* section, const wchar_t* key,
                                             const wchar_t* defaultValue, std::span<wchar_t> buffer,
                                             const wchar_t* path);

}  // namespace kelm
