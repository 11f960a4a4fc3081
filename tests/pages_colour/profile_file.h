// A colour profile file that the profile dialogs accept: the header fields that the list checks, in
// 128 bytes.
#pragma once

#include <cstdio>
#include <string>

namespace kelm::test {

// False when the file could not be written.
inline bool WriteProfileFile(const std::wstring& path) {
    std::string header(128, '\0');
    header.replace(4, 4, "TKMS");
    header.replace(12, 4, "prtr");
    header.replace(20, 4, "RGB ");
    header.replace(36, 4, "acsp");
    header.replace(48, 4, "TOVK");
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace kelm::test
