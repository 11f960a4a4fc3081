// A context whose settings ini lies in a test folder, with the two dialogs of the colour
// profiles: the add-profile dialog's name and file edits and the colour-matching dialog's mode
// combo, bound to their items.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/resources/display_language.h"
#include "test_folder.h"

namespace kelm::test {

// Builds the printer context that the colour profile tests share. ProfileContext owns a test
// folder, an ini path and two sets of model tables, one whose only pages are the two profile
// dialogs and one with the model's pages less those dialogs; Open picks the set and points a new
// context at it. The helpers write and read the ini directly, and reach item text through the
// current context. The control ids link the dialog pages below with the lookups in the tests.
inline constexpr std::uint16_t kNameEdit = 2823;
inline constexpr std::uint16_t kFileEdit = 2825;
inline constexpr std::uint16_t kModeCombo = 2256;

// Starts from a zeroed record, so fields not set here are zero, and is constexpr so that the
// tables can be compile-time constants.
constexpr ControlRecord BoundControl(SymbolId symbol, std::uint16_t id, ItemId item) {
    ControlRecord control{};
    control.symbol = symbol;
    control.controlId = id;
    control.item = item;
    return control;
}

// Takes the count from the same span it stores, so the two cannot disagree. The page does not own
// its controls: the array passed in must outlive it.
constexpr PageRecord DialogPage(std::uint16_t dialog, std::span<const ControlRecord> controls) {
    PageRecord page{};
    page.dialogId = dialog;
    page.kind = PageKind::SubDialog;
    page.controls = controls;
    page.controlCount = static_cast<std::uint16_t>(controls.size());
    return page;
}

inline constexpr std::array<ControlRecord, 2> kAddProfileControls = {
    BoundControl(Symbol::KLX_IDC_CMM_EDIT_NAME, kNameEdit, Item::wdmCmmProfileName),
    BoundControl(Symbol::KLX_IDC_CMM_EDIT_FILE, kFileEdit, Item::wdmCmmProfilePath)};
inline constexpr std::array<ControlRecord, 1> kModeControls = {
    BoundControl(Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE, kModeCombo, Item::kdmColorMatchingMode)};
inline constexpr std::array<PageRecord, 2> kProfilePages = {
    DialogPage(Dialog::KLX_IDD_CMMADDPROFILE, kAddProfileControls),
    DialogPage(Dialog::KLX_IDD_DIALOG_USER_ICMMODE, kModeControls)};

// Member order matters, since each initialiser uses members above it: the path needs the folder,
// withoutDialogs needs otherPages, and Open needs the path and both descriptors. The context then
// holds pointers into this object, so a copied or moved ProfileContext would still point into its
// source.
struct ProfileContext {
    TestFolder folder;
    std::wstring iniPath = folder.File(L"settings.ini");
    ModelDescriptor tables = WithPages();
    // Kept as a member because withoutDialogs refers to these records after the function that
    // collects them has returned.
    std::vector<PageRecord> otherPages = PagesWithoutProfileDialogs();
    ModelDescriptor withoutDialogs = WithoutProfileDialogs(otherPages);
    PrinterContext context = Open();

    static ModelDescriptor WithPages() {
        // Works on a copy, so the model's own descriptor keeps its pages.
        ModelDescriptor tables = GetModelDescriptor();
        tables.pages = kProfilePages;
        return tables;
    }

    // The model's pages but the colour-matching and profile dialogs.
    static std::vector<PageRecord> PagesWithoutProfileDialogs() {
        std::vector<PageRecord> pages;
        for (const PageRecord& page : GetModelDescriptor().pages) {
            if (page.dialogId != Dialog::KLX_IDD_CMMADDPROFILE &&
                page.dialogId != Dialog::KLX_IDD_CMMMODPROFILE &&
                page.dialogId != Dialog::KLX_IDD_DIALOG_USER_ICMMODE)
                pages.push_back(page);
        }
        return pages;
    }

    static ModelDescriptor WithoutProfileDialogs(const std::vector<PageRecord>& pages) {
        ModelDescriptor tables = GetModelDescriptor();
        tables.pages = pages;
        return tables;
    }

    // `withDialogs` false: the model's pages without those dialogs, so that no control names the
    // items.
    PrinterContext Open(bool withDialogs = true) const {
        PrinterContext opened;
        PrepareContextTables(opened, OpenFlag::NoLock, OpenMode::PropertySheets);
        // Set after PrepareContextTables so that the test's tables are the ones in force.
        opened.tables = withDialogs ? &tables : &withoutDialogs;
        opened.model.settingsIniName = iniPath.c_str();
        opened.work.printerName = L"Profile Printer";
        return opened;
    }

    std::wstring Language() { return std::wstring(GetLanguageSectionName(context)); }

    // Bypasses SetCmmCount, so cases that merely need a count do not depend on that setter.
    void SetCount(int count) {
        WriteIniString(Language(), L"CmmCount", std::to_wstring(count).c_str(), iniPath);
    }

    // Stores entry `index` as the user interface left it.
    void WriteEntry(int index, const std::wstring& name, const std::wstring& path) {
        const std::wstring section = L"ColorMatching" + std::to_wstring(index) + Language();
        WriteIniString(section, L"kdmColorMatchingMode", name.c_str(), iniPath);
        WriteIniString(section, L"wdmColorProfilePath", path.c_str(), iniPath);
    }

    // The fallback text tells a key that was never written from one stored empty.
    std::wstring Key(int index, const wchar_t* key) {
        const std::wstring section = L"ColorMatching" + std::to_wstring(index) + Language();
        return ReadIniString(section, key, L"<none>", 300, iniPath);
    }

    std::wstring Text(ItemId item) const {
        // Zero-filled, so the result is an empty string if the row yields no text.
        std::array<wchar_t, 300> buffer{};
        GetRowString(context, FindItemRow(context, item), buffer);
        return buffer.data();
    }

    void SetText(ItemId item, const std::wstring& text) {
        SetRowString(context, FindItemRow(context, item), text);
    }
};

}  // namespace kelm::test
