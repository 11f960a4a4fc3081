// The designated-pages dialog of the language library on a test printer, with the user-interface
// library's feature modules and message boxes that a script answers.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "platform/ini.h"
#include "settings/designated_pages/designated_pages.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::test {

// Controls of the designated-pages dialog.
namespace ChapterControl {
// Unscoped enumerators with a fixed 16-bit type convert to the control ids the harness takes
// without a cast, while the surrounding namespace keeps names such as Add and List apart from the
// fixture's own methods.
enum : std::uint16_t {
    PageEdit = 2776,
    Kind = 2781,
    Tray = 2771,
    Print = 2791,
    Add = 2792,
    List = 2800,
    Delete = 2802,
    DeleteAll = 2803,
};
}

// Stored codes of the trays and values of the new entries' items.
namespace ChapterValue {
// The stored codes do not follow the tray order: Tray2 is stored as 3 and Tray3 as 2, so a tray
// number cannot be used as a code.
enum : std::uint16_t {
    Tray1 = 1,
    Tray2 = 3,
    Tray3 = 2,
    Copy = 0,
    Break = 1,
    PrintOff = 0,
    PrintOn = 1,
    PrintDuplex = 2,
};
}

// Members are built in declaration order and destroyed in reverse, so the message-box script is
// set up after the harness and is gone before it.
struct ChapterDialog {
    PageHarness harness;
    MessageBoxScript boxes;

    explicit ChapterDialog(std::wstring_view hint, std::vector<int> answers = {})
        : harness(hint, {.showsMessages = true}), boxes(std::move(answers)) {}

    PrinterContext& context() { return harness.context(); }

    // The printer's list takes `capacity` entries, whose copies may use `trays` trays.
    void SetLimits(std::uint32_t capacity, std::uint32_t trays) {
        // The limits go both into the settings file, under the printer's name, and into the live
        // items, so that the two places agree when the page opens.
        const std::wstring& ini = GetSettingsIniPath(context());
        WriteIniString(GetPrinterName(context()), L"ChapterMax", std::to_wstring(capacity).c_str(), ini);
        WriteIniString(GetPrinterName(context()), L"ChapterTrayMax", std::to_wstring(trays).c_str(), ini);
        SetItemValue(context(), Item::wdmChapterMax, capacity);
        SetItemValue(context(), Item::wdmChapterTrayMax, trays);
    }
    // The limits have to be in place before the page opens, because they bear on how it is set up.
    // The result is false when no window came up.
    bool Open(std::uint32_t capacity = 10, std::uint32_t trays = 2) {
        SetLimits(capacity, trays);
        return harness.OpenPage(Dialog::KLX_IDD_DIALOG_CHAPTER) != nullptr;
    }
    // The kind, tray and printing of the next pages added.
    void Choose(std::uint32_t kind, std::uint32_t tray = ChapterValue::Tray1,
                std::uint32_t print = ChapterValue::PrintOn) {
        // Writes the items directly instead of clicking the controls, so a test can use values
        // without finding their buttons.
        SetItemValue(context(), Item::wdmChapterKind, kind);
        SetItemValue(context(), Item::wdmChapterTray, tray);
        SetItemValue(context(), Item::wdmChapterPrint, print);
    }
    // Replaces whatever the edit holds: the range 0 to -1 selects all of it and WM_CLEAR deletes
    // it. The characters then go in one WM_CHAR at a time, so the edit handles each as a
    // keystroke, which setting the whole text at once would bypass.
    void Type(std::wstring_view text) {
        SetFocus(harness.control(ChapterControl::PageEdit));
        harness.Send(ChapterControl::PageEdit, EM_SETSEL, 0, -1);
        harness.Send(ChapterControl::PageEdit, WM_CLEAR);
        for (const wchar_t character : text)
            harness.Send(ChapterControl::PageEdit, WM_CHAR, character);
    }
    void Add(std::wstring_view text) {
        Type(text);
        harness.Click(ChapterControl::Add);
    }
    void SelectRow(int row) {
        harness.Send(ChapterControl::List, LB_SETCURSEL, static_cast<WPARAM>(row));
        // LB_SETCURSEL moves the selection without notifying the parent, so the notification a
        // user's click would cause is sent by hand.
        harness.Command(ChapterControl::List, LBN_SELCHANGE);
    }
    // Gives LB_ERR, which is -1, when no row is selected.
    int SelectedRow() { return static_cast<int>(harness.Send(ChapterControl::List, LB_GETCURSEL)); }

    // Returns copies, so a result stays as it was when the dialog later changes its list. An index
    // without an entry is skipped, which can make the result shorter than wdmChapterNum.
    std::vector<DesignatedPageEntry> Entries() {
        std::vector<DesignatedPageEntry> entries;
        const std::uint32_t count = GetItemValue(context(), Item::wdmChapterNum);
        for (std::size_t i = 0; i < count; ++i)
            if (const DesignatedPageEntry* entry = GetChapterEntry(context(), i))
                entries.push_back(*entry);
        return entries;
    }
    std::vector<std::uint16_t> Pages() {
        std::vector<std::uint16_t> pages;
        for (const DesignatedPageEntry& entry : Entries())
            pages.push_back(entry.page);
        return pages;
    }
    std::wstring Text(std::uint32_t id) {
        std::array<wchar_t, 512> text{};
        LoadResourceString(context(), id, text, true);
        return text.data();
    }
};

}  // namespace kelm::test

namespace kelm {
// It stands in the namespace of DesignatedPageEntry, not in the test namespace, so that
// argument-dependent lookup finds it when standard containers of entries are compared.
inline bool operator==(const DesignatedPageEntry& a, const DesignatedPageEntry& b) {
    return a.page == b.page && a.tray == b.tray && a.kind == b.kind && a.print == b.print;
}
}  // namespace kelm
