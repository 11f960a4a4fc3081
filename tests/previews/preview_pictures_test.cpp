// Pictures from the resource libraries and their composition into a preview: the library by id
// range, the placement, transparency and combination, the buffer, and the colour adjustment.
#include <doctest/doctest.h>

#include <windows.h>

#include <array>
#include <optional>
#include <span>
#include <string>

#include "model/tables/model_tables.h"
#include "preview/option_pictures.h"
#include "preview/pictures.h"
#include "preview_fixture.h"
#include "settings/resources/resource_libraries.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

using ui::BlitPreviewPicture;
namespace Placement = ui::Placement;

// Takes over the bitmap: it is deleted once its size is read, so a caller passes a handle straight
// from the loader and must not use it again. The zeroed BITMAP makes a handle that GetObjectW
// refuses measure 0 x 0.
SIZE MeasureBitmap(HBITMAP bitmap) {
    BITMAP measured{};
    GetObjectW(bitmap, sizeof(measured), &measured);
    DeleteObject(bitmap);
    return {measured.bmWidth, measured.bmHeight};
}

// Whether the resource lies in the module's image.
bool IsFromModule(std::span<const std::uint8_t> resource, HMODULE module) {
    // The HMODULE of a library mapped as an image is its base address, and VirtualQuery reports
    // that base as AllocationBase for an address inside the image. Comparing the two shows which
    // library a resource came from without knowing its contents.
    MEMORY_BASIC_INFORMATION region{};
    // The empty check comes first because an empty span has no address worth querying.
    return !resource.empty() && VirtualQuery(resource.data(), &region, sizeof(region)) != 0 &&
           region.AllocationBase == module;
}

TEST_CASE_FIXTURE(PictureFixture, "a picture comes from the library that its id's range names") {
    Open();
    HMODULE language = GetLanguageResourceLibrary(context);
    HMODULE bitmaps = LoadBitmapLibrary(context);
    // Both modules must be there before the checks below: given a null module, FindResourceW
    // searches the test program itself and LoadCursorW the system's cursors, so the results would
    // say nothing about the libraries.
    REQUIRE(language != nullptr);
    REQUIRE(bitmaps != nullptr);

    CHECK(IsFromModule(ui::LoadPictureResource(context, kPortraitPage), language));
    CHECK(IsFromModule(ui::LoadPictureResource(context, kDropDownArrow), language));
    CHECK(IsFromModule(ui::LoadPictureResource(context, kPrinterBody), bitmaps));
    CHECK(IsFromModule(ui::LoadPictureResource(context, kLock), bitmaps));
    // The bitmap library's own pictures are not looked for in the language library, and no
    // library holds ids outside the ranges.
    CHECK(FindResourceW(language, MAKEINTRESOURCEW(kPrinterBody), MAKEINTRESOURCEW(2)) == nullptr);
    CHECK(ui::LoadPictureResource(context, 5000).empty());
    CHECK(ui::LoadResourceBitmap(context, 5000) == nullptr);
    // 6228 lies between 6226 and 6401, which both load, so a gap among the used ids has to give
    // null as well.
    CHECK(ui::LoadResourceBitmap(context, 6228) == nullptr);

    // The hand over what may be clicked, open and pressed.
    for (WORD cursor : {8000, 8001}) {
        CAPTURE(cursor);
        // LoadCursorW hands out a shared cursor, so there is nothing to destroy here.
        CHECK(LoadCursorW(language, MAKEINTRESOURCEW(cursor)) != nullptr);
    }

    const SIZE page = MeasureBitmap(ui::LoadResourceBitmap(context, kPortraitPage));
    // The inner parentheses turn the condition into one bool, since doctest cannot take apart an
    // expression with && in it.
    CHECK((page.cx == 50 && page.cy == 69));
    const SIZE printer = MeasureBitmap(ui::LoadResourceBitmap(context, kPrinterBody));
    CHECK((printer.cx == 168 && printer.cy == 108));
}

TEST_CASE_FIXTURE(PictureFixture, "every row of the picture table has its picture, of the row's size") {
    Open();
    std::size_t rows = 0;
    for (const PictureControlRow& row : GetPictureControlTable()) {
        // A row with picture id 0 ends the table, so whatever follows it is not checked.
        if (row.pictureId == 0)
            break;
        CAPTURE(row.pictureId);
        HBITMAP picture = ui::LoadResourceBitmap(context, row.pictureId);
        REQUIRE(picture != nullptr);
        const SIZE size = MeasureBitmap(picture);
        CHECK(size.cx == row.width);
        CHECK(size.cy == row.height);
        ++rows;
    }
    // Without a lower bound the test would also pass on a table that ends at its first row.
    CHECK(rows > 100);
}

