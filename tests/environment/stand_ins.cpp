#include "stand_ins.h"

#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace kelm::test {
namespace {

constexpr std::wstring_view kOwnedKeyRoot = L"software\\tovek";
constexpr std::uintptr_t kFakeKeyBase = 0x7e570000;
constexpr std::uintptr_t kFakeKeyStep = 4;
constexpr wchar_t kServerName[] = L"\\\\kelmserver";

struct RegistryState {
    std::map<std::wstring, std::map<std::wstring, FakeRegistry::Value>> keys;
    std::vector<std::wstring> opened;  // index = fake handle number
};
RegistryState* registry = nullptr;

decltype(&RegOpenKeyExW) realOpenKey = nullptr;
decltype(&RegCreateKeyExW) realCreateKey = nullptr;
decltype(&RegQueryValueExW) realQueryValue = nullptr;
decltype(&RegSetValueExW) realSetValue = nullptr;
decltype(&RegCloseKey) realCloseKey = nullptr;

std::wstring Normal(std::wstring_view text) {
    std::wstring lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    while (!lower.empty() && lower.back() == L'\\')
        lower.pop_back();
    return lower;
}

bool Owns(HKEY root, const wchar_t* subkey) {
    if (root != HKEY_LOCAL_MACHINE || subkey == nullptr)
        return false;
    std::wstring key = Normal(subkey);
    return key.rfind(kOwnedKeyRoot, 0) == 0 || registry->keys.count(key) != 0;
}

HKEY Handle(const std::wstring& key) {
    registry->opened.push_back(key);
    return reinterpret_cast<HKEY>(kFakeKeyBase + (registry->opened.size() - 1) * kFakeKeyStep);
}

const std::wstring* KeyOf(HKEY handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value < kFakeKeyBase || (value - kFakeKeyBase) % kFakeKeyStep != 0)
        return nullptr;
    std::size_t index = (value - kFakeKeyBase) / kFakeKeyStep;
    return index < registry->opened.size() ? &registry->opened[index] : nullptr;
}

