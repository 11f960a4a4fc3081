/*
 * Reads or writes one registry value a call, opening the key anew each time with no more access
 * than that call needs. The text functions are layers over the byte functions: a read ends in
 * TextFromBytes, which cuts at the first zero, and a write adds the terminator first.
 */
#include "platform/registry.h"

#include <cstring>
#include <vector>

#include "platform/handles.h"

namespace kelm {

std::optional<DWORD> ReadRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* name,
                                       std::span<std::byte> data, DWORD* type) {
    UniqueRegistryKey key;
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    // Holds the room on the way in and the value's length on the way out. A value that does not
    // fit makes the query fail, so a partial value is not reported as read.
    DWORD size = static_cast<DWORD>(data.size());
    DWORD valueType = REG_NONE;
    if (RegQueryValueExW(key.get(), name, nullptr, &valueType, reinterpret_cast<LPBYTE>(data.data()),
                         &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != nullptr)
        *type = valueType;
    return size;
}

bool WriteRegistryValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD type,
                        std::span<const std::byte> data) {
    UniqueRegistryKey key;
    // Opens the key when it exists already, so existing values under it stay.
    if (RegCreateKeyExW(root, subkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    return RegSetValueExW(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

std::optional<std::wstring> ReadRegistryText(HKEY root, const wchar_t* subkey, const wchar_t* name,
                                             std::size_t capacityBytes) {
    std::vector<std::byte> data(capacityBytes);
    auto size = ReadRegistryValue(root, subkey, name, data);
    if (!size)
        return std::nullopt;
    return TextFromBytes(std::span<const std::byte>(data).first(*size));
}

bool WriteRegistryText(HKEY root, const wchar_t* subkey, const wchar_t* name, std::wstring_view text) {
    // The view need not end in a zero, so a terminated copy is made; ab is stored as 3 characters,
    // 6 bytes.
    std::wstring terminated(text);
    auto bytes = std::as_bytes(std::span<const wchar_t>(terminated.c_str(), terminated.size() + 1));
    return WriteRegistryValue(root, subkey, name, REG_SZ, bytes);
}

std::wstring TextFromBytes(std::span<const std::byte> bytes) {
    // An odd last byte is dropped: 5 bytes give 2 characters. Copying the bytes also spares the
    // block from having to be aligned for wchar_t.
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    return text;
}

}  // namespace kelm