TEST_CASE_FIXTURE(PictureFixture, "every picture that shows a sheet is in a library, of its sheet's size") {
    Open();
    constexpr std::uint32_t kFirstPicture = 6001, kLastPicture = 10000;
    std::size_t sheets = 0;
    for (std::uint32_t pictureId = kFirstPicture; pictureId <= kLastPicture; ++pictureId) {
        // An id that shows no sheet gives no size and is skipped. An id that has a size must also
        // have a bitmap, which the REQUIRE below enforces.
        const std::optional<SIZE> sheet = ui::PageSizeOfPicture(pictureId);
        if (!sheet)
            continue;
        CAPTURE(pictureId);
        HBITMAP picture = ui::LoadResourceBitmap(context, static_cast<std::uint16_t>(pictureId));
        REQUIRE(picture != nullptr);
        const SIZE size = MeasureBitmap(picture);
        CHECK(size.cx == sheet->cx);
        CHECK(size.cy == sheet->cy);
        ++sheets;
    }
    // The count is exact: giving one more picture a sheet size, or taking one away, means changing
    // this number too.
    CHECK(sheets == 48);
}

TEST_CASE_FIXTURE(PictureFixture, "a picture is placed and combined as its flags say") {
    Open();
    // Probes are in canvas coordinates, not in those of the picture.
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        std::uint32_t flags;
        // The point that the placement flags refer to. The arrow is 16 x 14, so centring it on
        // (20, 20) puts its corner at (12, 13) and its pixel (8, 6) at (20, 19). Right and bottom
        // on (40, 40) put the corner at (24, 26) and the same pixel at (32, 32).
        int x, y;
        // The combined colours follow from the ink (64, 64, 64) over red (255, 0, 0). AND keeps 64
        // in red and clears the rest. Merge-paint ORs the inverted picture, 255 - 64 = 191, into
        // what is there, giving (255, 191, 191).
        Probe probes[3];
    };
    // The arrow's triangle covers (8, 6) of the picture; (0, 0) is transparent.
    const Case cases[] = {
        {"transparent over what is there",
         Placement::Transparent,
         10,
         10,
         {{10, 10, kRed}, {18, 16, kInk}, {0, 0, kRed}}},
        {"on the background colour", 0, 10, 10, {{10, 10, kGreen}, {0, 0, kGreen}, {18, 16, kInk}}},
        {"centred on the point",
         Placement::Transparent | Placement::CentreX | Placement::CentreY,
         20,
         20,
         {{20, 19, kInk}, {12, 13, kRed}, {10, 10, kRed}}},
        {"right and bottom on the point",
         Placement::Transparent | Placement::Right | Placement::Bottom,
         40,
         40,
         {{32, 32, kInk}, {24, 26, kRed}, {10, 10, kRed}}},
        {"AND-ed",
         Placement::CombineAnd,
         10,
         10,
         {{10, 10, RGB(204, 0, 0)}, {18, 16, RGB(64, 0, 0)}, {0, 0, kRed}}},
        {"merge-painted",
         Placement::CombineMergePaint,
         10,
         10,
         {{10, 10, RGB(255, 255, 204)}, {18, 16, RGB(255, 191, 191)}, {0, 0, kRed}}},
        {"copied as it is",
         Placement::PlainCopy,
         10,
         10,
         {{10, 10, ui::kTransparentColour}, {18, 16, kInk}, {0, 0, kRed}}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        DibCanvas canvas(40, 40);
        canvas.Fill(kRed);
        // Green differs from both the canvas and the ink, so a probe tells a filled background
        // from an untouched one. With no flags even (0, 0), outside the arrow's box, turns green:
        // the whole area is filled.
        preview().backgroundColour = kGreen;
        BlitPreviewPicture(context, canvas.dc(), {0, 0, 40, 40}, test.x, test.y, kDropDownArrow, test.flags);
        for (const Probe& probe : test.probes) {
            CAPTURE(probe.x);
            CAPTURE(probe.y);
            CHECK(canvas.Pixel(probe.x, probe.y) == probe.colour);
        }
    }
}

