// The scaling, sorting, job-type, spool-folder and version dialogs, each reached by its button on a
// page of a document sheet: OK keeps what was changed in the dialog, Cancel leaves the settings as
// the dialog found them; and the address book's list.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "engine/control_lookup.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

struct DialogRoad {
    std::uint16_t page;
    std::uint16_t button;
    std::uint16_t check;  // a check box of the dialog
    ItemId item;          // the item it switches
    const char* name;
};

// The button that opens each dialog, and a check box of the dialog with its item.
const DialogRoad kRoads[] = {
    {Dialog::KLX_IDD_BASIC, 2971, 2985, Item::kdmScaleCentering, "scaling"},
    {Dialog::KLX_IDD_FINISH, 2972, 2987, Item::kdmExtOutputAplSort, "sorting"},
    {Dialog::KLX_IDD_OTHERS, 2970, 2701, Item::kdmActionSecurity, "job types"},
};

DialogDriver::Step Click(int controlId) {
    return [controlId](HWND dialog) { SendMessageW(GetDlgItem(dialog, controlId), BM_CLICK, 0, 0); };
}

constexpr wchar_t kSpoolFolderValue[] = L"SpoolDirectory";

// The id of the dialog the driver's steps run on, seen from its first step.
DialogDriver::Step NoteDialog(HWND& seen) {
    return [&seen](HWND dialog) { seen = dialog; };
}

TEST_CASE("each dialog opens from its page's button; OK keeps a change and Cancel undoes one") {
    for (const DialogRoad& road : kRoads) {
        CAPTURE(road.name);
        PageHarness harness(L"other dialogs");
        REQUIRE(harness.ready());
        const std::uint16_t pages[] = {road.page};
        REQUIRE(harness.OpenSheet(pages) != nullptr);
        PrinterContext& context = harness.context();
        REQUIRE(IsWindowVisible(harness.control(road.button)));
        const std::uint32_t before = GetItemValue(context, road.item);

        HWND dialog = nullptr;
        {
            DialogDriver driver({NoteDialog(dialog), Click(road.check), Press(IDOK)});
            harness.Click(road.button);
            CHECK(driver.finished());
        }
        REQUIRE(dialog != nullptr);
        CHECK(dialog != harness.frame());
        const std::uint32_t changed = GetItemValue(context, road.item);
        CHECK(changed != before);

        {
            DialogDriver driver({Click(road.check), Press(IDCANCEL)});
            harness.Click(road.button);
            CHECK(driver.finished());
        }
        CHECK(GetItemValue(context, road.item) == changed);
    }
}

std::wstring SpoolFolderData(HANDLE printer) {
    wchar_t text[MAX_PATH]{};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<wchar_t*>(kSpoolFolderValue), &type,
                        reinterpret_cast<BYTE*>(text), sizeof(text) - sizeof(wchar_t),
                        &needed) != ERROR_SUCCESS)
        return L"<none>";
    return text;
}

TEST_CASE("the spool-folder dialog opens from the others page; its Default stores the default folder") {
    constexpr std::uint16_t kSpoolFolderButton = 2974;
    constexpr std::uint16_t kDefaultFolderButton = 2887;
    constexpr wchar_t kUnchanged[] = L"unchanged";
    PageHarness harness(L"spool folder");
    REQUIRE(harness.ready());
    const std::uint16_t pages[] = {Dialog::KLX_IDD_OTHERS};
    REQUIRE(harness.OpenSheet(pages) != nullptr);
    HANDLE printer = harness.printer().handle();
    SetItemValue(harness.context(), Item::wdmSpoolDirectoryAll, 0);

    struct Case {
        int button;
        std::wstring stored;  // the default folder is stored empty
    };
    for (const Case& entry : {Case{IDCANCEL, kUnchanged}, Case{kDefaultFolderButton, L""}}) {
        CAPTURE(entry.button);
        SetPrinterDataW(printer, const_cast<wchar_t*>(kSpoolFolderValue), REG_SZ,
                        reinterpret_cast<BYTE*>(const_cast<wchar_t*>(kUnchanged)), sizeof(kUnchanged));
        HWND dialog = nullptr;
        // Only the steps that the dialog takes: one left over would run on the sheet's frame once
        // the dialog is gone, and its OK would close the sheet before the next click.
        std::vector<DialogDriver::Step> steps{NoteDialog(dialog), Press(entry.button)};
        if (entry.button != IDCANCEL)
            steps.insert(steps.end(), {TypeFileName(L""), Press(IDOK)});
        DialogDriver driver(std::move(steps));
        harness.Click(kSpoolFolderButton);
        CHECK(driver.finished());
        REQUIRE(dialog != nullptr);
        CHECK(dialog != harness.frame());
        CHECK(SpoolFolderData(printer) == entry.stored);
    }
}

