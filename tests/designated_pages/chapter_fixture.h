// A context whose per-printer settings ini lies in a test folder, for the designated pages.
#pragma once

#include <string>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "test_folder.h"

namespace kelm::test {

inline constexpr wchar_t kChapterPrinter[] = L"Chapter Printer";

struct ChapterContext {
    TestFolder folder;
    std::wstring iniPath = folder.File(L"settings.ini");
    PrinterContext context = Open();

    PrinterContext Open() const {
        PrinterContext opened;
        PrepareContextTables(opened, OpenFlag::NoLock, OpenMode::PropertySheets);
        opened.model.settingsIniName = iniPath.c_str();
        opened.work.printerName = kChapterPrinter;
        return opened;
    }

    // A list of `count` entries in a list of `capacity`.
    void SetList(std::uint32_t capacity, std::uint32_t count) {
        SetItemValue(context, Item::wdmChapterMax, capacity);
        SetItemValue(context, Item::wdmChapterNum, count);
    }

    static std::wstring Key(const std::wstring& path, const std::wstring& section, const std::wstring& key) {
        return ReadIniString(section, key.c_str(), L"<none>", 64, path);
    }
    std::wstring Key(const std::wstring& key) const { return Key(iniPath, kChapterPrinter, key); }
};

}  // namespace kelm::test
