// Custom paper sizes: the source geometry clamped to the model's limits and written back to the
// DEVMODE, the destination geometry unclamped, the size getters, the tray, and where each library
// exchanges length and width for landscape.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstddef>

#include "kelm/library_traits.h"
#include "model/derived/paper_sources.h"
#include "model/devmode/byte_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "paper_fixture.h"
#include "settings/paper/paper_coupling.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

// A custom size in 1/1200 inch, inside the model's limits: A4 portrait.
constexpr std::uint32_t kWidth = 9921;
constexpr std::uint32_t kLength = 14031;
// The same at 600 dpi and in tenths of a millimetre.
constexpr std::uint32_t kWidthDots = 4960;
// Dots are cut, not rounded: 14031 / 2 is 7015.5 and gives 7015. The page record of A4 at 600 dpi
// has 7016, so a result taken from the record by mistake would show here.
constexpr std::uint32_t kLengthDots = 7015;
// Millimetres are rounded, unlike the dots: 9921 * 254 / 1200 is 2099.9 and gives 2100.
constexpr std::uint32_t kWidthMm = 2100;
constexpr std::uint32_t kLengthMm = 2970;
constexpr std::uint32_t kMargin = 100;  // the custom size's standard print area at 600 dpi
// Differs from DMBIN_AUTO and from the answers 0 and 1 of SelectCustomSizeTray, so that the tray
// test can tell them apart.
constexpr std::uint32_t kTray = 4;

// What dmFields holds once a custom size is written. A standard paper leaves DM_PAPERSIZE alone of
// these three.
constexpr std::uint32_t kAllPaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;

// Stores a user size in the kdmPaperFreeSize items, in 1/1200 inch, with nothing measured yet. The
// orientation given here belongs to the stored size. The document's own, dmOrientation, stays
// portrait from the PaperContext constructor until a test changes it.
PaperContext UserSize(std::uint32_t width, std::uint32_t length,
                      std::uint32_t orientation = DMORIENT_PORTRAIT) {
    PaperContext paper;
    paper.Apply({{Item::dmPaperSize, DMPAPER_USER},
                 {Item::kdmPaperFreeSizeWidth, width},
                 {Item::kdmPaperFreeSizeLength, length},
                 {Item::kdmPaperFreeSizeTray, kTray},
                 {Item::kdmPaperFreeSizeOrient, orientation}});
    return paper;
}

TEST_CASE("the user size sets the source geometry, the source custom-size items and the DEVMODE size") {
    PaperContext paper = UserSize(kWidth, kLength);
    SetSrcPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    // Both resolutions are 600 dpi here, so 14031 becomes 7015 dots, and a margin of 100 at each
    // end leaves 6815 printable.
    CHECK(SrcGeometry(paper.context) == Geometry{kLengthDots, kWidthDots, kLengthDots - 2 * kMargin,
                                                 kWidthDots - 2 * kMargin, kMargin, kMargin});
    CHECK(paper.Value(Item::dmPaperWidth) == kWidthMm);
    CHECK(paper.Value(Item::dmPaperLength) == kLengthMm);
    // Compared as a whole, not by mask, so a stray flag fails as well as a missing one.
    CHECK(paper.Value(Item::dmFields) == kAllPaperFields);
    CHECK(paper.Value(Item::wdmSrcFreeSizeWidth) == kWidth);
    CHECK(paper.Value(Item::wdmSrcFreeSizeLength) == kLength);
    CHECK(paper.Value(Item::wdmSrcFreeSizeTray) == kTray);

    // This size lies within the limits, so the unclamped destination must match the clamped source
    // exactly.
    SetDstPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    CHECK(DstGeometry(paper.context) == SrcGeometry(paper.context));
    CHECK(paper.Value(Item::wdmFreeSizeLength) == kLength);
}

