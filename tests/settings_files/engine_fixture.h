// A context on a printer of the test's own whose machine work folder is a test folder, with a
// settings file beside it, and a page extension that records the settings-file events.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "persistence_fixture.h"
#include "settings/environment/registry_settings.h"
#include "settings/settings_files/settings_files.h"
#include "stand_ins.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {

// What the page extension saw, and the item it keeps out of every transfer.
struct EngineEvents {
    int itemQueries = 0;
    ItemId skipped = 0;
    std::vector<SettingsFileNotice> notices;
    std::vector<std::wstring> noticeSections;
};

inline EngineEvents* gEngineEvents = nullptr;

inline bool RecordEngineEvent(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (gEngineEvents == nullptr)
        return false;
    if (event == SettingsFileEvent::FilteringItem) {
        auto* query = static_cast<SettingsFileItemQuery*>(argument);
        ++gEngineEvents->itemQueries;
        if (query->row->id == gEngineEvents->skipped)
            query->skip = 1;
    } else if (event == SettingsFileEvent::Transferred) {
        auto* notice = static_cast<SettingsFileNotice*>(argument);
        gEngineEvents->notices.push_back(*notice);
        gEngineEvents->noticeSections.emplace_back(notice->section);
    }
    return false;
}

struct EnginePrinter {
    EnginePrinter() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
        gEngineEvents = &events;
        context = Open();
    }
    ~EnginePrinter() { gEngineEvents = nullptr; }

    // A fresh context of the printer with zero-filled settings, in the language of `language`.
    PrinterContext Open(std::uint32_t language = kLanguage) const {
        PrinterContext opened = printer.Open();
        opened.work.pageExtensions = {{PageExtensionRow{.event = &RecordEngineEvent}, {}}};
        SetItemValue(opened, Item::kdmLanguageID, language);
        return opened;
    }

    std::wstring Text(ItemId id, const PrinterContext* of = nullptr) const {
        wchar_t buffer[256] = {};
        GetRowString(of != nullptr ? *of : context, FindItemRow(context, id), buffer);
        return buffer;
    }
    void SetText(ItemId id, const wchar_t* text) { SetRowString(context, FindItemRow(context, id), text); }

    static std::string Content(const std::wstring& path) {
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }

    bool Load(std::uint32_t flags, std::wstring_view section = L"Drv", PrinterContext* into = nullptr) {
        return TransferSettingsSection(into != nullptr ? *into : context, file,
                                       {flags | SettingsFileFlag::Load, section});
    }
    bool Save(std::uint32_t flags, std::wstring_view section = L"Drv") {
        return TransferSettingsSection(context, file, {flags | SettingsFileFlag::Save, section});
    }

    static constexpr std::uint32_t kLanguage = 3;

    PersistencePrinter printer;
    TestFolder work;
    FakeRegistry registry;
    EngineEvents events;
    std::wstring file = printer.printer.folder().File(L"user0001.kst");
    std::wstring deviceText = work.File(L"TK00C172.txt");
    PrinterContext context;
};

}  // namespace kelm::test
