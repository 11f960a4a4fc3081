// The basic, layout, finishing and covers pages of the language library on a test printer: every
// control finds its window, its item and, where the description has one, its option; the lists
// show the printer's settings; and a choice on the page lands in the settings.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "controls/control_window.h"
#include "engine/control_lookup.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "settings/stored_lists/presets.h"
#include "shipped_pages.h"

namespace kelm::test {
namespace {

// Opens real pages through PageHarness, drives them with window messages and holds three things
// against each other: what the control windows report, what the settings in the harness's context
// say, and which pixels are on the screen. Options of the printer are written into the context
// before a page is opened, and a test that tries several fittings closes the page between them.
// ControlPixels is a snapshot taken when it is constructed, so each change on the page needs a new
// one.
constexpr std::uint16_t kFirstPages[] = {Dialog::KLX_IDD_BASIC, Dialog::KLX_IDD_EDIT, Dialog::KLX_IDD_FINISH,
                                         Dialog::KLX_IDD_CVRMARK};
constexpr std::uint16_t kPaperSizeCombo = 2017;
constexpr std::uint16_t kPaperSourceCombo = 2007;
// The control id of an orientation button is the id of the value it stands for, so one constant
// serves both.
constexpr std::uint16_t kLandscapeButton = Value::IDS_ORIENTATION_LANDSCAPE;
constexpr std::uint16_t kPortraitButton = Value::IDS_ORIENTATION_PORTRAIT;
constexpr std::uint16_t kPrinterPicture = 2067;
constexpr std::uint16_t kPreviewPicture = 2039;
constexpr std::uint16_t kMaintenanceButton = 2037;
constexpr std::uint16_t kSavePresetButton = 2038;
// Stored numbers as DEVMODE has them, DMPAPER_A3 and DMORIENT_LANDSCAPE. They are compared with
// GetItemValue; GetItemValueId gives the IDS_ ids instead.
constexpr std::uint32_t kStoredA3 = 8;
constexpr std::uint32_t kStoredLandscape = 2;
constexpr std::uint32_t kFitted = 1;

// 43 is the plain drop-down list and 48 the owner-drawn one.
bool IsCombo(std::uint16_t type) { return type == 43 || type == 48; }

// The index of the combo entry that carries the value id, or -1.
int EntryOf(HWND combo, std::uint32_t valueId) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index)
        if (static_cast<std::uint32_t>(SendMessageW(combo, CB_GETITEMDATA, index, 0)) == valueId)
            return index;
    return -1;
}

TEST_CASE("each first page binds its controls and shows the printer's settings") {
    PageHarness harness(L"first pages");
    REQUIRE(harness.ready());
    CheckEveryControl(harness, kFirstPages, [&](const ui::ControlState& control) {
        // Without an option, an item row and values of the item's own there is nothing to hold the
        // selected entry against.
        if (!IsCombo(control.type()) || control.option == nullptr || control.itemRow == nullptr ||
            !HasOwnValues(control.record->item))
            return;
        // The favorite-settings combos list the stored presets, of which a new printer has none.
        if (control.record->item == Item::kdmPresetNo) {
            CHECK(SendMessageW(control.window, CB_GETCOUNT, 0, 0) == GetPresetCount(harness.context()));
            return;
        }
        // The entries carry value ids as item data, so the selected entry is compared by id and
        // not by its position in the list.
        const std::uint32_t current = GetRowValueId(harness.context(), control.itemRow);
        CHECK(SendMessageW(control.window, CB_GETCOUNT, 0, 0) > 0);
        const auto selected = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
        CHECK(static_cast<std::uint32_t>(SendMessageW(control.window, CB_GETITEMDATA, selected, 0)) ==
              current);
    });
}

