// The stamp and copy-guard overlays on a page picture: drawn on the page and nowhere else at every
// angle, effect and density, an opaque stamp covering the page, an image stamp kept once read, and
// the copy guard's tint on its own preview.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../previews/preview_fixture.h"
#include "kelm/option_database.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "pages/page_modules.h"
#include "pages/stamps/stamp_preview.h"
#include "preview/option_pictures.h"
#include "test_files.h"

namespace kelm::test {
namespace {

// Judges an overlay by comparing two paintings of the same option picture: one made with the stamp
// switched off and one made with the settings under test. The fixture opens a model whose option
// shows a portrait page, gives it a stamp that draws, and paints the plain picture last. A test
// then changes settings or the record's control number, paints again, and looks at single pixels
// or at the counts of changed pixels on and off the page. The plain picture is painted once per
// test, so it does not follow later settings.
constexpr ItemId kPictureItem = Item::wdmUserSetType;  // a u16 item without a value map
const RECT kThumbnail{10, 10, 110, 90};                // the portrait page lies at (35, 16), 50 x 69
// The page and the overlays' drawings on it, which may start a row above the page's picture.
const RECT kPage{34, 15, 85, 85};

// The fixture's record holds only a pointer to this list, so it sits at namespace scope and
// outlives every fixture.
const ControlExtra kStampExtra = StampItems{
    {Item::wdmWmChar, Item::wdmWmFontName, Item::wdmWmFontStyle, Item::wdmWmEffect, Item::wdmWmColor,
     Item::wdmWmDensity, Item::wdmWmAngle, Item::wdmWmFontPoint, Item::wdmWmImage, Item::wdmWmFontScale,
     Item::wdmWmPosi, Item::wdmWmPosiTile, Item::wdmWmOpaque, Item::wdmWmPage}};

// Right and bottom are exclusive: for kPage, columns 34 to 84 and rows 15 to 84 are inside, and a
// pixel at x = 85 is already off the page.
bool Inside(const RECT& rectangle, int x, int y) {
    return x >= rectangle.left && x < rectangle.right && y >= rectangle.top && y < rectangle.bottom;
}

// The control state points into the fixture's own record, so a test can change the record and the
// next painting uses it. For the same reason a fixture must not be copied or moved once built.
struct StampPreviewFixture : PictureFixture {
    ControlRecord record{.symbol = 0,
                         .controlId = 2039,
                         .type = 2,
                         .helpId = 0,
                         .textId = 0,
                         .lockMessageId = 0,
                         .linkedControl = 0,
                         .actionCode = 0,
                         .item = kPictureItem,
                         .extra = &kStampExtra,
                         .flags = 0};
    ui::PageState page;
    ui::ControlState control;
    DibCanvas canvas{120, 100};
    DibCanvas bare{120, 100};

    StampPreviewFixture() {
        // The lists and options are described before Open, and the option node and item row are
        // looked up after it, because both are searched for in the opened context.
        builder.AddList(0, kPictureItem, {kPortraitPage}, 0, UiType::PickOne);
        // The copy guard's pattern text is tinted at the option's default density.
        builder.AddOption({.symbol = 0, .item = Item::kdmCopyProtectDensity, .type = UiType::Numeric},
                          ValueData(NumericValue{.defaultValue = 3, .minimum = 0, .maximum = 5}));
        Open();
        const PageExtensionRow stamps = ui::GetPageModuleTable()[ui::PageModule::Stamps];
        // The stamps module is the only page extension in the list, so no other module's extension
        // takes part in these paintings.
        context.work.pageExtensions = {{stamps, {}}};
        SetItemValue(context, kPictureItem, kPortraitPage);
        control.record = &record;
        control.option = FindOptionNode(context, kPictureItem);
        control.itemRow = FindItemRow(context, kPictureItem);
        control.extra = record.extra;
        // A4 at 600 dots per inch.
        SetItemValue(context, Item::kdmDstPaperWidthDot, 4960);
        // 4960 / 600 is about 8.27 inches and 7016 / 600 about 11.69 inches, which is 210 x 297
        // mm.
        SetItemValue(context, Item::kdmDstPaperLengthDot, 7016);
        SetItemValue(context, Item::kdmDstResolutionW, 600);
        // With the stamp on, a kind, a text, a font and a size set, the stamp shows without
        // further work; a test changes only what it is about.
        SetItemValue(context, Item::kdmFuncSelectWaterMark, 1);
        SetItemValue(context, Item::kdmWmKind, 1);
        SetText(Item::wdmWmChar, L"CONFIDENTIAL");
        SetText(Item::wdmWmFontName, L"Liberation Sans");
        SetItemValue(context, Item::wdmWmFontPoint, 120);
        SetItemValue(context, Item::wdmWmDensity, 100);
        SetItemValue(context, Item::wdmWmFontScale, 100);
        // The page alone, without a stamp, for comparison.
        PaintInto(bare, false);
    }

    // A picture file of black pixels in the printer's folder.
    std::wstring WriteBmp(const wchar_t* name, int width, int height) {
        const std::wstring path = printer.folder().File(name);
        WriteBytes(path, MakeBmp(width, height, 8));
        return path;
    }