TEST_CASE("a custom size beyond the model's limits is clamped for the source, not for the destination") {
    constexpr std::uint32_t kNarrow = 5000;     // below the minimum width 6600
    constexpr std::uint32_t kLong = 30000;      // above the maximum length 21636
    constexpr std::uint32_t kMinimumMm = 1397;  // 6600 / 1200 inch
    PaperContext paper = UserSize(kNarrow, kLong);
    SetSrcPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    // The width is raised to the minimum before it is converted, so the dots and the DEVMODE's
    // tenths of a millimetre both come from 6600.
    CHECK(paper.Value(Item::kdmSrcPaperWidthDot) == 6600 / 2);
    CHECK(paper.Value(Item::dmPaperWidth) == kMinimumMm);
    // The clamped length is only bounded: it must lie above 10800 and not above 10818 dots. In the
    // DEVMODE 21636 / 1200 inch is 4579.6 tenths of a millimetre, hence the bound of 4580.
    CHECK(paper.Value(Item::kdmSrcPaperLengthDot) <= 21636 / 2);
    CHECK(paper.Value(Item::kdmSrcPaperLengthDot) > 21600 / 2);
    CHECK(paper.Value(Item::dmPaperLength) <= 4580);

    // The DEVMODE now holds the clamped size. The destination must still come from the stored
    // items, 2500 by 15000 dots, and not from what the source call wrote.
    SetDstPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    CHECK(paper.Value(Item::kdmDstPaperWidthDot) == kNarrow / 2);
    CHECK(paper.Value(Item::kdmDstPaperLengthDot) == kLong / 2);
}

TEST_CASE("printable sizes of a paper smaller than its margins are 0, never wrapped") {
    PaperContext paper = UserSize(100, 150);
    SetDstPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    // The paper is 50 dots wide and its two margins take 200. Unsigned subtraction would wrap to a
    // huge width, so the printable size stops at 0 while the offsets keep the full margin.
    CHECK(DstGeometry(paper.context) == Geometry{75, 50, 0, 0, kMargin, kMargin});

    // SetSrcPaper would raise such a width to the model's minimum, so the source side is tested
    // through the DEVMODE's own size. A width of 5 is half a millimetre, about 12 dots at 600 dpi.
    paper.Apply({{Item::dmPaperWidth, 5}, {Item::dmPaperLength, 3000}});
    SetSrcPaperFromDevmodeSize(paper.context, paper.Devmode());
    CHECK(paper.Value(Item::kdmSrcPaperPrnWidthDot) == 0);
    // The length has room for its margins and must be reduced as usual: a width that is too small
    // does not affect the other axis.
    CHECK(paper.Value(Item::kdmSrcPaperPrnLengthDot) ==
          paper.Value(Item::kdmSrcPaperLengthDot) - 2 * kMargin);
}

TEST_CASE("the DEVMODE's own size gives the source geometry at the source resolution") {
    PaperContext paper;
    // Only the source resolution is lowered. The destination stays at 600 dpi, so a measurement at
    // the wrong one would give about twice these dots.
    paper.Apply(
        {{Item::dmPrintQuality, 300}, {Item::dmPaperWidth, kWidthMm}, {Item::dmPaperLength, kLengthMm}});
    SetSrcPaperFromDevmodeSize(paper.context, paper.Devmode());
    // 2970 * 300 / 254 is 3507.9 and is cut to 3507. The margin stays at 100 dots, the same number
    // as at 600 dpi.
    CHECK(SrcGeometry(paper.context) ==
          Geometry{3507, 2480, 3507 - 2 * kMargin, 2480 - 2 * kMargin, kMargin, kMargin});
}

// The source geometry's length and DEVMODE's length of a landscape custom size for each library's
// rule, with and without the caller's flag.
TEST_CASE("source custom sizes in landscape are exchanged as the library's srcPaperSwap says") {
    struct Case {
        SrcPaperSwap swap;
        // Chooses SetSrcPaperOriented, which stands for the caller's flag, over SetSrcPaper.
        bool oriented;
        std::uint32_t lengthDots;
        std::uint32_t devmodeLength;
    };
    // The document is landscape in all rows. FlagAndLandscape exchanges only with the flag,
    // Landscape without regard to it. ItemsOnly with the flag turns the geometry items but leaves
    // the DEVMODE at 2970, so the two expected lengths have to be listed separately.
    const Case cases[] = {
        {SrcPaperSwap::FlagAndLandscape, false, kLengthDots, kLengthMm},
        {SrcPaperSwap::FlagAndLandscape, true, kWidthDots, kWidthMm},
        {SrcPaperSwap::ItemsOnly, false, kLengthDots, kLengthMm},
        {SrcPaperSwap::ItemsOnly, true, kWidthDots, kLengthMm},
        {SrcPaperSwap::Landscape, false, kWidthDots, kWidthMm},
        {SrcPaperSwap::Landscape, true, kWidthDots, kWidthMm},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.swap));
        CAPTURE(c.oriented);
        LibraryTraits traits;
        traits.srcPaperSwap = c.swap;
        // Declared before the PaperContext, so the traits are set when the context is built, and
        // the scope ends only after the context is destroyed.
        ScopedLibraryTraits scope(traits);
        PaperContext paper = UserSize(kWidth, kLength);
        // The stored size keeps its portrait orientation, so only the document's orientation can
        // cause the exchange.
        paper.Apply({{Item::dmOrientation, DMORIENT_LANDSCAPE}});
        (c.oriented ? SetSrcPaperOriented : SetSrcPaper)(paper.context, DMPAPER_USER, Item::dmPaperSize,
                                                         paper.Devmode());
        CHECK(paper.Value(Item::kdmSrcPaperLengthDot) == c.lengthDots);
        CHECK(paper.Value(Item::dmPaperLength) == c.devmodeLength);
        // The sum is 5070 whether or not the sides are exchanged. Together with the length it
        // fixes the width, and it catches a write that puts the same side in both fields.
        CHECK(paper.Value(Item::dmPaperLength) + paper.Value(Item::dmPaperWidth) == kLengthMm + kWidthMm);
    }
}

