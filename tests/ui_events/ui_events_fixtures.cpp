#include "ui_events_fixtures.h"

#include <winspool.h>

#include <algorithm>
#include <vector>

#include "platform/spooler.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

std::wstring WindowsPath(const char* hostPath) {
    std::wstring path = L"Z:";
    for (const char* c = hostPath; *c != '\0'; ++c)
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path;
}

const std::wstring gLongStringsLibrary = WindowsPath(KELM_LONG_STRINGS_LIBRARY);

}  // namespace

const wchar_t* const kLongStringsLibraryPath = gLongStringsLibrary.c_str();

std::wstring LongFixtureText() {
    std::wstring text;
    for (int run = 0; run < 30; ++run)
        text += L"0123456789";
    return text;
}

std::wstring LibraryNameOf(const std::wstring& helpFile) {
    const std::size_t dot = helpFile.rfind(L'.');
    return (dot == std::wstring::npos ? helpFile : helpFile.substr(0, dot)) + L".dll";
}

std::array<std::wstring, 3> LoadLibraryStrings(const std::wstring& library,
                                               std::span<const std::uint16_t, 3> ids) {
    std::array<std::wstring, 3> texts;
    HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        wchar_t text[261]{};
        LoadStringW(module, ids[i], text, 261);
        texts[i] = text;
    }
    FreeLibrary(module);
    return texts;
}

DriverFolderFile::DriverFolderFile(HANDLE printer, const wchar_t* source, const wchar_t* name)
    : path_(GetDriverDirectoryOrSpool(printer) + name) {
    placed_ = CopyFileW(source, path_.c_str(), FALSE) != FALSE;
}

DriverFolderFile::~DriverFolderFile() {
    if (placed_)
        DeleteFileW(path_.c_str());
}

PendingProvisioning::PendingProvisioning(const std::wstring& printer)
    : section_(printer), ini_(system_.File(L"KELM.ini")) {
    systemFolder_ = system_.path();
    if (HMODULE library = UiLibrary())
        patch_ = std::make_unique<ImportPatch>(library, "kernel32.dll", "GetSystemDirectoryW", &SystemFolder);
    written_ = patch_ && patch_->active() &&
               WritePrivateProfileStringW(section_.c_str(), L"SetUserID", L"Stamped", ini_.c_str()) != FALSE;
}

PendingProvisioning::~PendingProvisioning() {
    patch_.reset();
    systemFolder_.clear();
}

UINT WINAPI PendingProvisioning::SystemFolder(LPWSTR buffer, UINT size) {
    if (size <= systemFolder_.size())
        return static_cast<UINT>(systemFolder_.size() + 1);
    std::copy(systemFolder_.begin(), systemFolder_.end(), buffer);
    buffer[systemFolder_.size()] = L'\0';
    return static_cast<UINT>(systemFolder_.size());
}

bool PendingProvisioning::pending() const {
    wchar_t value[16]{};
    GetPrivateProfileStringW(section_.c_str(), L"SetUserID", L"", value, 16, ini_.c_str());
    return value[0] != L'\0';
}

bool SetPrinterDword(HANDLE printer, const wchar_t* name, DWORD value) {
    return SetPrinterDataW(printer, const_cast<wchar_t*>(name), REG_BINARY, reinterpret_cast<BYTE*>(&value),
                           sizeof value) == ERROR_SUCCESS;
}

bool SetPrinterText(HANDLE printer, const wchar_t* name, const std::wstring& value) {
    return SetPrinterDataW(printer, const_cast<wchar_t*>(name), REG_SZ,
                           reinterpret_cast<BYTE*>(const_cast<wchar_t*>(value.c_str())),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::optional<std::wstring> ReadPrinterText(HANDLE printer, const wchar_t* name) {
    std::vector<wchar_t> text(1024);
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<wchar_t*>(name), &type, reinterpret_cast<BYTE*>(text.data()),
                        static_cast<DWORD>(text.size() * sizeof(wchar_t)), &needed) != ERROR_SUCCESS)
        return std::nullopt;
    text.resize(needed / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return std::wstring(text.begin(), text.end());
}

}  // namespace kelm::test
