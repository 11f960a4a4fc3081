// A printer of the test's own with a section in a KELM.ini of its own. The driver finds KELM.ini in
// the system folder, which every test program shares; a profile write rewrites the whole file, so
// two programs writing at once would drop each other's sections. The fixture's system folder is
// therefore a test folder, answered by GetSystemDirectoryW while the fixture lives.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/provisioning/provisioning.h"
#include "settings/resources/display_language.h"
#include "test_files.h"
#include "test_folder.h"
#include "test_printer.h"

namespace kelm::test {

inline constexpr wchar_t kAbsent[] = L"<absent>";
inline constexpr std::size_t kReadChars = 1025;

// Writes `lines` ("[section]" or "key=value") as an ini file.
inline void WriteIniFile(const std::wstring& path, std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    WriteText(path, text);
}

// GetSystemDirectoryW of the core (linked into the test program) answers `folder` while the
// stand-in lives. Stand-ins nest: each gives the answer back to the one before it.
class SystemFolderStandIn {
public:
    explicit SystemFolderStandIn(std::wstring folder)
        : previous_(std::exchange(answer, std::move(folder))),
          patch_(GetModuleHandleW(nullptr), "kernel32.dll", "GetSystemDirectoryW", &Folder) {}
    ~SystemFolderStandIn() { answer = std::move(previous_); }
    SystemFolderStandIn(const SystemFolderStandIn&) = delete;
    SystemFolderStandIn& operator=(const SystemFolderStandIn&) = delete;

    bool active() const { return patch_.active(); }

private:
    static UINT WINAPI Folder(LPWSTR buffer, UINT size) {
        if (size <= answer.size())
            return static_cast<UINT>(answer.size() + 1);
        std::copy(answer.begin(), answer.end(), buffer);
        buffer[answer.size()] = L'\0';
        return static_cast<UINT>(answer.size());
    }
    static inline std::wstring answer;
    std::wstring previous_;
    ImportPatch patch_;
};

// A section of the KELM.ini in a system folder of the test's own.
struct ProvisioningSection {
    TestFolder system{L"system"};
    SystemFolderStandIn systemFolder{system.path()};
    std::wstring ini = system.File(kProvisioningIniName);
    std::wstring name;

    // The file exists, empty, as an administrator's KELM.ini without a section for the printer.
    explicit ProvisioningSection(std::wstring sectionName) : name(std::move(sectionName)) {
        WriteIniFile(ini, {});
    }
    ProvisioningSection(const ProvisioningSection&) = delete;
    ProvisioningSection& operator=(const ProvisioningSection&) = delete;

    // Whether the driver is given the fixture's KELM.ini.
    bool ready() const {
        return system.created() && systemFolder.active() && MakeProvisioningIniPath() == ini &&
               GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    void Set(const wchar_t* key, const wchar_t* value) const { WriteIniString(name, key, value, ini); }
    std::wstring Get(const wchar_t* key) const { return ReadIniString(name, key, kAbsent, kReadChars, ini); }
};

struct ProvisionedPrinter {
    TestPrinter printer;
    std::wstring settingsIni = printer.folder().File(L"TK2ET170.ini");
    ProvisioningSection provisioning{printer.name()};
    PrinterContext context = Open();

    bool ready() const { return printer.ready() && provisioning.ready(); }

    // A context without the driver mutex, which is machine-wide and which other test programs
    // check meanwhile.
    PrinterContext Open() const {
        PrinterContext opened;
        PrepareContextTables(opened, OpenFlag::NoLock, OpenMode::PropertySheets);
        opened.printer = printer.handle();
        opened.model.settingsIniName = settingsIni.c_str();
        SetItemValue(opened, Item::kdmLanguageID, kDefaultLanguageIndex);  // sections ending in "us"
        return opened;
    }

    std::wstring File(std::wstring_view name) const { return printer.folder().File(name); }

    std::wstring SettingsKey(std::wstring_view section, const wchar_t* key) const {
        return ReadIniString(section, key, kAbsent, kReadChars, settingsIni);
    }
    std::wstring SettingsKey(const wchar_t* key) const { return SettingsKey(printer.name(), key); }

    std::wstring Text(ItemId id) const {
        wchar_t text[kReadChars] = {};
        GetRowString(context, FindItemRow(context, id), text);
        return text;
    }
    void SetText(ItemId id, std::wstring_view text) { SetRowString(context, FindItemRow(context, id), text); }

    // The printer-data value as stored; empty when it cannot be read.
    std::vector<std::uint8_t> Value(const wchar_t* name) const {
        std::vector<std::uint8_t> bytes(4096);
        DWORD type = 0;
        DWORD read = 0;
        if (GetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), &type, bytes.data(),
                            static_cast<DWORD>(bytes.size()), &read) != ERROR_SUCCESS)
            return {};
        bytes.resize(read);
        return bytes;
    }
    bool SetValue(const wchar_t* name, std::string_view text, std::size_t size) const {
        std::vector<std::uint8_t> bytes(size);
        std::copy(text.begin(), text.end(), bytes.begin());
        return SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(name), REG_BINARY, bytes.data(),
                               static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
    }
};

}  // namespace kelm::test