LSTATUS WINAPI FakeOpenKey(HKEY root, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY result) {
    if (!Owns(root, subkey))
        return realOpenKey(root, subkey, options, access, result);
    std::wstring key = Normal(subkey);
    if (registry->keys.count(key) == 0)
        return ERROR_FILE_NOT_FOUND;
    *result = Handle(key);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI FakeCreateKey(HKEY root, LPCWSTR subkey, DWORD reserved, LPWSTR keyClass, DWORD options,
                             REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY result,
                             LPDWORD disposition) {
    if (!Owns(root, subkey))
        return realCreateKey(root, subkey, reserved, keyClass, options, access, security, result,
                             disposition);
    std::wstring key = Normal(subkey);
    registry->keys[key];
    *result = Handle(key);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI FakeQueryValue(HKEY handle, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                              LPDWORD size) {
    const std::wstring* key = KeyOf(handle);
    if (key == nullptr)
        return realQueryValue(handle, name, reserved, type, data, size);
    const auto& values = registry->keys[*key];
    auto found = values.find(Normal(name != nullptr ? name : L""));
    if (found == values.end())
        return ERROR_FILE_NOT_FOUND;
    const FakeRegistry::Value& value = found->second;
    if (type != nullptr)
        *type = value.type;
    DWORD length = static_cast<DWORD>(value.data.size());
    if (data != nullptr && (size == nullptr || *size < length)) {
        if (size != nullptr)
            *size = length;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr)
        std::memcpy(data, value.data.data(), length);
    if (size != nullptr)
        *size = length;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI FakeSetValue(HKEY handle, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
    const std::wstring* key = KeyOf(handle);
    if (key == nullptr)
        return realSetValue(handle, name, reserved, type, data, size);
    auto* bytes = reinterpret_cast<const std::byte*>(data);
    registry->keys[*key][Normal(name != nullptr ? name : L"")] = {
        type, std::vector<std::byte>(bytes, bytes + size)};
    return ERROR_SUCCESS;
}

LSTATUS WINAPI FakeCloseKey(HKEY handle) {
    return KeyOf(handle) != nullptr ? ERROR_SUCCESS : realCloseKey(handle);
}

// The real function is the one the first patched module held.
template <class Function>
std::unique_ptr<ImportPatch> Patch(HMODULE module, const char* dll, const char* name, Function* replacement,
                                   Function*& real) {
    auto patch = std::make_unique<ImportPatch>(module, dll, name, replacement);
    if (real == nullptr)
        real = patch->template original<Function>();
    return patch;
}

template <class Function>
std::unique_ptr<ImportPatch> Patch(const char* dll, const char* name, Function* replacement,
                                   Function*& real) {
    real = nullptr;
    return Patch(GetModuleHandleW(nullptr), dll, name, replacement, real);
}

std::wstring standInDriverPath;
std::wstring standInEnvironment;
decltype(&GetPrinterDriverW) realGetPrinterDriver = nullptr;

BOOL WINAPI ReportDriverInfo(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                             LPDWORD needed) {
    BOOL read = realGetPrinterDriver(printer, environment, level, buffer, size, needed);
    if (read && buffer != nullptr && (level == 2 || level == 3)) {
        auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer);
        info->pDriverPath = standInDriverPath.data();
        if (!standInEnvironment.empty())
            info->pEnvironment = standInEnvironment.data();
    }
    return read;
}

HANDLE connectionPrinter = nullptr;
decltype(&GetPrinterW) realGetPrinter = nullptr;

BOOL WINAPI ReportConnection(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    BOOL read = realGetPrinter(printer, level, buffer, size, needed);
    if (read && buffer != nullptr && printer == connectionPrinter) {
        if (level == 2)
            reinterpret_cast<PRINTER_INFO_2W*>(buffer)->pServerName = const_cast<LPWSTR>(kServerName);
        if (level == 4)
            reinterpret_cast<PRINTER_INFO_4W*>(buffer)->pServerName = const_cast<LPWSTR>(kServerName);
    }
    return read;
}

}  // namespace

FakeRegistry::FakeRegistry(std::vector<HMODULE> modules) {
    registry = new RegistryState;
    realOpenKey = nullptr;
    realCreateKey = nullptr;
    realQueryValue = nullptr;
    realSetValue = nullptr;
    realCloseKey = nullptr;
    for (HMODULE module : modules) {
        patches_.push_back(Patch(module, "advapi32.dll", "RegOpenKeyExW", &FakeOpenKey, realOpenKey));
        patches_.push_back(Patch(module, "advapi32.dll", "RegCreateKeyExW", &FakeCreateKey, realCreateKey));
        patches_.push_back(
            Patch(module, "advapi32.dll", "RegQueryValueExW", &FakeQueryValue, realQueryValue));
        patches_.push_back(Patch(module, "advapi32.dll", "RegSetValueExW", &FakeSetValue, realSetValue));
        patches_.push_back(Patch(module, "advapi32.dll", "RegCloseKey", &FakeCloseKey, realCloseKey));
    }
}

bool FakeRegistry::active() const {
    return !patches_.empty() &&
           std::all_of(patches_.begin(), patches_.end(), [](const auto& patch) { return patch->active(); });
}

FakeRegistry::~FakeRegistry() {
    while (!patches_.empty())
        patches_.pop_back();
    delete registry;
    registry = nullptr;
}

void FakeRegistry::AddKey(const std::wstring& key) { registry->keys[Normal(key)]; }

void FakeRegistry::SetValue(const std::wstring& key, const std::wstring& name, DWORD type,
                            std::vector<std::byte> data) {
    registry->keys[Normal(key)][Normal(name)] = {type, std::move(data)};
}

void FakeRegistry::SetText(const std::wstring& key, const std::wstring& name, std::wstring_view text,
                           DWORD type) {
    auto* bytes = reinterpret_cast<const std::byte*>(text.data());
    std::vector<std::byte> data(bytes, bytes + text.size() * sizeof(wchar_t));
    data.resize(data.size() + sizeof(wchar_t));
    SetValue(key, name, type, std::move(data));
}

void FakeRegistry::SetDword(const std::wstring& key, const std::wstring& name, DWORD value) {
    auto* bytes = reinterpret_cast<const std::byte*>(&value);
    SetValue(key, name, REG_DWORD, std::vector<std::byte>(bytes, bytes + sizeof value));
}

std::optional<FakeRegistry::Value> FakeRegistry::Get(const std::wstring& key,
                                                     const std::wstring& name) const {
    auto found = registry->keys.find(Normal(key));
    if (found == registry->keys.end())
        return std::nullopt;
    auto value = found->second.find(Normal(name));
    if (value == found->second.end())
        return std::nullopt;
    return value->second;
}

std::optional<std::wstring> FakeRegistry::GetText(const std::wstring& key, const std::wstring& name) const {
    auto value = Get(key, name);
    if (!value)
        return std::nullopt;
    std::wstring text(value->data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), value->data.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

DriverInfoStandIn::DriverInfoStandIn(std::wstring driverFolder, std::wstring environment) {
    standInDriverPath = std::move(driverFolder) + L"TK2EE100.dll";
    standInEnvironment = std::move(environment);
    patch_ = Patch("winspool.drv", "GetPrinterDriverW", &ReportDriverInfo, realGetPrinterDriver);
}

DriverInfoStandIn::~DriverInfoStandIn() = default;

ServerConnectionStandIn::ServerConnectionStandIn(HANDLE printer) {
    connectionPrinter = printer;
    patch_ = Patch("winspool.drv", "GetPrinterW", &ReportConnection, realGetPrinter);
}

ServerConnectionStandIn::~ServerConnectionStandIn() { connectionPrinter = nullptr; }

std::wstring HostPathForWine(std::string_view hostPath) {
    std::wstring path = L"Z:";
    for (char c : hostPath)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

}  // namespace kelm::test
