// The names inside a settings package: its folder, its files and the section that every file of
// it carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/packages/settings_packages.h"

namespace kelm {

inline constexpr std::size_t kBase36CodeDigits = 6;
// The subfolder of the machine work folder that holds the package folders.
inline constexpr std::wstring_view kPackagesFolderName = L"kelm";
inline constexpr std::wstring_view kListExtension = L"lst";
inline constexpr std::wstring_view kPresetExtension = L"ksd";
inline constexpr std::wstring_view kQualityExtension = L"ksq";
inline constexpr wchar_t kScenarioSectionName[] = L"ScenarioInstallData";

// Digit `value` of a code: '0'-'9', then 'A'-'Z' (values 0-35).
constexpr wchar_t Base36Digit(std::uint32_t value) {
    return value < 10 ? static_cast<wchar_t>(L'0' + value) : static_cast<wchar_t>(L'A' + (value - 10));
}
inline constexpr std::size_t kBase36DigitCount = 36;

// "K<code>1.ksb".
std::wstring PackageFileName(const Base36Code& code);
// "K<code><digit of index>.ksd" and, with the code one up, ".ksq".
std::wstring PresetFileName(const Base36Code& code, std::size_t index);
std::wstring QualityFileName(const Base36Code& qualityCode, std::size_t index);
// The code in a package path's file name, when that is a package's.
std::optional<Base36Code> PackageCodeOf(std::wstring_view packagePath);

}  // namespace kelm