    void SetText(ItemId item, const std::wstring& text) {
        SetRowString(context, FindItemRow(context, item), text);
    }

    // Switches the stamp off for the painting if asked, then puts the former value back, so the
    // settings are the same before and after. Passing true does not switch a stamp on: if the test
    // has set the selection to 0, it stays 0.
    void PaintInto(DibCanvas& target, bool stamped) {
        const std::uint32_t kept = GetItemValue(context, Item::kdmFuncSelectWaterMark);
        SetItemValue(context, Item::kdmFuncSelectWaterMark, stamped ? kept : 0);
        // Red marks what the painting leaves untouched and clears the previous painting, so
        // nothing carries over from one call to the next.
        target.Fill(kRed);
        ui::PaintOptionPicture(context, page, control, target.dc(), &kThumbnail);
        SetItemValue(context, Item::kdmFuncSelectWaterMark, kept);
    }

    // Pixels that the stamp changed, and whether any lies off the page.
    struct Change {
        int inside = 0;
        int outside = 0;
    };
    // Compares the whole canvas with the plain picture, not only the thumbnail, so a stray pixel
    // anywhere is counted. A pixel painted in the colour it already had does not count as changed.
    Change Paint() {
        PaintInto(canvas, true);
        Change change;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.Pixel(x, y) != bare.Pixel(x, y))
                    ++(Inside(kPage, x, y) ? change.inside : change.outside);
        return change;
    }
};

TEST_CASE_FIXTURE(StampPreviewFixture,
                  "a text stamp darkens the page at every angle, effect and place, and only the page") {
    // Four effects, two placements and 24 angles from 0 to 345 degrees give 192 paintings.
    for (const std::uint32_t effect : {0u, 1u, 2u, 3u}) {
        for (const std::uint32_t tiled : {0u, 1u}) {
            for (int angle = 0; angle < 360; angle += 15) {
                CAPTURE(effect);
                CAPTURE(tiled);
                CAPTURE(angle);
                SetItemValue(context, Item::wdmWmEffect, effect);
                SetItemValue(context, Item::wdmWmPosiTile, tiled);
                SetItemValue(context, Item::wdmWmAngle, static_cast<std::uint32_t>(angle));
                const Change change = Paint();
                // Without this check a stamp that draws nothing would pass, since it leaves
                // nothing off the page either.
                CHECK(change.inside > 0);
                CHECK(change.outside == 0);
            }
        }
    }
}

TEST_CASE_FIXTURE(StampPreviewFixture, "settings past their ranges still draw within the page") {
    // Each value is far beyond a sensible one, and only the bounds are checked: whether such a
    // stamp still shows on the page is left open.
    SetItemValue(context, Item::wdmWmAngle, 65535);
    SetItemValue(context, Item::wdmWmDensity, 255);
    SetItemValue(context, Item::wdmWmFontPoint, 65535);
    SetItemValue(context, Item::wdmWmPosi, 0xff);
    SetItemValue(context, Item::kdmDstPaperWidthDot, 100);  // a page under an inch
    CHECK(Paint().outside == 0);
    // The opposite extreme: a one-point text repeated over the page, after one huge text placed
    // once.
    SetItemValue(context, Item::wdmWmPosiTile, 1);
    SetItemValue(context, Item::wdmWmFontPoint, 1);
    CHECK(Paint().outside == 0);
}

TEST_CASE_FIXTURE(StampPreviewFixture,
                  "an empty text draws nothing; an opaque one covers the page with white") {
    SetText(Item::wdmWmChar, L"");
    CHECK(Paint().inside == 0);
    SetItemValue(context, Item::wdmWmOpaque, 1);
    CHECK(Paint().inside == 0);  // the page's own picture stays under an opaque empty stamp
    SetItemValue(context, Item::kdmWmKind, 3);
    // The text is filled again so that the zero below comes from the stamp's kind and not from an
    // empty text.
    SetText(Item::wdmWmChar, L"X");
    CHECK(Paint().inside == 0);  // an overlay has no preview
}

TEST_CASE_FIXTURE(StampPreviewFixture,
                  "an image stamp is read once and kept; a file that cannot be read draws nothing") {
    const std::wstring path = WriteBmp(L"stamp.bmp", 400, 400);  // four inches
    SetItemValue(context, Item::kdmWmKind, 2);
    SetText(Item::wdmWmImage, path);
    const Change first = Paint();
    CHECK(first.inside > 0);
    CHECK(first.outside == 0);
    // The middle of the page: 35 + 50 / 2 is 60, and 16 + 69 / 2 is about 50. Four of the sheet's
    // 8.27 inches come to about 24 of the 50 pixels across.
    CHECK(canvas.Pixel(60, 50) == RGB(0, 0, 0));

    // With the file gone, an equal count can only come from the picture kept by the first
    // painting.
    DeleteFileW(path.c_str());
    CHECK(Paint().inside == first.inside);  // painting reads no file

    // A path that never existed: the picture kept for the earlier path must not be drawn in its
    // place.
    SetText(Item::wdmWmImage, path + L".missing");
    CHECK(Paint().inside == 0);
}

TEST_CASE_FIXTURE(StampPreviewFixture, "an image scaled far past the page covers it, tiled or not") {
    SetItemValue(context, Item::kdmWmKind, 2);
    SetText(Item::wdmWmImage, WriteBmp(L"large.bmp", 400, 400));
    SetItemValue(context, Item::wdmWmFontScale, 65535);
    SetItemValue(context, Item::kdmDstPaperWidthDot, 100);  // a page under an inch: the largest side
    for (const std::uint32_t tiled : {0u, 1u}) {
        CAPTURE(tiled);
        SetItemValue(context, Item::wdmWmPosiTile, tiled);
        const Change change = Paint();
        CHECK(change.outside == 0);
        // This pixel and the next lie near opposite corners of the page, which spans columns 35 to
        // 84 and rows 16 to 84, so an image that covers only the middle fails.
        CHECK(canvas.Pixel(40, 20) == RGB(0, 0, 0));
        CHECK(canvas.Pixel(80, 80) == RGB(0, 0, 0));
    }
}

TEST_CASE_FIXTURE(StampPreviewFixture,
                  "the copy guard's tint fills the page of its own preview, only while it is on") {
    // The control number chooses which preview is painted; control.record points at this record,
    // so the change takes effect at the next painting.
    record.controlId = ui::CopyGuardPreview::Tint;
    // The stamp is off, so what differs from the plain picture is the copy guard's work.
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 0);
    SetItemValue(context, Item::kdmFuncSelectCopyProtect, 1);
    SetItemValue(context, Item::kdmCopyProtectColor, 2);
    // 5 is the option's maximum, so the tint comes out as the full colour and can be compared
    // exactly.
    SetItemValue(context, Item::kdmCopyProtectDensity, 5);
    PaintInto(canvas, true);
    CHECK(canvas.Pixel(60, 50) == kGreen);
    // Outside the thumbnail, which starts at (10, 10), the red fill must survive.
    CHECK(canvas.Pixel(5, 5) == kRed);
    // Inside the thumbnail but left of the page, which starts at column 35: the tint must not
    // spread over the picture's surroundings.
    CHECK(canvas.Pixel(20, 50) == bare.Pixel(20, 50));

