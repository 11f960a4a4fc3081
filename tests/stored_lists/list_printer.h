// A context on a printer of the test's own whose settings ini lies in the printer's test folder,
// with helpers to read and write the keys of the printer's section there and in list files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import_patch.h"
#include "kelm/printer_context.h"
#include "platform/ini.h"
#include "test_printer.h"

namespace kelm::test {

struct ListPrinter {
    TestPrinter printer;
    std::wstring iniPath = printer.folder().File(L"TK2ET170.ini");
    PrinterContext context = Open();

    // A context without the driver mutex, which is machine-wide and which other test programs
    // check meanwhile.
    PrinterContext Open() const {
        PrinterContext opened;
        PrepareContextTables(opened, OpenFlag::NoLock, OpenMode::PropertySheets);
        opened.printer = printer.handle();
        opened.model.settingsIniName = iniPath.c_str();
        return opened;
    }

    std::wstring File(std::wstring_view name) const { return printer.folder().File(name); }

    // A key of the printer's section in the settings ini, or in the file given.
    std::wstring Key(std::wstring_view key, std::wstring_view file = {}) const {
        const std::wstring keyText(key);
        return ReadIniString(printer.name(), keyText.c_str(), L"<none>", 1025, file.empty() ? iniPath : file);
    }
    void SetKey(std::wstring_view key, std::wstring_view value, std::wstring_view file = {}) const {
        const std::wstring keyText(key);
        const std::wstring valueText(value);
        WriteIniString(printer.name(), keyText.c_str(), valueText.c_str(), file.empty() ? iniPath : file);
    }
};

// Counts the message boxes that the core shows, and shows none.
class MessageBoxCounter {
public:
    MessageBoxCounter() : patch_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show) {
        shown = {};
    }
    bool active() const { return patch_.active(); }

    static inline std::vector<UINT> shown;  // the style of each

private:
    static int WINAPI Show(HWND, LPCWSTR, LPCWSTR, UINT style) {
        shown.push_back(style);
        return IDOK;
    }
    ImportPatch patch_;
};

// Makes the process token's user the LocalSystem account, as it is in the spooler.
class SpoolerAccount {
public:
    SpoolerAccount() : patch_(GetModuleHandleW(nullptr), "advapi32.dll", "GetTokenInformation", &Query) {
        real = patch_.original<decltype(GetTokenInformation)>();
    }
    bool active() const { return patch_.active(); }

private:
    static BOOL WINAPI Query(HANDLE token, TOKEN_INFORMATION_CLASS kind, LPVOID data, DWORD size,
                             PDWORD needed) {
        if (kind != TokenUser)
            return real(token, kind, data, size, needed);
        SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
        const DWORD sidSize = GetSidLengthRequired(1);
        *needed = sizeof(TOKEN_USER) + sidSize;
        if (data == nullptr || size < *needed) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        auto* user = static_cast<TOKEN_USER*>(data);
        PSID sid = static_cast<std::uint8_t*>(data) + sizeof(TOKEN_USER);
        InitializeSid(sid, &ntAuthority, 1);
        *GetSidSubAuthority(sid, 0) = SECURITY_LOCAL_SYSTEM_RID;
        user->User.Sid = sid;
        user->User.Attributes = 0;
        return TRUE;
    }
    static inline decltype(GetTokenInformation)* real = nullptr;
    ImportPatch patch_;
};

}  // namespace kelm::test
