// The user's road to the settings summary: settings saved to a file on one printer, read in on
// another through the settings-file dialog, and found in the summary dialog there.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "dialog_driver.h"
#include "dialogs/sub_dialogs.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kStatusList = 2248;
constexpr int kReadButton = 5002;

std::wstring SummaryText(PageHarness& harness) {
    HWND list = harness.control(kStatusList);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    harness.Pump();
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(list)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(list, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST_CASE("settings saved to a file on one printer show in the summary of another that reads the file") {
    PageHarness first(L"summary road saved");
    PageHarness second(L"summary road read");
    REQUIRE(first.ready());
    REQUIRE(second.ready());
    const std::wstring path = first.printer().folder().File(L"quality.kst");

    SetItemValue(first.context(), Item::kdmBrightness, 9);
    SetItemValue(first.context(), Item::kdmContrast, 4);
    {
        DialogDriver driver({TypeFileName(path), Press(IDOK)});
        CHECK(ui::OpenSubDialog(first.context(), 0, Dialog::KLX_FILESAVE, nullptr) == 1);
        CHECK(driver.finished());
    }
    REQUIRE(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);

    REQUIRE(GetItemValue(second.context(), Item::kdmBrightness) != 9);
    {
        DialogDriver driver({TypeFileName(path), Press(kReadButton)});
        CHECK(ui::OpenSubDialog(second.context(), 0, Dialog::KLX_KSTOPENSAVE, nullptr) == 1);
        CHECK(driver.finished());
    }
    REQUIRE(second.OpenPage(Dialog::KLX_IDD_DIALOG_STATUS) != nullptr);
    const std::wstring text = SummaryText(second);
    CHECK(text.find(L"Brightness: 9") != std::wstring::npos);
    CHECK(text.find(L"Contrast: 4") != std::wstring::npos);
}

}  // namespace
}  // namespace kelm::test
