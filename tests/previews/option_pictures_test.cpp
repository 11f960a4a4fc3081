// A picture control paints the pictures of its option's values and tells the page extensions
// where the page picture went.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <vector>

#include "engine/control_types.h"
#include "kelm/option_database.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "page_harness.h"
#include "preview/option_pictures.h"
#include "preview/picture_table.h"
#include "preview_fixture.h"
#include "settings/extensions/extension_events.h"

namespace kelm::test {
namespace {

// Paints picture controls on a small canvas and judges them by single pixels and by the events
// that a page extension receives. Prepare builds an option from the given values, installs
// RecordPictureEvents and resets the canvas and the list of events; Paint then draws the control
// once. Prepare has to run first, because the control has no record, option or item row until
// then. The recorder copies what it is told into the shared list, which the tests read after
// painting.
struct SeenEvent {
    std::uint32_t event;
    PagePictureNotice page;
    // Copied by value, since the notice only points to its rectangle.
    RECT rectangle;
};
std::vector<SeenEvent> seenEvents;

bool RecordPictureEvents(PrinterContext&, std::uint32_t event, void* argument, void*) {
    // The event decides what type the argument has, so it is checked before the cast.
    if (event == ExtensionEvent::PagePictureDrawn) {
        const auto& notice = *static_cast<PagePictureNotice*>(argument);
        seenEvents.push_back({event, notice, *notice.rectangle});
    } else if (event == ExtensionEvent::PictureWithoutId) {
        const auto& notice = *static_cast<PictureControlNotice*>(argument);
        // This notice is of another type: only its control fits the page fields, and the rest of
        // them stay zero or null.
        seenEvents.push_back({event, {notice.control, 0, 0, nullptr, nullptr, 0}, *notice.rectangle});
    }
    return false;
}

constexpr ItemId kPictureItem = Item::wdmUserSetType;  // a u16 item without a value map
constexpr std::uint16_t kPictureControl = 2039;
// The pages are centred: for the landscape page of 68 x 50, 10 + (100 - 68) / 2 = 26 and 10 + (80
// - 50) / 2 = 25.
const RECT kThumbnail{10, 10, 110,
                      90};  // 100 x 80: a landscape page lies at (26, 25), a portrait at (35, 16)

struct OptionPictureFixture : PictureFixture {
    ControlRecord record = MakeRecord(kPictureControl, ui::ControlType::OptionPicture, kPictureItem);
    ui::PageState page;
    ui::ControlState control;
    DibCanvas canvas{120, 100};

    void Prepare(std::vector<std::uint16_t> values, std::uint16_t type, std::uint16_t current) {
        builder.AddList(0, kPictureItem, std::move(values), 0, type);
        Open();
        context.work.pageExtensions = {{PageExtensionRow{.event = &RecordPictureEvents}, {}}};
        SetItemValue(context, kPictureItem, current);
        control.record = &record;
        // The lookups search the opened context, so they come after Open.
        control.option = FindOptionNode(context, kPictureItem);
        control.itemRow = FindItemRow(context, kPictureItem);
        // Red marks what painting has not touched.
        canvas.Fill(kRed);
        // The list is shared by all tests and may also hold events raised during the setup, so it
        // is emptied last.
        seenEvents.clear();
    }

