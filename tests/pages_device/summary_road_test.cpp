// The user's road to the settings summary: settings written to a file from the others page of one
// printer, read in on another through the settings-file dialog of its others page, and found in
// the summary dialog there.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kStatusList = 2248;
constexpr int kReadButton = 5002;
// The others page's buttons of the settings files: all the settings written to a file, and the
// settings-file dialog that reads one.
constexpr std::uint16_t kExportButton = 3730;
constexpr std::uint16_t kSettingsFilesButton = 3731;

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

    REQUIRE(first.OpenPage(Dialog::KLX_IDD_OTHERS) != nullptr);
    SetItemValue(first.context(), Item::kdmBrightness, 9);
    SetItemValue(first.context(), Item::kdmContrast, 4);
    {
        DialogDriver driver({TypeFileName(path), Press(IDOK)});
        first.Click(kExportButton);
        CHECK(driver.finished());
    }
    REQUIRE(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);

    REQUIRE(GetItemValue(second.context(), Item::kdmBrightness) != 9);
    REQUIRE(second.OpenPage(Dialog::KLX_IDD_OTHERS) != nullptr);
    {
        DialogDriver driver({TypeFileName(path), Press(kReadButton)});
        second.Click(kSettingsFilesButton);
        CHECK(driver.finished());
    }
    CHECK(GetItemValue(second.context(), Item::kdmBrightness) == 9);
    REQUIRE(second.OpenPage(Dialog::KLX_IDD_DIALOG_STATUS) != nullptr);
    const std::wstring text = SummaryText(second);
    CHECK(text.find(L"Brightness: 9") != std::wstring::npos);
    CHECK(text.find(L"Contrast: 4") != std::wstring::npos);
}

}  // namespace
}  // namespace kelm::test
