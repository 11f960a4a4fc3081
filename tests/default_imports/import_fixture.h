// A context whose machine work folder and driver folder are test folders of their own, with a
// settings package in the driver folder and helpers for its default files and the printer's
// lists in the settings ini.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "settings/environment/registry_settings.h"
#include "stand_ins.h"
#include "test_folder.h"

namespace kelm::test {

inline constexpr wchar_t kAbsent[] = L"<absent>";
inline constexpr wchar_t kImportDriver[] = L"KELM Import Driver";

// Driver information for any printer handle, null too, whose driver file lies in `folder`.
class DriverFolderStandIn {
public:
    explicit DriverFolderStandIn(const std::wstring& folder)
        : patch_(GetModuleHandleW(nullptr), "winspool.drv", "GetPrinterDriverW", &Report) {
        driverPath = folder + L"\\TK2EE100.dll";
    }
    bool active() const { return patch_.active(); }

private:
    static BOOL WINAPI Report(HANDLE, LPWSTR, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
        if (level != 2 && level != 3) {
            SetLastError(ERROR_INVALID_LEVEL);
            return FALSE;
        }
        *needed = sizeof(DRIVER_INFO_3W);
        if (buffer == nullptr || size < sizeof(DRIVER_INFO_3W)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        DRIVER_INFO_3W info{};
        info.cVersion = 3;
        info.pName = const_cast<LPWSTR>(kImportDriver);
        info.pDriverPath = driverPath.data();
        std::memcpy(buffer, &info, sizeof info);
        return TRUE;
    }
    static inline std::wstring driverPath;
    ImportPatch patch_;
};

struct ImportFixture {
    TestFolder work{L"imports-work"};
    TestFolder driver{L"imports-driver"};
    FakeRegistry registry;
    DriverFolderStandIn driverFolder{driver.path()};
    std::wstring settingsIni = work.File(L"TK2ET170.ini");
    std::wstring package = driver.File(L"office.ksb");
    std::wstring section = L"KELM Import [2]";
    OptionDbBuilder builder;
    PrinterContext context;

    ImportFixture() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
        // Files whose [condition] names A3 apply, those that name A4 do not.
        builder.AddList(Symbol::KLX_ConditionOption, 0, {Value::IDS_PAPERSIZE_A3, Value::IDS_PAPERSIZE_A4});
        const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
        const std::int32_t never = builder.AddCondition({LiteralCell(0), EndCell()});
        builder.AddRule({.option = Symbol::KLX_ConditionOption,
                         .valueRules = builder.AddValueRules({{Value::IDS_PAPERSIZE_A3, always, kNone},
                                                              {Value::IDS_PAPERSIZE_A4, never, kNone}})});
        context = MakeContextWith(&builder.database());
        context.work.printerName = section;
        context.work.driverName = kImportDriver;
        context.work.useMutex = false;  // machine-wide; other test programs check it meanwhile
        context.model.settingsIniName = settingsIni.c_str();
        SetItemValue(context, Item::kdmLanguageID, 1);  // "us"
    }

    // A default file in the driver folder with its name keys in the "us" section.
    std::wstring AddFile(std::wstring_view name, std::wstring_view nameKey, std::wstring_view value,
                         std::wstring_view comment = {}) const {
        const std::wstring path = driver.File(name);
        WriteIniString(L"us", std::wstring(nameKey).c_str(), std::wstring(value).c_str(), path);
        if (!comment.empty())
            WriteIniString(L"us", L"setcomment", std::wstring(comment).c_str(), path);
        return path;
    }
    std::wstring AddPreset(std::wstring_view name, std::wstring_view title,
                           std::wstring_view comment = {}) const {
        return AddFile(name, L"setname", title, comment);
    }
    // The package's "us" section lists `entries` under the keys of the kind ("Deficonfiles",
    // "Defqualityfiles"), with their count.
    void ListEntries(const wchar_t* countKey, std::wstring_view entryKey,
                     std::initializer_list<std::wstring_view> entries) const {
        WriteIniString(L"us", countKey, std::to_wstring(entries.size()).c_str(), package);
        unsigned number = 1;
        for (std::wstring_view entry : entries) {
            const std::wstring key = std::wstring(entryKey) + std::to_wstring(number++);
            WriteIniString(L"us", key.c_str(), std::wstring(entry).c_str(), package);
        }
    }
    void ListPresets(std::initializer_list<std::wstring_view> entries) const {
        ListEntries(L"NumDeficonfiles", L"Deficonfiles", entries);
    }
    void ListQualitySets(std::initializer_list<std::wstring_view> entries) const {
        ListEntries(L"NumDefqualityfiles", L"Defqualityfiles", entries);
    }

    std::wstring Key(std::wstring_view key, const std::wstring& file, std::wstring_view fileSection) const {
        return ReadIniString(fileSection, std::wstring(key).c_str(), kAbsent, 1025, file);
    }
    // A key of the printer's section of the settings ini.
    std::wstring ListKey(std::wstring_view key) const { return Key(key, settingsIni, section); }
    void SetListKey(std::wstring_view key, std::wstring_view value) const {
        WriteIniString(section, std::wstring(key).c_str(), std::wstring(value).c_str(), settingsIni);
    }
    std::wstring Installed(std::wstring_view title) const { return work.File(std::wstring(title) + L".ksr"); }

    // The names of the preset list in order, "|" between them.
    std::wstring PresetNames() const {
        std::wstring names;
        const int count = _wtoi(ListKey(L"Count").c_str());
        for (int index = 0; index < count; ++index) {
            if (index != 0)
                names += L'|';
            names += ListKey(L"PresetList" + std::to_wstring(index) + L"Name");
        }
        return names;
    }
};

}  // namespace kelm::test