    SetItemValue(context, Item::kdmFuncSelectCopyProtect, 0);
    PaintInto(canvas, true);
    CHECK(canvas.Pixel(60, 50) == bare.Pixel(60, 50));
}

TEST_CASE_FIXTURE(StampPreviewFixture,
                  "the pattern text shows on its own preview, on the tint only while the copy guard is on") {
    record.controlId = ui::CopyGuardPreview::PatternText;
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 0);
    SetItemValue(context, Item::kdmFuncSelectCopyProtect, 1);
    SetText(Item::kdmCopyProtectChar, L"COPY");
    SetText(Item::kdmCopyProtectFontName, L"Liberation Sans");
    SetItemValue(context, Item::kdmCopyProtectFontPoint, 300);
    // Differs from the default of 3 on purpose for the check below: the tint behind the text has
    // to ignore this value.
    SetItemValue(context, Item::kdmCopyProtectDensity, 5);
    const Change text = Paint();
    CHECK(text.inside > 0);
    CHECK(text.outside == 0);
    CHECK(canvas.Pixel(40, 80) == bare.Pixel(40, 80));  // a corner of the page away from the text

    SetItemValue(context, Item::kdmCopyProtectFuncSelectCopyGuard, 1);
    const Change tinted = Paint();
    // The tint reaches pixels that the text left alone, so the count has to grow.
    CHECK(tinted.inside > text.inside);
    CHECK(tinted.outside == 0);
    // 255 x (1 - 3 / 5) is 102; the density of 5 set above would give 0 instead.
    CHECK(canvas.Pixel(40, 80) == RGB(102, 102, 102));  // the default density, 3 of 5

    // Rows of the text at any gap and angle, every second one turned, end within the page.
    SetItemValue(context, Item::kdmCopyProtectFuncSelectRepeat, 1);
    for (const std::uint32_t reverse : {0u, 1u}) {
        // No gap, an ordinary one and the largest 16-bit value; with two directions and five
        // angles this makes 30 paintings.
        for (const std::uint32_t pitch : {0u, 700u, 65535u}) {
            for (const std::uint32_t angle : {0u, 90u, 200u, 359u, 65535u}) {
                CAPTURE(reverse);
                CAPTURE(pitch);
                CAPTURE(angle);
                SetItemValue(context, Item::kdmCopyProtectFuncSelectReverse, reverse);
                SetItemValue(context, Item::kdmCopyProtectLinePitch, pitch);
                SetItemValue(context, Item::kdmCopyProtectAngle, angle);
                // The tint alone would change pixels on the page, so it is off here and the count
                // above zero proves that the text itself was drawn.
                SetItemValue(context, Item::kdmCopyProtectFuncSelectCopyGuard, 0);
                const Change rows = Paint();
                CHECK(rows.inside > 0);
                CHECK(rows.outside == 0);
            }
        }
    }
}

}  // namespace
}  // namespace kelm::test
