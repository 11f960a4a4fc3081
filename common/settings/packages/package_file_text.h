// The files of a settings package assembled in memory: whole sections taken from other files
// within a bound, keys set in place, and the file written once with every change.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_files/settings_file_text.h"

namespace kelm {

// The lines of section `name` in `image` (blank lines left out, each ended by CR LF), at most
// `limit` bytes of whole lines; empty when the image has no such section or it holds nothing.
std::string ReadSectionLines(std::string_view image, std::string_view name, std::size_t limit);

// The changes of one file, applied in order to its text as it stands when it is written.
class PackageFileText {
public:
    // Section `name` holds `lines` (ended by CR LF each) in place of its old lines; a section the
    // file lacks is added at its end.
    void PutSection(std::string_view name, std::string_view lines);
    // Keys set in section `name` as the system's profile writes set them (SetIniKeys).
    void SetKeys(std::string_view name, std::span<const IniKeyValue> keys);

    // The text after the changes.
    std::string Apply(std::string_view oldText) const;
    // Rewrites the file at `path` with the changes applied to its text (a missing file counts as
    // empty); true when the new file is in place.
    bool Write(std::wstring_view path) const;

private:
    struct Change {
        std::string section;
        std::string lines;              // a whole section's lines
        std::vector<IniKeyValue> keys;  // or the keys to set
        bool whole = false;
    };
    std::vector<Change> changes_;
};

}  // namespace kelm