TEST_CASE("a choice on the basic page lands in the settings") {
    PageHarness harness(L"basic choice");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);

    const int a3 = EntryOf(harness.control(kPaperSizeCombo), Value::IDS_PAPERSIZE_A3);
    // The position of A3 depends on what the list offers, so it is looked up; -1 would select
    // nothing and blame the settings for a missing entry.
    REQUIRE(a3 >= 0);
    harness.SelectComboEntry(kPaperSizeCombo, a3);
    CHECK(GetItemValue(harness.context(), Item::dmPaperSize) == kStoredA3);

    harness.Click(kLandscapeButton);
    CHECK(GetItemValue(harness.context(), Item::dmOrientation) == kStoredLandscape);
    CHECK(SendMessageW(harness.control(kLandscapeButton), BM_GETCHECK, 0, 0) == BST_CHECKED);

    // The paper source lists the trays of the printer, the current one chosen.
    HWND source = harness.control(kPaperSourceCombo);
    // The item data holds value ids, hence GetItemValueId here and not the stored number.
    CHECK(EntryOf(source, GetItemValueId(harness.context(), Item::dmDefaultSource)) ==
          SendMessageW(source, CB_GETCURSEL, 0, 0));
}

// The colours a control shows, read from the screen after it painted afresh.
struct ControlPixels {
    ControlPixels(PageHarness& harness, HWND window) {
        // RDW_UPDATENOW has the window paint before the call returns, and Pump then handles what
        // is still queued. Reading earlier could catch the picture of the previous state.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        harness.Pump();
        RECT client{};
        GetClientRect(window, &client);
        // A client rectangle starts at 0,0, so its right and bottom are the width and height.
        width = client.right;
        height = client.bottom;
        HDC dc = GetDC(window);
        colours.reserve(static_cast<std::size_t>(width * height));
        // Row by row, the order that at() relies on: with a width of 200, the point 150,41 is
        // element 41 * 200 + 150 = 8350.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                colours.push_back(GetPixel(dc, x, y));
        ReleaseDC(window, dc);
    }
    // The point must lie inside the client area; x beyond the width would land in the next row.
    COLORREF at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
    // The box of everything that differs from the top-left corner.
    RECT ink() const {
        // The box starts inside out, so the first differing pixel sets all four edges; right and
        // bottom are exclusive. A single pixel at 3,4 gives 3,4,4,5. If no pixel differs the box
        // stays inside out, which is why callers require right > left before they use it.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != colours.front())
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        return box;
    }
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
};

// A part of the printer picture and a point, in the picture's pixels, that only its layer covers.
struct PrinterPart {
    ItemId item;
    POINT point;
};
constexpr PrinterPart kPrinterParts[] = {
    {Item::kdmSourceOptionType31, {150, 41}},           // the bypass tray
    {Item::kdmSourceOptionTypeLCT1, {136, 58}},         // the large-capacity tray
    {Item::kdmOutputOption2TypeFIN3NoPunch, {63, 60}},  // the finisher
    {Item::kdmOutputOptionTypeFinBF, {40, 90}},         // the booklet tray
};
// Must be painted with and without options, so it tells a missing picture from a missing layer.
constexpr POINT kPrinterBody{100, 60};

TEST_CASE("the printer picture draws the body and a layer for each fitted option") {
    PageHarness harness(L"printer picture");
    REQUIRE(harness.ready());
    for (const bool fitted : {false, true}) {
        CAPTURE(fitted);
        // All four parts are switched together, so each point has to be clear of the other three
        // layers as well.
        for (const PrinterPart& part : kPrinterParts)
            SetItemValue(harness.context(), part.item, fitted ? kFitted : 0);
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
        const ControlPixels pixels(harness, harness.control(kPrinterPicture));
        const COLORREF background = pixels.at(0, 0);
        CHECK(pixels.at(kPrinterBody.x, kPrinterBody.y) != background);
        for (const PrinterPart& part : kPrinterParts) {
            CAPTURE(part.item);
            // One comparison covers both passes: unfitted, the point must show the background;
            // fitted, it must not.
            CHECK((pixels.at(part.point.x, part.point.y) != background) == fitted);
        }
        harness.Close();
    }
}