    void Paint() { ui::PaintOptionPicture(context, page, control, canvas.dc(), &kThumbnail); }
};

TEST_CASE_FIXTURE(OptionPictureFixture,
                  "a single-choice option shows its current value and announces the page") {
    Prepare({kPortraitPage, kLandscapePage, kTwoUp}, UiType::PickOne, kLandscapePage);
    // Set to a colour of its own to show that painting leaves the sheet's background colour as it
    // was.
    preview().backgroundColour = kGreen;
    Paint();
    CHECK(canvas.Pixel(26, 25) == kEdge);
    CHECK(canvas.Pixel(35, 16) == kWhite);  // no portrait page under it
    CHECK(canvas.Pixel(5, 5) == kRed);

    REQUIRE(seenEvents.size() == 1);
    const SeenEvent& seen = seenEvents[0];
    CHECK(seen.event == ExtensionEvent::PagePictureDrawn);
    CHECK(seen.page.control == &record);
    CHECK(seen.page.pageWidth == 68);
    CHECK(seen.page.pageHeight == 50);
    CHECK(seen.page.dc == canvas.dc());
    // The extension gets the rectangle moved to the origin: 0, 0, 100, 80 for a thumbnail that
    // starts at 10, 10.
    CHECK((seen.rectangle.left == 0 && seen.rectangle.top == 0 && seen.rectangle.right == 100 &&
           seen.rectangle.bottom == 80));
    // The notice carries the row of the picture table, not the picture's number.
    CHECK(seen.page.pictureIndex ==
          static_cast<std::int32_t>(ui::FindPictureRowIndex(kLandscapePage).value()));

    CHECK(preview().backgroundColour == kGreen);
    CHECK(ui::Sheet(context).balloon.sharedPaintDC == nullptr);
}

TEST_CASE_FIXTURE(OptionPictureFixture, "a picture that shows no page is not announced") {
    // The portrait page is among the values but is not the current one, so it is neither drawn nor
    // announced.
    Prepare({kPortraitPage, kTwoUp}, UiType::PickOne, kTwoUp);
    Paint();
    CHECK(seenEvents.empty());
    CHECK(canvas.Pixel(47, 33) == kEdge);  // the corner of the small 2-up sheet, centred
}

TEST_CASE_FIXTURE(OptionPictureFixture,
                  "every value of a multi-choice option is laid over the first, one page announced") {
    // The current value does not limit what is drawn here: all three pictures are laid down in the
    // order of the list.
    Prepare({kTwoUp, kPortraitPage, kLandscapePage}, UiType::PickMany, kTwoUp);
    Paint();
    CHECK(canvas.Pixel(26, 25) == kEdge);  // the landscape page on top
    CHECK(canvas.Pixel(35, 16) == kEdge);  // the portrait one still showing above it
    REQUIRE(seenEvents.size() == 1);
    // The size is that of the portrait page, which comes first among the pages in the list,
    // although the landscape page is drawn last.
    CHECK(seenEvents[0].page.pageWidth == 50);
    CHECK(seenEvents[0].page.pageHeight == 69);
}

TEST_CASE_FIXTURE(OptionPictureFixture, "a single choice with a linked control draws every value") {
    // The link makes the difference: without it only the current portrait page would be drawn, as
    // in the first test.
    record.linkedControl = 2040;
    Prepare({kPortraitPage, kLandscapePage}, UiType::PickOne, kPortraitPage);
    Paint();
    CHECK(canvas.Pixel(26, 25) == kEdge);
    CHECK(canvas.Pixel(35, 16) == kEdge);
}

TEST_CASE_FIXTURE(OptionPictureFixture, "a picture control without an id is announced after its pictures") {
    record.controlId = 0;
    Prepare({kPrinterBody, kBypassTray}, UiType::PickMany, kPrinterBody);
    DibCanvas large(200, 130);
    large.Fill(kRed);
    const RECT whole{0, 0, 200, 130};
    // Called directly, because Paint is tied to the small canvas and the thumbnail rectangle.
    ui::PaintOptionPicture(context, page, control, large.dc(), &whole);
    // The body and the bypass tray, layers of one printer, centred in the DC's rectangle at (16, 11).
    CHECK(large.Pixel(16 + 85, 11 + 17) == kAccent);
    CHECK(large.Pixel(16 + 164, 11 + 42) == kBodyLine);
    // The canvas was red, so the area beside the printer has been filled as well.
    CHECK(large.Pixel(190, 120) == kWhite);
    REQUIRE(seenEvents.size() == 1);
    CHECK(seenEvents[0].event == ExtensionEvent::PictureWithoutId);
    CHECK(seenEvents[0].rectangle.right == 200);
}

TEST_CASE_FIXTURE(OptionPictureFixture, "a colour sample shows its picture in the colours of its six items") {
    const ControlExtra sample =
        ColourSampleItems{{Item::kdmBrightness, Item::kdmContrast, Item::kdmSaturation,
                           Item::kdmColorBalanceR, Item::kdmColorBalanceG, Item::kdmColorBalanceB}};
    control.extra = &sample;
    Prepare({kPortraitPage}, UiType::PickOne, kPortraitPage);
    SetItemValue(context, Item::kdmColorBalanceR, 50);
    SetItemValue(context, Item::kdmColorBalanceB, static_cast<std::uint32_t>(-50));
    // Exactly the size of the portrait page, so its edge falls on pixel (0, 0).
    const RECT page{0, 0, 50, 69};
    ui::PaintOptionPicture(context, this->page, control, canvas.dc(), &page);
    // The balance is added to each channel: 128 + 50 = 178 for red and 128 - 50 = 78 for blue,
    // while green, given no value here, stays at 128.
    CHECK(canvas.Pixel(0, 0) == RGB(178, 128, 78));  // the edge grey, redder and less blue
    CHECK(canvas.Pixel(60, 60) == kRed);
    // After the paint the adjustments stand at 50 each, so the sample's colours do not carry over
    // to the next picture.
    CHECK(preview().adjust == std::array<std::uint8_t, 6>{50, 50, 50, 50, 50, 50});
}

}  // namespace
}  // namespace kelm::test
