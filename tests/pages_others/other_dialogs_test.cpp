// The scaling, sorting, job-type and spool-folder dialogs, each reached by its button on a page of
// a document sheet: OK keeps what was changed in the dialog, Cancel leaves the settings as the
// dialog found them.
#include <doctest/doctest.h>

#include <windows.h>

#include <winspool.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "pages/page_modules.h"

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
        PageHarness harness(L"other dialogs", {.extensions = ui::GetPageModuleTable()});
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
    PageHarness harness(L"spool folder", {.extensions = ui::GetPageModuleTable()});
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
        DialogDriver driver({NoteDialog(dialog), Press(entry.button), TypeFileName(L""), Press(IDOK)});
        harness.Click(kSpoolFolderButton);
        REQUIRE(dialog != nullptr);
        CHECK(SpoolFolderData(printer) == entry.stored);
    }
}

}  // namespace
}  // namespace kelm::test
