// Painting pictures again and again leaves no GDI object behind: every path of the composition
// (buffered or not, transparent, combined, colour-adjusted, from a file) and the picture controls
// of a shown page.
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdi_object_count.h"
#include "import_patch.h"
#include "page_harness.h"
#include "preview/option_pictures.h"
#include "preview/pictures.h"
#include "preview_fixture.h"
#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

namespace Placement = ui::Placement;

// Counts GDI objects around painting to show that the picture code gives back what it takes. The
// cases that repeat a paint take their count after one warm-up round and require the same count
// 300 rounds later, so a leak of one object in each round would add up to 300. Others put a
// counting function in place of an imported one through ImportPatch, to see when bitmaps are
// deleted and how often pictures are loaded. Where a sheet may keep objects between paints,
// ResetSheet has to free them.
constexpr int kRounds = 300;
constexpr std::uint16_t kPreviewPicture = 2039;
constexpr std::uint16_t kPrinterPicture = 2067;
constexpr std::uint16_t kLandscapeButton = 2027;

TEST_CASE_FIXTURE(PictureFixture, "composing pictures leaves no GDI object behind") {
    Open();
    TestFolder folder(L"gdi_leaks");
    const std::wstring file = folder.path() + L"\\stamp.bmp";
    WriteBytes(file, MakeBmp(4, 2, 24));
    DibCanvas canvas(120, 100);
    const RECT area{10, 10, 110, 90};
    // The buffered calls below pass no DC of their own. The sheet's shared DC is the canvas for
    // the length of this test and is set back to null at the end, before the canvas goes away.
    ui::Sheet(context).balloon.sharedPaintDC = canvas.dc();

    auto paintAll = [&] {
        preview().adjust[static_cast<std::size_t>(ui::PreviewAdjust::Contrast)] = 70;
        ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kPortraitPage, Placement::Background);
        // Puts all adjustments back at once, so the rest of the round is drawn without any.
        preview().adjust.fill(ui::kNoAdjustment);
        for (std::uint32_t flags : {0u, 0x1u, 0x4u, 0x2000u, 0x4000u, 0x1050u})
            ui::BlitPreviewPicture(context, canvas.dc(), area, 20, 20, kDropDownArrow, flags);
        ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, std::wstring_view(file),
                               Placement::Background);
        ui::BlitPreviewPicture(context, canvas.dc(), area, 5, 5, std::wstring_view(file),
                               Placement::Transparent);

        ui::BeginPreviewBuffer(context);
        ui::DrawPreviewPicture(context, nullptr, area, kLandscapePage, 0);
        ui::DrawPreviewPicture(context, nullptr, area, kLock, Placement::Transparent);
        ui::EndPreviewBuffer(context, nullptr, &area);

        // A composition that is never shown is let go by the next one.
        ui::BeginPreviewBuffer(context);
        ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kTwoUp, Placement::Background);
        ui::EndPreviewBuffer(context, nullptr, nullptr);
        // This call finds the unshown composition and has to free it. The end that follows has an
        // area to show, so the round leaves no buffer open, as the check on bufferDC expects.
        ui::BeginPreviewBuffer(context);
        ui::EndPreviewBuffer(context, nullptr, &area);

        // A pending picture that a page extension left is drawn once and deleted.
        preview().pendingBitmap = CreateCompatibleBitmap(canvas.dc(), 8, 8);
        ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, ui::PendingPicture{}, 0);
        // The flag outlives the round; clearing it lets the next one start like the first.
        preview().backgroundDrawn = false;
    };
    // The first round may load pictures that the sheet then keeps, so the count is taken only
    // after it.
    paintAll();
    const std::size_t before = CountGdiObjects();
    // A count of zero would mean that counting does not work, and then equal counts would prove
    // nothing.
    REQUIRE(before > 0);
    for (int round = 0; round < kRounds; ++round)
        paintAll();
    CHECK(CountGdiObjects() == before);
    CHECK(preview().bufferDC == nullptr);
    ui::Sheet(context).balloon.sharedPaintDC = nullptr;
}

// Windows deletes no bitmap that a DC still holds, and Wine only puts such a delete off until the DC
// lets go: a bitmap can be selected into one DC at a time, so one that a fresh DC cannot take is
// still held when it is deleted.
struct HeldBitmapDeletes {
    using DeleteFunction = BOOL WINAPI(HGDIOBJ);
    static inline int count = 0;
    // Static like the count, because the replacement has the signature of DeleteObject and gets no
    // other pointer to the test's state. It must be set before the first patched delete, which
    // calls through it.
    static inline ImportPatch* patch = nullptr;
    static BOOL WINAPI DeleteObjectChecked(HGDIOBJ object) {
        if (GetObjectType(object) == OBJ_BITMAP) {
            HDC probe = CreateCompatibleDC(nullptr);
            // SelectObject returns null when the bitmap is held by another DC. When it succeeds,
            // the probe must give the bitmap back at once, or the probe itself would hold it
            // during the delete.
            if (HGDIOBJ previous = SelectObject(probe, object))
                SelectObject(probe, previous);
            else
                ++count;
            DeleteDC(probe);
        }
        // The real delete runs in either case, so the painting code gets the result it would get
        // without the patch.
        return patch->original<DeleteFunction>()(object);
    }
};

