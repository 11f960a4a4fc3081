// The install-stamp keys of a printer's section in a settings ini, shared by the stamp writer,
// the state check and the upgrades:
//   DrvInstTime       local time of the latest stamp, 14 digits (year, month, day, hour, minute, second)
//   DrvFirstInstTime  the same, written by the stamp of the first installation only
//   DrvInstType       InstallType, decimal
//   DrvInstVersion    the model record's driver-version text, such as 4.88
//   KstVersion        the model's settings version, decimal (client upgrades)
#pragma once

#include <cstddef>

namespace kelm::stamp_keys {

inline constexpr wchar_t kInstallTime[] = L"DrvInstTime";
inline constexpr wchar_t kFirstInstallTime[] = L"DrvFirstInstTime";
inline constexpr wchar_t kInstallType[] = L"DrvInstType";
inline constexpr wchar_t kInstallVersion[] = L"DrvInstVersion";

inline constexpr std::size_t kTimeDigits = 14;
// Room for a stamp text as it is read back; longer texts are cut, and only the first kTimeDigits
// characters of a time are compared.
inline constexpr std::size_t kStampTextChars = 64;

}  // namespace kelm::stamp_keys