TEST_CASE_FIXTURE(PictureFixture,
                  "a bitmap file is stretched as a background and otherwise laid on unmasked") {
    Open();
    // 2 x 2 pixels of 24 bits, rows bottom-up: red at the top left, blue at the bottom right.
    auto bytes = MakeBmp(2, 2, 24);
    constexpr std::size_t kPixels = 14 + 40;
    // Two pixels of 3 bytes make 6, padded to a multiple of 4.
    constexpr std::size_t kStride = 8;
    // Pixels are stored blue, green, red, so byte 3 is the blue of the second pixel. The red byte
    // below is at 8 + 2, in the second stored row, which is the upper one.
    bytes[kPixels + 3] = 0xff;            // bottom row, second pixel: blue
    bytes[kPixels + kStride + 2] = 0xff;  // top row, first pixel: red
    TestFolder folder(L"file_pictures");
    const std::wstring path = folder.path() + L"\\picture.bmp";
    WriteBytes(path, bytes);
    REQUIRE(path[1] == L':');

    DibCanvas canvas(40, 40);
    canvas.Fill(kGreen);
    // Stretched over 20 x 20, each file pixel covers about 10 x 10. The two pixels left at zero
    // show as black, and (30, 30) lies outside the area.
    BlitPreviewPicture(context, canvas.dc(), {0, 0, 20, 20}, 0, 0, std::wstring_view(path),
                       Placement::Background);
    CHECK(canvas.Pixel(2, 2) == kRed);
    CHECK(canvas.Pixel(17, 17) == RGB(0, 0, 255));
    CHECK(canvas.Pixel(17, 2) == RGB(0, 0, 0));
    CHECK(canvas.Pixel(30, 30) == kGreen);
    // A background from a file does not set the flag, whereas one from the libraries does, as a
    // later test checks.
    CHECK_FALSE(preview().backgroundDrawn);

    // Laid on what is there by OR, with no colour taken as transparent.
    canvas.Fill(kGreen);
    // At its own size the picture covers (10, 10) to (11, 11). Over green, red becomes yellow,
    // blue becomes cyan, and black leaves the green as it was.
    BlitPreviewPicture(context, canvas.dc(), {0, 0, 40, 40}, 10, 10, std::wstring_view(path), 0);
    CHECK(canvas.Pixel(10, 10) == RGB(255, 255, 0));
    CHECK(canvas.Pixel(11, 11) == RGB(0, 255, 255));
    CHECK(canvas.Pixel(11, 10) == kGreen);
    CHECK(canvas.Pixel(5, 5) == kGreen);
}

TEST_CASE_FIXTURE(PictureFixture, "a preview picture takes its place and background from its table row") {
    Open();
    DibCanvas canvas(100, 100);
    canvas.Fill(kRed);
    preview().backgroundColour = kGreen;
    // The draw calls below are not handed the canvas; their output reaches it through this shared
    // DC.
    ui::Sheet(context).balloon.sharedPaintDC = canvas.dc();

    // The lock is centred and transparent: its body shows, its shackle's hole and the rest of the
    // area keep what was there.
    ui::DrawPreviewPicture(context, nullptr, {5, 5, 45, 45}, kLock, 0);
    // The 20 x 20 lock is centred in the 40 x 40 area, so its corner is at (15, 15). This probe is
    // its pixel (5, 12), and the next one is (9, 5).
    CHECK(canvas.Pixel(20, 27) == kBrass);
    CHECK(canvas.Pixel(24, 20) == kRed);
    CHECK(canvas.Pixel(6, 6) == kRed);

    // The page sets a white background round itself, centred in the area, and the preview's own
    // background colour is back afterwards.
    ui::DrawPreviewPicture(context, nullptr, {0, 50, 80, 100}, kLandscapePage, 0);
    // The turned page is 69 x 50 and starts half its size before the middle of the area: 40 - 34 =
    // 6 across and 75 - 25 = 50 down. The next probe is beside the page but inside the area, the
    // one after it outside the area.
    CHECK(canvas.Pixel(6, 50 + 25 - 25) == kEdge);
    CHECK(canvas.Pixel(2, 52) == kWhite);
    CHECK(canvas.Pixel(85, 60) == kRed);
    CHECK(preview().backgroundColour == kGreen);
    // The canvas deletes its DC when the test ends, before the fixture goes, so the handle is
    // cleared first.
    ui::Sheet(context).balloon.sharedPaintDC = nullptr;
}

TEST_CASE_FIXTURE(PictureFixture, "a buffered composition reaches the DC only at its end") {
    Open();
    DibCanvas canvas(60, 60);
    canvas.Fill(kRed);
    ui::Sheet(context).balloon.sharedPaintDC = canvas.dc();
    const RECT area{10, 10, 50, 50};

    ui::BeginPreviewBuffer(context);
    // The canvas DC is still passed, but until the buffer ends the drawing does not show on it.
    // Positions count from the corner of the area: (0, 0) is (10, 10) on the canvas.
    BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kDropDownArrow, Placement::Transparent);
    BlitPreviewPicture(context, canvas.dc(), area, 20, 20, kDropDownArrow, Placement::Transparent);
    // This is where the first arrow's ink will be, at 10 + 8 and 10 + 6, and it is still red
    // before the buffer is copied out.
    CHECK(canvas.Pixel(18, 16) == kRed);
    ui::EndPreviewBuffer(context, nullptr, &area);
    CHECK(canvas.Pixel(10 + 8, 10 + 6) == kInk);
    CHECK(canvas.Pixel(30 + 8, 30 + 6) == kInk);
    CHECK(canvas.Pixel(5, 5) == kRed);
    CHECK(preview().bufferDC == nullptr);
    CHECK_FALSE(preview().buffered);
    ui::Sheet(context).balloon.sharedPaintDC = nullptr;
}

