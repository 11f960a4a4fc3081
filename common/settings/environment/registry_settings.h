// The driver's registry values and the two values of the spooler's own driver key it reads.
//
// All keys are under HKEY_LOCAL_MACHINE. Reads that fail give an empty result; nothing is cached.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr wchar_t kDriverKey[] = L"SOFTWARE\\TOVEK\\KelmDrv";
inline constexpr wchar_t kMachineWorkFolderValue[] = L"_KELMDirectory";  // full path with its "_kelm"
inline constexpr wchar_t kSpoolFolderValue[] = L"SpoolDirectory";
inline constexpr wchar_t kPrintLogKey[] = L"Software\\TOVEK\\PrintLog";
inline constexpr wchar_t kLogFolderValue[] = L"LogFileDirectory";
inline constexpr wchar_t kMaxLogSizeValue[] = L"MaxLogFileSize";
inline constexpr wchar_t kCustomSetupKey[] = L"Software\\TOVEK\\KelmDrvCustomSetup";
inline constexpr wchar_t kSaveDeviceSetupValue[] = L"SaveDeviceSetup";
inline constexpr wchar_t kJobBindingKey[] = L"Software\\TOVEK\\Plovanet\\Drenkoll";
inline constexpr wchar_t kInstallCountValue[] = L"INSTALL_COUNT";

// Bytes the driver reads of a text value: 260 wide characters.
inline constexpr std::size_t kRegistryTextBytes = 520;
inline constexpr std::uint32_t kDefaultMaxLogFileSize = 64;

// A value of the driver key into `data`.
bool ReadDriverRegistryValue(const wchar_t* name, std::span<std::byte> data);
// A text value of the driver key (up to kRegistryTextBytes); empty when missing.
std::wstring ReadDriverRegistryText(const wchar_t* name);
// Writes a REG_SZ into the driver key, creating the key.
bool WriteDriverRegistryValue(const wchar_t* name, std::wstring_view text);

bool ReadMachineRegistryValue(const wchar_t* subkey, const wchar_t* name, std::span<std::byte> data);
bool WriteMachineRegistryValue(const wchar_t* subkey, const wchar_t* name, std::span<const std::byte> data,
                               DWORD type);

// Creates the print-log values that are missing: the log folder (Windows folder + "\temp\PrintLog",
// also when the stored one is empty) and the largest log size (64).
bool EnsurePrintLogSettings();

// The custom set-up flag: on when the first 16-bit unit of "SaveDeviceSetup" is 1 (a REG_DWORD 1
// or the bytes 01 00; the text "1" is off).
bool IsSaveDeviceSetupOn();

// Companion applications whose installation the driver asks about.
enum class CompanionApp : int {
    JobBinding = 2,
};

// True for the job-binding application when its install count exists and is nonzero; false for
// every other kind.
bool IsCompanionAppInstalled(int kind);

// The spooler's "Driver" value of a driver (the file name of its rendering library), from its
// Version-3 key (Version-2 before Windows 2000). Empty when not found.
std::wstring ReadSpoolerDriverValue(std::wstring_view driverName, const PrinterContext& context);

// The spooler's "Help File" value, as ReadSpoolerDriverValue; when not found there, once more from
// the Version-2 key.
std::wstring ReadSpoolerHelpFile(std::wstring_view driverName, const PrinterContext& context);

}  // namespace kelm
