// The ini files of the driver set, read from this build's package folder, and the names the
// model gives them.
#pragma once

#include <windows.h>

#include <array>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelm/model.h"
#include "test_printer.h"

namespace kelm::test {

inline constexpr wchar_t kLanguage[] = L"us";  // the English library's language section

inline const wchar_t* const kInstallListName = GetModelDescriptor().model->installListName;
inline const wchar_t* const kInstallerIniName = GetModelDescriptor().model->installerIniName;
// The settings ini's name also names the driver ini in the driver folder.
inline const wchar_t* const kDriverIniName = GetModelDescriptor().model->settingsIniName;
inline const int kSettingsFileVersion = static_cast<int>(GetModelDescriptor().model->settingsFileVersion);

// "<stem><index>us", the section of one custom size or stamp.
inline std::wstring IndexedSection(std::wstring_view stem, int index) {
    return std::wstring(stem) + std::to_wstring(index) + kLanguage;
}

class DriverSetIni {
public:
    // The file of that name in the package folder.
    explicit DriverSetIni(std::wstring_view name) : path_(PackageFile(std::wstring(name).c_str())) {}
    static DriverSetIni AtPath(std::wstring path) {
        DriverSetIni ini({});
        ini.path_ = std::move(path);
        return ini;
    }

    const std::wstring& path() const { return path_; }

    // The value, empty when the key is missing.
    std::wstring Text(std::wstring_view section, const wchar_t* key) const {
        std::array<wchar_t, 1024> value{};
        GetPrivateProfileStringW(std::wstring(section).c_str(), key, L"", value.data(),
                                 static_cast<DWORD>(value.size()), path_.c_str());
        return value.data();
    }
    // The value as a number; kMissing when the key is missing.
    int Int(std::wstring_view section, const wchar_t* key) const {
        return static_cast<int>(
            GetPrivateProfileIntW(std::wstring(section).c_str(), key, kMissing, path_.c_str()));
    }
    bool HasSection(std::wstring_view section) const {
        std::array<wchar_t, 64> keys{};
        return GetPrivateProfileSectionW(std::wstring(section).c_str(), keys.data(),
                                         static_cast<DWORD>(keys.size()), path_.c_str()) > 0;
    }
    // The "key=value" lines of a section, in order.
    std::vector<std::pair<std::wstring, std::wstring>> Lines(std::wstring_view section) const;

    static constexpr int kMissing = -12345;

private:
    std::wstring path_;
};

inline std::vector<std::pair<std::wstring, std::wstring>> DriverSetIni::Lines(
    std::wstring_view section) const {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetPrivateProfileSectionW(std::wstring(section).c_str(), buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), path_.c_str());
    std::vector<std::pair<std::wstring, std::wstring>> lines;
    for (const wchar_t* line = buffer.data(); line < buffer.data() + length && *line != L'\0';
         line += std::wcslen(line) + 1) {
        const std::wstring_view text(line);
        const std::size_t equals = text.find(L'=');
        if (equals != std::wstring_view::npos)
            lines.emplace_back(std::wstring(text.substr(0, equals)), std::wstring(text.substr(equals + 1)));
    }
    return lines;
}

}  // namespace kelm::test
