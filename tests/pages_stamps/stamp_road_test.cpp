// A new user's road through the layout page: a text stamp and an image stamp added in their
// dialogs, the text stamp edited, the stamp switched on and a document printed with it through
// the package's rendering library; the stamps lie in the printer's settings ini and the job tells
// the printer the stamp.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "../previews/preview_fixture.h"
#include "../sub_dialogs/dialog_driver.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "pages/stamps/stamp_pages.h"
#include "printed_job.h"
#include "rendering_library.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/stamps.h"
#include "test_files.h"

namespace kelm::test {
namespace {

namespace decoder = ::test::decoder;
using ui::StampControl::List;

// Drives the layout page as a user would, with scripted steps that fill each dialog and press OK,
// and follows the stamp from the list through the settings ini to the header of the printed job.
// Each step owns a copy of its text, because it runs later, when the dialog is open. The stages
// build on one another: the stamps are added, the text stamp is selected and edited, then switched
// on, and the settings left by the page go into the print.
DialogDriver::Step Type(std::uint16_t field, std::wstring text) {
    return [field, text](HWND dialog) { SetDlgItemTextW(dialog, field, text.c_str()); };
}

TEST_CASE("a text stamp and an image stamp are added, one is edited, and the job prints with it") {
    // The library has to be ready before its module is handed to the work folder setup, and both
    // come before the harness creates its printer.
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    REQUIRE(library.ready());
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr), library.module()}));
    PageHarness harness(L"stamp road", {.showsMessages = true});
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    HWND list = harness.control(List);
    // The list may already hold stamps, so later counts and positions are taken relative to this
    // number.
    const LRESULT before = SendMessageW(list, CB_GETCOUNT, 0, 0);
    REQUIRE(before == GetStampCount(context));

    {
        // The driver has to exist before the click that opens the dialog. Its block ends before
        // the next dialog, so each dialog gets its own script.
        DialogDriver driver({Type(ui::StampControl::TextName, L"Draft"),
                             Type(ui::StampControl::Text, L"DRAFT"), Press(IDOK)});
        harness.Click(ui::StampControl::NewText);
        CHECK(driver.finished());
    }
    const std::wstring picture = harness.printer().folder().File(L"logo.bmp");
    WriteBytes(picture, MakeBmp(64, 32, 8));
    {
        DialogDriver driver({Type(ui::StampControl::ImageName, L"Logo"),
                             Type(ui::StampControl::ImageFile, picture), Press(IDOK)});
        harness.Click(ui::StampControl::NewImage);
        CHECK(driver.finished());
    }
    REQUIRE(SendMessageW(list, CB_GETCOUNT, 0, 0) == before + 2);
    // Positions count from zero, so the first stamp added sits at the old count: with 3 stamps
    // before, Draft is at 3 and Logo at 4.
    harness.SelectComboEntry(List, static_cast<int>(before));
    {
        // Only the text is replaced; the name field keeps what the dialog shows.
        DialogDriver driver({Type(ui::StampControl::Text, L"DRAFT COPY"), Press(IDOK)});
        harness.Click(ui::StampControl::Edit);
        CHECK(driver.finished());
    }
    harness.Click(ui::StampControl::Switch);
    REQUIRE(GetItemValue(context, Item::kdmFuncSelectWaterMark) == 1);
    // The setting holds the position of the selected stamp in the list.
    CHECK(GetItemValue(context, Item::kdmWmID) == static_cast<std::uint32_t>(before));

    // Still two more than at the start: the edit changed the stamp in place and did not add a
    // third.
    CHECK(GetStampCount(context) == before + 2);
    const std::string stored = ReadText(GetSettingsIniPath(context));
    // The edited text is looked for, as the first text, DRAFT, would also be found within it.
    CHECK(stored.find("DRAFT COPY") != std::string::npos);
    CHECK(stored.find("Logo") != std::string::npos);
    CHECK(stored.find("logo.bmp") != std::string::npos);

    // Takes the leading kDevmodeSize bytes of the live settings, so the job prints with what the
    // clicks on the page left there.
    const std::vector<std::uint8_t> devmode(context.settings->bytes.begin(),
                                            context.settings->bytes.begin() + kDevmodeSize);
    engine::Scene scene;
    scene.Add(engine::SolidFill{{100, 100, 300, 200}, RGB(0, 0, 0)});
    const PrintedJob printed =
        PrintOnePage(harness.printer(), devmode, {.documentName = L"stamped", .jobId = 3, .scene = &scene});
    REQUIRE(printed.printed);
    INFO(decoder::DescribeErrors(printed.job));
    CHECK(printed.job.Ok());
    const std::string& header = printed.header;
    INFO(header);
    // The header must carry the edited text, which shows that the edit reached the printer's
    // command and not just the ini.
    CHECK(header.find("@PJL SET WMKCHAR = \"DRAFT COPY\"") != std::string::npos);
}

}  // namespace
}  // namespace kelm::test
