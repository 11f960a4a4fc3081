// The pictures of `./dev shots`.
//
//   kelm_shots --out FOLDER
//
// Shows every page and dialog of the model that the package's language library has a template
// for, one after the other, on a test printer's context with the pages' own dialog procedure, and
// writes what the screen shows of each to FOLDER\<dialog id>.png. The printer has its options
// fitted, so that the pages show every feature and the printer picture every part. Exits with 1
// when the printer cannot be set up or a page cannot be shown or written.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "pages/page_modules.h"
#include "settings/resources/resource_libraries.h"
#include "window_png.h"

namespace kelm::shots {
namespace {

constexpr int kSettleRounds = 10;
constexpr DWORD kSettleMilliseconds = 50;
constexpr std::uint32_t kFitted = 1;

// The duplex unit, the large-capacity tray, the bypass tray, the cover feeder, the hard disk, the
// 100-sheet finisher that staples and punches, and the folding unit. The booklet finisher stays
// off, as it takes the corner staples away.
constexpr ItemId kFittedOptions[] = {
    Item::kdmSourceOptionTypeDuplex,      Item::kdmSourceOptionTypeLCT1, Item::kdmSourceOptionType31,
    Item::kdmOutputOption2TypeCvrFeeder,  Item::kdmOutputOptionTypeHDD,  Item::kdmOutputOption2TypeFIN3NA,
    Item::kdmOutputOption3TypeFoldingUnit};

std::wstring OutFolder() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring folder;
    for (int i = 1; i + 1 < count; ++i)
        if (std::wstring_view(arguments[i]) == L"--out")
            folder = arguments[i + 1];
    LocalFree(arguments);
    return folder;
}

// Lets the page and its controls finish painting: the display draws after the messages ran.
void Settle(test::PageHarness& harness, HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int round = 0; round < kSettleRounds; ++round) {
        harness.Pump();
        Sleep(kSettleMilliseconds);
    }
}

bool HasTemplate(HMODULE library, const PageRecord& page) {
    return FindResourceW(library, MAKEINTRESOURCEW(page.dialogId), reinterpret_cast<LPCWSTR>(RT_DIALOG)) !=
           nullptr;
}

int Run() {
    const std::filesystem::path folder = OutFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "usage: kelm_shots --out FOLDER\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The pages show as in the sheets: with the feature modules of the user-interface library.
    test::PageHarness harness(L"shots", {.extensions = ui::GetPageModuleTable()});
    HMODULE library = harness.ready() ? GetLanguageResourceLibrary(harness.context()) : nullptr;
    if (library == nullptr) {
        std::fprintf(stderr, "shots: no test printer with the language library\n");
        return 1;
    }
    for (const ItemId option : kFittedOptions)
        SetItemValue(harness.context(), option, kFitted);
    int failed = 0;
    for (const PageRecord& page : GetModelDescriptor().pages) {
        if (!HasTemplate(library, page))
            continue;
        const std::wstring path = (folder / (std::to_wstring(page.dialogId) + L".png")).wstring();
        HWND shown = harness.OpenPage(page.dialogId);
        // A property page stands in the harness's window; a dialog is a window of its own.
        if (shown != nullptr && (GetWindowLongPtrW(shown, GWL_STYLE) & WS_CHILD) != 0)
            shown = harness.host();
        if (shown != nullptr)
            Settle(harness, shown);
        if (shown != nullptr && test::SaveWindowPng(shown, path)) {
            std::printf("shots: %u %s\n", page.dialogId, page.name);
        } else {
            std::fprintf(stderr, "shots: no picture of %u %s\n", page.dialogId, page.name);
            failed = 1;
        }
        harness.Close();
    }
    return failed;
}

}  // namespace
}  // namespace kelm::shots

int main() { return kelm::shots::Run(); }