TEST_CASE("destination custom sizes are exchanged as the library's dstPaperSwap says") {
    struct Case {
        DstPaperSwap swap;
        bool oriented;
        std::uint32_t documentOrientation;
        std::uint32_t rowOrientation;
        // Whether the stored length is expected as the destination's width.
        bool turned;
    };
    // Except in the second row, the document and the stored size have opposite orientations, so
    // reading the wrong one changes the result. FlagAndLandscape needs the flag and a landscape
    // document. RowOrientation follows the stored size alone, whatever the flag and the document
    // say.
    const Case cases[] = {
        {DstPaperSwap::FlagAndLandscape, true, DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT, true},
        {DstPaperSwap::FlagAndLandscape, false, DMORIENT_LANDSCAPE, DMORIENT_LANDSCAPE, false},
        {DstPaperSwap::FlagAndLandscape, true, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, false},
        {DstPaperSwap::RowOrientation, false, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, true},
        {DstPaperSwap::RowOrientation, true, DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT, false},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.swap));
        CAPTURE(c.oriented);
        LibraryTraits traits;
        traits.dstPaperSwap = c.swap;
        ScopedLibraryTraits scope(traits);
        PaperContext paper = UserSize(kWidth, kLength, c.rowOrientation);
        // The two destination resolutions differ on purpose, 600 across and 1200 down, to show
        // whether the sides are exchanged before or after they are scaled.
        paper.Apply({{Item::dmOrientation, c.documentOrientation}, {Item::kdmDstResolutionH, 1200}});
        (c.oriented ? SetDstPaperOriented : SetDstPaper)(paper.context, DMPAPER_USER, Item::dmPaperSize,
                                                         paper.Devmode());
        // The length is measured at the destination's vertical resolution, the width at its horizontal one.
        CHECK(paper.Value(Item::kdmDstPaperLengthDot) == (c.turned ? kWidth : kLength));
        // When turned, the stored length 14031 is scaled at 600 dpi to 7015. Scaling first and
        // exchanging afterwards would put 14031 here.
        CHECK(paper.Value(Item::kdmDstPaperWidthDot) == (c.turned ? kLengthDots : kWidthDots));
    }
}

