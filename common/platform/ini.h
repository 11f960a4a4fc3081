// The three wrappers through which every ini file of the driver is read and written.
//
// Section names are sanitised first: '[' and ']' become ',' so that a printer name such as
// Office [2nd floor] can name its section (Office ,2nd floor,). A section name longer than 260
// characters, or an empty ini path, is refused: reads give their defaults, writes fail.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_section.h"

namespace kelm {

inline constexpr std::size_t kSectionChars = 261;  // the longest section name with its terminator

// GetPrivateProfileIntW on the sanitised section.
UINT ReadIniInt(std::wstring_view section, const wchar_t* key, INT defaultValue, std::wstring_view iniPath);

// GetPrivateProfileStringW on the sanitised section into `buffer`; the number of characters
// copied. A null key lists the section's keys. Refused input copies the default (cut to fit).
std::size_t ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                          std::span<wchar_t> buffer, std::wstring_view iniPath);

// The same, as a text of at most `capacity` - 1 characters.
std::wstring ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                           std::size_t capacity, std::wstring_view iniPath);

// WritePrivateProfileStringW on the sanitised section, then a flush of the system's profile
// cache so the file is written at once. A value ends at its first line break, so that no text
// can start a key or section of its own. A null value deletes the key, a null key the whole
// section. The result is that of the write.
bool WriteIniString(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                    std::wstring_view iniPath);

// WriteIniString that leaves the file's last-write time as it was. A missing file is created.
bool WriteIniKeepingFileTime(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                             std::wstring_view iniPath);

// The reads of one ini file for one piece of work, such as a load of the stored settings: each
// section is asked of the system once, with GetPrivateProfileSectionW when its first key is
// read, and each key is then answered from that listing as ReadIniString would have answered at
// that moment. Writes to the file, by this process or another, show in the sections read after
// them; a section already read keeps what it listed. Refused input gives the defaults, as there.
class IniFileSnapshot {
public:
    explicit IniFileSnapshot(std::wstring_view iniPath) : path_(iniPath) {}

    const std::wstring& path() const { return path_; }

    // ReadIniString of the key; a null key (the section's key names) and a key that begins with
    // ';' are asked of the system.
    std::wstring ReadString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                            std::size_t capacity);

private:
    struct Section {
        std::wstring name;                   // sanitised
        std::optional<IniSectionKeys> keys;  // nothing: too long to list, read key by key
    };

    const Section* FindOrRead(std::wstring_view section);

    std::wstring path_;
    std::vector<Section> sections_;
};

}  // namespace kelm
