// Keys of one section of an ini file read in memory and gathered for a single rewrite of the
// same section of another ini: the install list's defaults reach the settings ini this way, one
// rewrite a section, so that a set-up cut off between files leaves each file whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// An ini file read whole; an unreadable file reads as one without sections.
class IniSource {
public:
    explicit IniSource(std::wstring_view path);
    std::string_view text() const { return text_; }

private:
    std::string text_;
};

class SectionKeyCopy {
public:
    SectionKeyCopy(const IniSource& source, std::wstring_view section);

    // The source's value of the key; nothing when the source lacks it.
    std::optional<std::string> Read(const wchar_t* key);
    // The source's value, also as an empty one where the source lacks the key.
    void Copy(const wchar_t* key);
    // Only a key the source holds, whatever its value.
    void CopyPresent(const wchar_t* key);
    // Only a key the source holds with a value.
    void CopyNonEmpty(const wchar_t* key);
    void Set(const wchar_t* key, std::string value);

    // Sets the gathered keys in the same section of `targetIni`, in the order they were gathered.
    // True when there was nothing to set or the rewrite was done.
    bool WriteInto(std::wstring_view targetIni);

private:
    SectionImage source_;
    std::string section_;
    std::vector<IniKeyValue> keys_;
};

}  // namespace kelm