TEST_CASE("custom-size getters: the DEVMODE's own size, the stored row, and each library's exchange") {
    constexpr std::uint32_t kDevmodeWidth = 1000;
    constexpr std::uint32_t kDevmodeLength = 1500;
    struct Case {
        CustomSizeSwap swap;
        // Expected for the DEVMODE's own size, asked for with DMPAPER_USER.
        bool devmodeSizeTurned;
        // Expected for GetCustomPaperSize, which is given a code and no flag.
        bool customSizeTurnedByRow;
    };
    const Case cases[] = {
        {CustomSizeSwap::WithFlag, true, false},
        {CustomSizeSwap::CustomWithFlag, false, false},
        {CustomSizeSwap::CustomByOrientation, false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(static_cast<int>(c.swap));
        LibraryTraits traits;
        traits.customSizeSwap = c.swap;
        ScopedLibraryTraits scope(traits);
        PaperContext paper;
        // The DEVMODE and the stored row hold clearly different sizes, so each answer shows which
        // of the two it was read from. Both orientations are landscape.
        paper.Apply({{Item::dmOrientation, DMORIENT_LANDSCAPE},
                     {Item::dmPaperWidth, kDevmodeWidth},
                     {Item::dmPaperLength, kDevmodeLength},
                     {Item::kdmPrintFreeSizeWidth, kWidth},
                     {Item::kdmPrintFreeSizeLength, kLength},
                     {Item::kdmPrintFreeSizeOrient, DMORIENT_LANDSCAPE}});

        const PaperSize own = GetSelectedCustomPaperSize(paper.context, DMPAPER_USER);
        CHECK(own.width == (c.devmodeSizeTurned ? kDevmodeLength : kDevmodeWidth));

        // From here on the DEVMODE names a paper code instead of a size of its own, so the getter
        // has to go to the stored row.
        paper.Apply({{Item::dmFields, DM_PAPERSIZE}, {Item::dmPaperSize, PaperCode::CustomOutput}});
        const PaperSize selected = GetSelectedCustomPaperSize(paper.context, PaperCode::CustomOutput);
        // The selected stored size is turned under all three rules: 14031 / 1200 inch becomes a
        // width of 2970.
        CHECK(selected.width == kLengthMm);
        CHECK(selected.length == kWidthMm);
        // The item keeps the stored width, neither turned nor converted to millimetres.
        CHECK(paper.Value(Item::wdmFreeSizeWidth) == kWidth);

        const PaperSize output = GetCustomPaperSize(paper.context, PaperCode::CustomOutput);
        CHECK(output.width == (c.customSizeTurnedByRow ? kLengthMm : kWidthMm));
        paper.Apply({{Item::kdmOutPaperSize, PaperCode::CustomOutput}});
        // The destination getter must agree with GetCustomPaperSize for the same code, exchange
        // included.
        CHECK(GetDstPaperSize(paper.context)->width == output.width);
    }
}

TEST_CASE(
    "the tray of a custom size: answered, set as dmDefaultSource, or nothing for another mode or paper") {
    PaperContext paper = UserSize(kWidth, kLength);
    // A known start value that is not the tray of the custom size, so an unwanted write would
    // show.
    paper.Apply({{Item::dmDefaultSource, DMBIN_AUTO}});
    CHECK(SelectCustomSizeTray(paper.context, DMPAPER_USER, CustomTrayMode::Query) == kTray);
    CHECK(paper.Value(Item::dmDefaultSource) == DMBIN_AUTO);
    // Mode 2 is neither a query nor a request to set the tray: the answer is 0 and nothing is
    // written.
    CHECK(SelectCustomSizeTray(paper.context, DMPAPER_USER, 2) == 0);
    CHECK(paper.Value(Item::dmDefaultSource) == DMBIN_AUTO);
    CHECK(SelectCustomSizeTray(paper.context, DMPAPER_A4, CustomTrayMode::SetDefaultSource) == 0);
    CHECK(paper.Value(Item::dmDefaultSource) == DMBIN_AUTO);
    // Comes last because it overwrites the start value that the checks above rely on. The answer 1
    // reports success and is not the tray, which is 4.
    CHECK(SelectCustomSizeTray(paper.context, DMPAPER_USER, CustomTrayMode::SetDefaultSource) == 1);
    CHECK(paper.Value(Item::dmDefaultSource) == kTray);
}

// An extension that writes the DEVMODE's custom size itself.
constexpr std::uint16_t kExtensionLength = 1111;
// Takes only the event for a written custom size and declines others with false. It sets the
// length and leaves the width alone, so the test can see whether the library still writes its own
// width.
bool WriteLength(PrinterContext&, std::uint32_t event, void* argument, void*) {
    if (event != PaperEvent::CustomSizeWritten)
        return false;
    // The cast holds only for this event, so the event must be checked first.
    auto* request = static_cast<CustomSizeEvent*>(argument);
    StoreLittleEndian(request->devmode, offsetof(DEVMODEW, dmPaperLength), kExtensionLength);
    request->answer = 1;
    return true;
}
const PageExtensionRow kSizeWriter[] = {{.event = WriteLength}};

TEST_CASE("a page extension that writes the custom size keeps the DEVMODE's size from being written") {
    LibraryTraits traits;
    traits.pageExtensions = kSizeWriter;
    ScopedLibraryTraits scope(traits);
    PaperContext paper = UserSize(kWidth, kLength);
    // Runs after the traits are set, since they name the extension, and before SetSrcPaper, which
    // raises the event.
    LoadPageExtensions(paper.context);
    SetSrcPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    CHECK(paper.Value(Item::dmPaperLength) == kExtensionLength);
    // Neither side wrote the width: the extension leaves it out, and the library must not fill it
    // in.
    CHECK(paper.Value(Item::dmPaperWidth) == 0);
    CHECK(paper.Value(Item::dmFields) == kAllPaperFields);
    // The extension replaces only the size in the DEVMODE. The geometry still comes from the user
    // size, not from the 1111 that was written.
    CHECK(paper.Value(Item::kdmSrcPaperLengthDot) == kLengthDots);
}

}  // namespace
}  // namespace kelm::test