TEST_CASE("a click on a tray of the printer picture chooses it as the paper source") {
    PageHarness harness(L"printer click");
    REQUIRE(harness.ready());
    // The large-capacity tray has to be fitted for the second click below to have a target.
    SetItemValue(harness.context(), Item::kdmSourceOptionTypeLCT1, kFitted);
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    struct Click {
        POINT point;
        std::uint32_t valueId;
    };
    // Each click asks for another tray than the one before it, so a click that does nothing cannot
    // pass on the previous choice. Trays 1 and 2 are hit ten pixels apart in the same column.
    const Click clicks[] = {{{100, 88}, Value::IDS_SOURCE_TRAY2},
                            {{142, 90}, Value::IDS_SOURCE_LCT_TRAY6},
                            {{100, 78}, Value::IDS_SOURCE_TRAY1}};
    for (const Click& click : clicks) {
        CAPTURE(click.valueId);
        // The release of the button alone makes the choice; its position goes in client pixels of
        // the picture.
        harness.Send(kPrinterPicture, WM_LBUTTONUP, 0, MAKELPARAM(click.point.x, click.point.y));
        CHECK(GetItemValueId(harness.context(), Item::dmDefaultSource) == click.valueId);
        HWND source = harness.control(kPaperSourceCombo);
        CHECK(EntryOf(source, click.valueId) == SendMessageW(source, CB_GETCURSEL, 0, 0));
    }
}

// The finishers and the units that stand between them and the body, each fitting on its own.
struct Fitting {
    const char* name;
    // Items to set to fitted; an empty list stands for no unit at all.
    std::vector<ItemId> items;
};

// Each entry is combined with each of kBetweenUnits, 4 times 4 fittings, and the page is opened
// anew for each.
const Fitting kFinishers[] = {
    {"100-sheet finisher", {Item::kdmOutputOption2TypeFIN3NoPunch}},
    {"50-sheet finisher with puncher", {Item::kdmOutputOption2TypeFIN2NE}},
    {"saddle finisher", {Item::kdmOutputOption2TypeFIN1NA}},
    {"finisher with booklet tray", {Item::kdmOutputOption2TypeFIN3NA, Item::kdmOutputOptionTypeFinBF}},
};
const Fitting kBetweenUnits[] = {
    {"nothing between", {}},
    {"cover feeder", {Item::kdmOutputOption2TypeCvrFeeder}},
    {"folding unit", {Item::kdmOutputOption3TypeFoldingUnit}},
    {"cover feeder and folding unit",
     {Item::kdmOutputOption2TypeCvrFeeder, Item::kdmOutputOption3TypeFoldingUnit}},
};

// Every option of the finishing side taken off the printer.
void RemoveOutputOptions(PrinterContext& context) {
    // The finishers' items come from the table, so a finisher added there is taken off here too.
    // The units between are named one by one below, and a new one needs its own line.
    for (const Fitting& fitting : kFinishers)
        for (ItemId item : fitting.items)
            SetItemValue(context, item, 0);
    SetItemValue(context, Item::kdmOutputOption2TypeCvrFeeder, 0);
    SetItemValue(context, Item::kdmOutputOption3TypeFoldingUnit, 0);
}