TEST_CASE_FIXTURE(PictureFixture, "a background picture is drawn at its own size with its colours adjusted") {
    Open();
    DibCanvas canvas(80, 80);
    canvas.Fill(kRed);
    // 50 is the neutral value, so 100 adds 50 to red: the edge goes from 128 to 178, while white
    // is already at the limit of 255.
    preview().adjust[static_cast<std::size_t>(ui::PreviewAdjust::Red)] = 100;
    BlitPreviewPicture(context, canvas.dc(), {0, 0, 80, 80}, 0, 0, kPortraitPage, Placement::Background);
    CHECK(canvas.Pixel(0, 0) == RGB(178, 128, 128));  // the edge, 50 redder
    CHECK(canvas.Pixel(2, 2) == kWhite);
    // The area is 80 wide but the picture only 50, so this point stays red, unlike with a bitmap
    // file, which is stretched.
    CHECK(canvas.Pixel(60, 60) == kRed);
    CHECK(preview().backgroundDrawn);
    CHECK((preview().background.cx == 50 && preview().background.cy == 69));

    // A printer without colour shows the picture in grey: the first small page's light blue
    // (168, 200, 230) has the lightness 193.
    SetItemValue(context, Item::kdmMachineTypeColor, 0);
    // Red is still set to 100 from above, yet the three channels come out equal: the shift does
    // not tint a grey picture.
    BlitPreviewPicture(context, canvas.dc(), {0, 0, 80, 80}, 0, 0, kTwoUp, Placement::Background);
    CHECK(canvas.Pixel(6, 20) == RGB(193, 193, 193));
}

TEST_CASE_FIXTURE(PictureFixture, "colours move by the six adjustment values") {
    Open();
    using ui::PreviewAdjust;
    struct Case {
        const char* name;
        std::array<std::uint8_t, 6> adjust;  // lightness, contrast, saturation, red, green, blue
        COLORREF colour;
        // Grey alone changes nothing: with all six values at 50 the colour comes back as it was.
        bool grey;
        COLORREF expected;
    };
    // The colour shifts are the distance from 50: red 60 gives 100 + 10 = 110 and blue 40 gives
    // 200 - 10 = 190. In the last row 250 + 50 stops at 255 and 20 - 50 at 0.
    const Case cases[] = {
        {"no change", {50, 50, 50, 50, 50, 50}, RGB(100, 150, 200), false, RGB(100, 150, 200)},
        {"no change, even in grey", {50, 50, 50, 50, 50, 50}, RGB(100, 150, 200), true, RGB(100, 150, 200)},
        {"lighter", {100, 50, 50, 50, 50, 50}, RGB(100, 150, 200), false, RGB(167, 216, 255)},
        {"grey with more contrast", {50, 100, 50, 50, 50, 50}, RGB(100, 150, 200), true, RGB(144, 144, 144)},
        {"redder, less blue", {50, 50, 50, 60, 50, 40}, RGB(100, 150, 200), false, RGB(110, 150, 190)},
        {"limited to 0-255", {50, 50, 50, 100, 50, 0}, RGB(250, 150, 20), false, RGB(255, 150, 0)},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        preview().adjust = test.adjust;
        CHECK(ui::AdjustPreviewColour(context, test.colour, test.grey) == test.expected);
    }
}

TEST_CASE("a true-colour display gets no palette") {
    HDC screen = GetDC(nullptr);
    // The expectations below hold only for a display without a palette, so the test stops here on
    // any other.
    REQUIRE_FALSE(ui::IsPaletteDisplay());
    const HGDIOBJ before = GetCurrentObject(screen, OBJ_PAL);
    CHECK(ui::UpdatePreviewPalette(screen, 0, RGB(1, 2, 3)) == nullptr);
    CHECK(ui::UpdatePreviewPalette(screen, -1, 0) == nullptr);
    // The calls must not have selected another palette into the screen DC either.
    CHECK(GetCurrentObject(screen, OBJ_PAL) == before);
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace kelm::test