TEST_CASE_FIXTURE(PictureFixture, "a composition deletes each bitmap only once its DC has let go of it") {
    Open();
    DibCanvas canvas(120, 100);
    const RECT area{10, 10, 110, 90};
    // A null module name stands for the running program.
    ImportPatch patch(GetModuleHandleW(nullptr), "gdi32.dll", "DeleteObject",
                      &HeldBitmapDeletes::DeleteObjectChecked);
    REQUIRE(patch.active());
    HeldBitmapDeletes::patch = &patch;
    HeldBitmapDeletes::count = 0;
    ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kPortraitPage, Placement::Background);
    for (std::uint32_t flags : {0u, 0x1u, 0x2000u})
        ui::BlitPreviewPicture(context, canvas.dc(), area, 20, 20, kDropDownArrow, flags);
    CHECK(HeldBitmapDeletes::count == 0);
    HeldBitmapDeletes::patch = nullptr;
}

TEST_CASE_FIXTURE(PictureFixture, "dropping the sheet work frees a composition that was never shown") {
    Open();
    DibCanvas canvas(120, 100);
    const RECT area{10, 10, 110, 90};
    // The result is not used: the sheet is asked for before the count, so that anything it sets up
    // is not taken for part of the composition.
    ui::Sheet(context);
    const std::size_t before = CountGdiObjects();
    // No end follows for this buffer, which leaves both the composition and the pending bitmap to
    // ResetSheet.
    ui::BeginPreviewBuffer(context);
    ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kTwoUp, Placement::Background);
    preview().pendingBitmap = CreateCompatibleBitmap(canvas.dc(), 8, 8);
    REQUIRE(CountGdiObjects() > before);
    ui::ResetSheet(context);
    // The reset may also free objects that the sheet held before the count, so the number may fall
    // below it.
    CHECK(CountGdiObjects() <= before);
}

// Counts the resource pictures that the composition loads.
struct CountedBitmapLoads {
    using LoadFunction = HBITMAP WINAPI(HINSTANCE, LPCWSTR);
    static inline int count = 0;
    static inline ImportPatch* patch = nullptr;
    static HBITMAP WINAPI LoadBitmapCounted(HINSTANCE module, LPCWSTR name) {
        // Counts the calls, whether or not the load succeeds.
        ++count;
        return patch->original<LoadFunction>()(module, name);
    }
};

// Copies the canvas row by row, so that paints can be compared after their canvases are gone.
std::vector<COLORREF> Pixels(const DibCanvas& canvas) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

TEST_CASE_FIXTURE(
    PictureFixture,
    "a sheet loads each picture once, draws it the same every time and frees it with its work") {
    Open();
    const RECT area{10, 10, 110, 90};
    ui::Sheet(context);
    const std::size_t before = CountGdiObjects();
    ImportPatch patch(GetModuleHandleW(nullptr), "user32.dll", "LoadBitmapW",
                      &CountedBitmapLoads::LoadBitmapCounted);
    REQUIRE(patch.active());
    CountedBitmapLoads::patch = &patch;
    CountedBitmapLoads::count = 0;
    // A masked composition works on a copy: the kept picture comes out of each drawing as it went in.
    auto paint = [&] {
        // A new canvas for each paint: pixels left from an earlier one cannot stand in for
        // something that was not drawn this time.
        DibCanvas canvas(120, 100);
        ui::Sheet(context).balloon.sharedPaintDC = canvas.dc();
        ui::BlitPreviewPicture(context, canvas.dc(), area, 0, 0, kPortraitPage, Placement::Background);
        for (std::uint32_t flags : {0u, 0x1u, 0x2000u})
            ui::BlitPreviewPicture(context, canvas.dc(), area, 20, 20, kDropDownArrow, flags);
        ui::BeginPreviewBuffer(context);
        ui::DrawPreviewPicture(context, nullptr, area, kLandscapePage, 0);
        ui::DrawPreviewPicture(context, nullptr, area, kLock, Placement::Transparent);
        ui::EndPreviewBuffer(context, nullptr, &area);
        // The canvas ends with this lambda, so the sheet must not keep its DC.
        ui::Sheet(context).balloon.sharedPaintDC = nullptr;
        ui::Sheet(context).preview.backgroundDrawn = false;
        return Pixels(canvas);
    };
    const std::vector<COLORREF> first = paint();
    const int loadsOfFirstPaint = CountedBitmapLoads::count;
    REQUIRE(loadsOfFirstPaint > 0);
    // A kept picture that a masked drawing had altered would show here as different pixels.
    CHECK(paint() == first);
    CHECK(paint() == first);
    // After three paints the count is still that of the first, so the later two drew from kept
    // pictures.
    CHECK(CountedBitmapLoads::count == loadsOfFirstPaint);
    CountedBitmapLoads::patch = nullptr;
    REQUIRE(CountGdiObjects() > before);
    ui::ResetSheet(context);
    CHECK(CountGdiObjects() <= before);
}

TEST_CASE("painting the picture controls of a page leaves no GDI object behind") {
    PageHarness harness(L"picture paints");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_BASIC) != nullptr);
    harness.Click(kLandscapeButton);
    auto paint = [&] {
        // RDW_UPDATENOW paints before the call returns. With invalidation alone, Windows could
        // merge several rounds into one paint and the loop would test less than it seems to.
        for (std::uint16_t control : {kPreviewPicture, kPrinterPicture})
            RedrawWindow(harness.control(control), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        harness.Pump();
    };
    paint();
    const std::size_t before = CountGdiObjects();
    REQUIRE(before > 0);
    for (int round = 0; round < kRounds; ++round)
        paint();
    CHECK(CountGdiObjects() == before);
}

}  // namespace
}  // namespace kelm::test