TEST_CASE("each output tray that the printer picture draws is where a click on it picks it") {
    PageHarness harness(L"finisher regions");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    for (const Fitting& finisher : kFinishers) {
        for (const Fitting& between : kBetweenUnits) {
            CAPTURE(finisher.name);
            CAPTURE(between.name);
            // Clears the fitting of the previous round first; otherwise the finishers would pile
            // up in the context.
            RemoveOutputOptions(context);
            for (const Fitting* fitting : {&finisher, &between})
                for (ItemId item : fitting->items)
                    SetItemValue(context, item, kFitted);
            REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
            const ControlPixels pixels(harness, harness.control(kPrinterPicture));
            const COLORREF background = pixels.at(0, 0);
            int drawnTrays = 0;
            for (const ui::PictureRegion& region : ui::GetOutputTrayPictureRegions()) {
                // A region with the value 0 ends the table.
                if (region.value == 0)
                    break;
                // The region as this fitting moves it, which is only ever to the left: found from a
                // point on its unmoved top edge, or not at all when the tray is not fitted.
                RECT box{};
                const POINT corner{region.rectangle.left, region.rectangle.top};
                const ui::PictureRegion* found = nullptr;
                // The span holds this one region, so no neighbour can answer for it. The probe
                // walks from 25 pixels left of the unmoved corner to the corner itself and stops
                // at the first hit. If the fitting moves the region 10 pixels left, the probes
                // from -25 to -11 miss and -10 hits, with the moved rectangle left in box.
                for (int dx = -25; dx <= 0 && found != &region; ++dx)
                    found = ui::FindPictureRegionAt(context, box, {corner.x + dx, corner.y},
                                                    std::span(&region, 1));
                if (found != &region)
                    continue;  // not a tray of this fitting
                // The centre keeps away from the edges, where a neighbouring tray or the outline
                // could decide the result.
                const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
                CAPTURE(region.value);
                CAPTURE(centre.x);
                CAPTURE(centre.y);
                CHECK(pixels.at(centre.x, centre.y) != background);
                harness.Send(kPrinterPicture, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
                // The same point must be drawn and pick the tray, which ties the picture to its
                // click regions.
                CHECK(GetItemValueId(context, Item::kdmOutputTrayID) == region.value);
                ++drawnTrays;
            }
            // Unfitted trays are skipped above, so without this count a fitting in which no region
            // was found would pass unchecked.
            CHECK(drawnTrays > 0);
            harness.Close();
        }
    }
    RemoveOutputOptions(context);
}

TEST_CASE("the favourite-settings buttons show their pictures") {
    constexpr COLORREF kPictureAccent = RGB(0, 99, 177);
    PageHarness harness(L"preset buttons");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    for (const std::uint16_t button : {kMaintenanceButton, kSavePresetButton}) {
        CAPTURE(button);
        const ControlPixels pixels(harness, harness.control(button));
        // The colour must match exactly, and one such pixel is enough to show that the picture was
        // painted.
        CHECK(std::count(pixels.colours.begin(), pixels.colours.end(), kPictureAccent) > 0);
    }
}

TEST_CASE("the preview shows the page upright or turned with the orientation") {
    PageHarness harness(L"preview page");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    // Landscape comes first, so the portrait pass has to turn the page back.
    for (const std::uint16_t button : {kLandscapeButton, kPortraitButton}) {
        CAPTURE(button);
        harness.Click(button);
        // The snapshot is taken after the click, and ink() returns its box by value, so the
        // temporary may go at the end of the line.
        const RECT page = ControlPixels(harness, harness.control(kPreviewPicture)).ink();
        // An empty picture gives a box with negative sides, for which the comparison of height and
        // width below says nothing.
        REQUIRE(page.right > page.left);
        const bool upright = page.bottom - page.top > page.right - page.left;
        CHECK(upright == (button == kPortraitButton));
    }
}

TEST_CASE("the layout page's preview turns its sheet for two pages a sheet and shows their order") {
    constexpr std::uint16_t kCombinePages = 2081;
    constexpr COLORREF kPictureAccent = RGB(0, 99, 177);
    PageHarness harness(L"layout preview");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_EDIT) != nullptr);
    struct Shown {
        bool upright;
        bool ordered;  // the line through the pages in their order
    };
    // Takes a fresh snapshot at each call, since the clicks between the calls change the picture.
    auto shown = [&] {
        const ControlPixels pixels(harness, harness.control(kPreviewPicture));
        const RECT page = pixels.ink();
        REQUIRE(page.right > page.left);
        return Shown{page.bottom - page.top > page.right - page.left,
                     std::count(pixels.colours.begin(), pixels.colours.end(), kPictureAccent) > 0};
    };
    const Shown single = shown();
    CHECK(single.upright);
    CHECK_FALSE(single.ordered);
    harness.Click(kCombinePages);  // two pages, left to right, on a turned sheet
    const Shown twoUp = shown();
    CHECK_FALSE(twoUp.upright);
    CHECK(twoUp.ordered);
    // The button is a toggle: the second click takes the two-page layout back, and the sheet
    // stands upright again.
    harness.Click(kCombinePages);
    CHECK(shown().upright);
}

}  // namespace
}  // namespace kelm::test