std::wstring DialogText(HWND dialog, int controlId) {
    wchar_t text[128]{};
    GetDlgItemTextW(dialog, controlId, text, static_cast<int>(std::size(text)));
    return text;
}

TEST_CASE("the version button shows the driver's version and the printer's as last reported") {
    constexpr std::uint16_t kVersionButton = 2112;
    constexpr int kDriverVersion = 3721;
    constexpr int kSystemVersion = 3722;
    constexpr int kEmulationVersion = 3723;
    PageHarness harness(L"version");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    // The others page and the printer settings page both carry the button; the latter asks the
    // printer first, and the dialog shows what the printer answered.
    std::uint16_t pageId = Dialog::KLX_IDD_OTHERS;
    SUBCASE("others page") {}
    SUBCASE("printer settings page") { pageId = Dialog::KLX_IDD_DIALOG_INIT; }
    CAPTURE(pageId);
    const std::uint16_t pages[] = {pageId};
    REQUIRE(harness.OpenSheet(pages) != nullptr);
    SetRowString(context, FindItemRow(context, Item::kdmSystemVersion), L"SYS 2.40");
    SetRowString(context, FindItemRow(context, Item::kdmEmulationVersion), L"");
    std::vector<wchar_t> driverVersion(16);
    REQUIRE(GetRowString(context, FindItemRow(context, Item::wdmDriverVersion), driverVersion));
    const std::vector<std::uint8_t> before(context.settings->bytes.begin(), context.settings->bytes.end());

    std::uint16_t shown = 0;
    std::vector<std::wstring> texts;
    bool readOnly = true;
    DialogDriver driver({[&](HWND dialog) {
                             if (const ui::PageState* page = ui::FindPageByWindow(context, dialog))
                                 shown = page->id();
                             for (const int edit : {kDriverVersion, kSystemVersion, kEmulationVersion}) {
                                 texts.push_back(DialogText(dialog, edit));
                                 readOnly &= (GetWindowLongPtrW(GetDlgItem(dialog, edit), GWL_STYLE) &
                                              ES_READONLY) != 0;
                             }
                         },
                         Press(IDOK)});
    harness.Click(kVersionButton);
    CHECK(driver.finished());
    CHECK(shown == Dialog::KLX_IDD_DIALOG_VERSION);
    CHECK(std::wstring(driverVersion.data()) == L"4.88");
    CHECK(readOnly);
    REQUIRE(texts.size() == 3);
    CHECK(texts.front() == driverVersion.data());
    if (pageId == Dialog::KLX_IDD_OTHERS) {
        // Showing the versions as last reported changes nothing.
        CHECK(texts == std::vector<std::wstring>{driverVersion.data(), L"SYS 2.40", L""});
        CHECK(std::ranges::equal(context.settings->bytes, before));
    }
}

TEST_CASE("the address book's list is a list of its own, not the tree of pages and controls") {
    constexpr std::uint16_t kAddressList = 2490;
    PageHarness harness(L"address book");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_ADDRESS) != nullptr);
    wchar_t windowClass[64]{};
    GetClassNameW(harness.control(kAddressList), windowClass, static_cast<int>(std::size(windowClass)));
    CHECK(std::wstring(windowClass) == WC_LISTVIEWW);
    // This model keeps no addresses.
    CHECK(harness.Send(kAddressList, LVM_GETITEMCOUNT) == 0);
}

}  // namespace
}  // namespace kelm::test
