// Reading and writing single registry values.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kelm {

// The value's bytes into `data`; the number of bytes read, or empty when the key or value is
// missing or `data` is too small. `type` receives the value's type.
std::optional<DWORD> ReadRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* name,
                                       std::span<std::byte> data, DWORD* type = nullptr);

// Writes the value, creating the key when it is missing.
bool WriteRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD type,
                        std::span<const std::byte> data);

// A text value read with a buffer of `capacityBytes`, up to its first zero; empty when it cannot
// be read. The stored data need not be terminated.
std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subkey, const wchar_t* name,
                                             std::size_t capacityBytes);

// Writes a REG_SZ of 2 x (length + 1) bytes.
bool WriteRegistryText(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring_view text);

// Wide text in a byte block, up to its first zero or the block's end.
std::wstring TextFromBytes(std::span<const std::byte> bytes);

}  // namespace kelm
