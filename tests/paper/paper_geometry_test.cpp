// The dot geometry of standard papers: page records by resolution, orientation and print area,
// records of the other orientation read turned, the DEVMODE fields written back, and the output
// paper that follows the source paper.
#include <doctest/doctest.h>
#include <windows.h>

#include "paper_fixture.h"
#include "settings/paper/paper_coupling.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kA3 = DMPAPER_A3;
constexpr std::uint32_t kA4 = DMPAPER_A4;
constexpr std::uint32_t kA5 = DMPAPER_A5;
constexpr std::uint32_t kLetter = DMPAPER_LETTER;
constexpr std::uint32_t kRefusedCode = 2;  // in dmPaperSize's map, but not a paper of the model
// Values of kdmExtPrintArea. On A4 at 600 dpi the standard area leaves margins of 100 dots, the
// maximum area 48.
constexpr std::uint32_t kStandardArea = 0;
constexpr std::uint32_t kMaximumArea = 1;

TEST_CASE("standard papers take the page record of their resolution, orientation and print area") {
    struct Case {
        std::uint32_t code;
        std::uint32_t dpi;
        std::uint32_t orientation;
        std::uint32_t printArea;
        Geometry geometry;
        // Tenths of a millimetre, as the sheet lies: a landscape A3 is 4200 wide and 2970 long.
        std::uint32_t devmodeWidth, devmodeLength;
    };
    // Dot sizes come from the records and may differ by one from a computed custom size: A4 at 600
    // dpi is 7016 by 4961 here. Margins double with the resolution, from 100 to 200 and from 48 to
    // 96.
    const Case cases[] = {
        {kA4, 600, DMORIENT_PORTRAIT, kStandardArea, {7016, 4961, 6816, 4761, 100, 100}, 2100, 2970},
        {kA4, 600, DMORIENT_PORTRAIT, kMaximumArea, {7016, 4961, 6920, 4865, 48, 48}, 2100, 2970},
        {kA4, 1200, DMORIENT_PORTRAIT, kStandardArea, {14031, 9921, 13631, 9521, 200, 200}, 2100, 2970},
        {kA3, 600, DMORIENT_LANDSCAPE, kStandardArea, {7016, 9921, 6816, 9721, 100, 100}, 4200, 2970},
        {kA5, 1200, DMORIENT_LANDSCAPE, kMaximumArea, {6992, 9921, 6800, 9729, 96, 96}, 2100, 1480},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CAPTURE(c.dpi);
        PaperContext paper;
        // dmPrintQuality stays at 600 from the fixture. The rows for 1200 dpi therefore show that
        // the source paper's record, too, is chosen by the destination resolution.
        paper.Apply({{Item::dmPaperSize, c.code},
                     {Item::kdmOutPaperSize, c.code},
                     {Item::dmOrientation, c.orientation},
                     {Item::kdmDstResolutionW, c.dpi},
                     {Item::kdmDstResolutionH, c.dpi},
                     {Item::kdmExtPrintArea, c.printArea},
                     {Item::dmFields, DM_PAPERLENGTH | DM_PAPERWIDTH | DM_ORIENTATION}});
        SetSrcPaper(paper.context, c.code, Item::dmPaperSize, paper.Devmode());
        CHECK(SrcGeometry(paper.context) == c.geometry);
        CHECK(paper.Value(Item::dmPaperWidth) == c.devmodeWidth);
        CHECK(paper.Value(Item::dmPaperLength) == c.devmodeLength);
        // The flags for an own length and width give way to DM_PAPERSIZE, while the unrelated
        // orientation flag is kept.
        CHECK(paper.Value(Item::dmFields) == (DM_PAPERSIZE | DM_ORIENTATION));

        // The same record must serve the destination. Its size in millimetres goes to items of its
        // own, not to the DEVMODE.
        SetDstPaper(paper.context, c.code, Item::kdmOutPaperSize, paper.Devmode());
        CHECK(DstGeometry(paper.context) == c.geometry);
        CHECK(paper.Value(Item::kdmDstPaperWidthMM) == c.devmodeWidth);
        CHECK(paper.Value(Item::kdmDstPaperLengthMM) == c.devmodeLength);
    }
}

TEST_CASE("a paper the model does not offer, or without a record of the resolution, changes nothing") {
    const struct {
        std::uint32_t code;
        std::uint32_t dpi;
    } cases[] = {{kRefusedCode, 600}, {kA4, 300}};
    for (const auto& c : cases) {
        PaperContext paper;
        // Only the first resolution item is changed, which is enough to leave A4 without a record.
        // The odd length 1234 and its flag make a partial write to the DEVMODE visible.
        paper.Apply({{Item::kdmDstResolutionW, c.dpi},
                     {Item::dmPaperLength, 1234},
                     {Item::dmFields, DM_PAPERLENGTH}});
        SetSrcPaper(paper.context, c.code, Item::dmPaperSize, paper.Devmode());
        SetDstPaper(paper.context, c.code, Item::dmPaperSize, paper.Devmode());
        // All six items are still 0, so neither call stored part of a geometry before it gave up.
        CHECK(SrcGeometry(paper.context) == Geometry{});
        CHECK(DstGeometry(paper.context) == Geometry{});
        CHECK(paper.Value(Item::dmPaperLength) == 1234);
        CHECK(paper.Value(Item::dmFields) == DM_PAPERLENGTH);
    }
}

TEST_CASE("page record sizes: the paper of the given item, turned for a landscape document") {
    PaperContext paper;
    // Source and output paper differ, so each size below shows which of the two items was read.
    paper.Apply({{Item::dmPaperSize, kLetter}, {Item::kdmOutPaperSize, kA3}});
    CHECK(GetPageRecordSize(paper.context)->width == 2159);
    CHECK(GetPageRecordSize(paper.context)->length == 2794);
    CHECK(GetPageRecordSize(paper.context, Item::kdmOutPaperSize)->length == 4200);
    paper.Apply({{Item::dmOrientation, DMORIENT_LANDSCAPE}});
    // The A3 record turned: its length of 4200 becomes the width.
    CHECK(GetPageRecordSize(paper.context, Item::kdmOutPaperSize)->width == 4200);
    CHECK(GetSelectedPaperSize(paper.context)->width == 2794);
    CHECK(GetDstPaperSize(paper.context)->length == 2970);
    // Asking for the output paper's size must not leave its code behind in dmPaperSize.
    CHECK(paper.Value(Item::dmPaperSize) == kLetter);

    // With no description there is nothing to look up, and the getters answer with no value
    // instead of a size of 0.
    PaperContext withoutDescription(nullptr);
    CHECK_FALSE(GetPageRecordSize(withoutDescription.context).has_value());
    CHECK_FALSE(GetSelectedPaperSize(withoutDescription.context).has_value());
    CHECK_FALSE(GetPaperPrintableArea(withoutDescription.context, Value::IDS_PAPERSIZE_A4).has_value());
}

TEST_CASE(
    "the output paper of the same size as the source copies a custom source and measures a standard one") {
    PaperContext paper;
    // The vertical destination resolution is 1200, the horizontal one 600. A destination measured
    // on its own would be 12000 dots long, while the source is 6000, so equal geometries prove a
    // copy.
    paper.Apply({{Item::dmPaperSize, DMPAPER_USER},
                 {Item::kdmPaperFreeSizeWidth, 9000},
                 {Item::kdmPaperFreeSizeLength, 12000},
                 {Item::kdmOutPaperSize, OutputPaper::SameAsInput},
                 {Item::kdmDstResolutionH, 1200}});
    // Must come before the destination call, which copies the geometry left by this one.
    SetSrcPaper(paper.context, DMPAPER_USER, Item::dmPaperSize, paper.Devmode());
    SetDstPaper(paper.context, OutputPaper::SameAsInput, Item::kdmOutPaperSize, paper.Devmode());
    CHECK(DstGeometry(paper.context) == SrcGeometry(paper.context));

    // The source is not measured again after this change, so its geometry items still describe the
    // custom size. A copy would give 6000 by 4500 dots. The expected A4 record shows that a
    // standard paper is looked up instead.
    paper.Apply({{Item::dmPaperSize, kA4}, {Item::dmFields, DM_PAPERSIZE}});
    SetDstPaper(paper.context, OutputPaper::SameAsInput, Item::kdmOutPaperSize, paper.Devmode());
    CHECK(DstGeometry(paper.context) == Geometry{7016, 4961, 6816, 4761, 100, 100});
    CHECK(paper.Value(Item::kdmDstPaperLengthMM) == 2970);
}

TEST_CASE("custom indexes: the stored custom sizes of dmPaperSize and kdmOutPaperSize") {
    PaperContext paper;
    paper.Apply({{Item::dmPaperSize, 386}, {Item::kdmOutPaperSize, 393}});
    // The index counts from code 384: 386 gives 2 and 393 gives 9. The first getter reads
    // dmPaperSize, the second kdmOutPaperSize.
    CHECK(GetPageSizeCustomIndex(paper.context) == 2);
    CHECK(GetPaperCustomIndex(paper.context) == 9);
    // DMPAPER_USER is a custom paper code as well, but it is not one of the numbered stored sizes
    // and so has no index.
    paper.Apply({{Item::dmPaperSize, DMPAPER_USER}, {Item::kdmOutPaperSize, kA4}});
    CHECK_FALSE(GetPageSizeCustomIndex(paper.context).has_value());
    CHECK_FALSE(GetPaperCustomIndex(paper.context).has_value());

    // Custom codes are DMPAPER_USER (256), the range from 384 to 393, and 448. The inner
    // parentheses make a single bool of the condition, because doctest cannot take apart an
    // expression with && or ||.
    for (std::uint32_t code : {256u, 384u, 393u, 448u})
        CHECK((IsCustomPaperCode(code) && IsInCustomPaperTable(paper.context, code)));
    // 383 and 394 lie just outside the range of stored sizes. Neither function may accept any of
    // these codes.
    for (std::uint32_t code : {0u, 9u, 383u, 394u, 1024u})
        CHECK_FALSE((IsCustomPaperCode(code) || IsInCustomPaperTable(paper.context, code)));
    CHECK(IsOfferedPaperSize(paper.context, kA4));
    CHECK_FALSE(IsOfferedPaperSize(paper.context, kRefusedCode));
}

// A description with one paper whose records are for portrait only: a conditional one for the
// maximum print area, then the standard one, with margins that differ by axis.
struct PortraitOnlyDescription {
    static constexpr std::uint16_t kA4Id = Value::IDS_PAPERSIZE_A4;
    static constexpr std::uint16_t k600Dpi = Value::IDS_RESOLUTION_600DPI;
    static constexpr std::uint16_t kPortraitId = Value::IDS_ORIENTATION_PORTRAIT;
    static constexpr std::uint16_t kMaximumAreaId = Value::IDS_PRINTAREA_MAXIMUM;
    // Owns the database that a PaperContext is given by pointer, so it has to outlive that
    // context.
    OptionDbBuilder builder;

    PortraitOnlyDescription() {
        ListValue a4;
        a4.valueId = kA4Id;
        a4.paperWidth = 2100;
        a4.paperLength = 2970;
        // Each record gives resolution, orientation, the option and value of its condition, left
        // and top margin, printable width and length, then paper width and length. Two zeros mean
        // no condition. The conditional record stands first because both match when the maximum
        // area is set, and the first is the one expected.
        a4.areas = {
            {k600Dpi, kPortraitId, Symbol::KLX_IDC_INIT_CHOICE_PRINTAREA, kMaximumAreaId, 10, 20, 4900, 6900,
             4961, 7016},
            {k600Dpi, kPortraitId, 0, 0, 50, 120, 4800, 6700, 4961, 7016},
        };
        builder.AddOption({.symbol = Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE,
                           .item = Item::dmPaperSize,
                           .type = UiType::PickPage},
                          ValueData(std::vector<ListValue>{a4}));
    }
};

TEST_CASE(
    "a record for portrait only is read turned in landscape; a record whose condition fails is passed over") {
    // Declared before the context, and therefore destroyed after it.
    PortraitOnlyDescription description;
    PaperContext paper(&description.builder.database());
    // The print area is still the standard one, so the first record's condition fails and the
    // second record answers.
    std::optional<PaperGeometry> upright =
        GetPaperPrintableArea(paper.context, PortraitOnlyDescription::kA4Id);
    REQUIRE(upright.has_value());
    CHECK(upright->area.left == 50);
    CHECK(upright->area.top == 120);
    // The area holds edges, not sizes: the right edge is the left margin plus the printable width,
    // 4850.
    CHECK(upright->area.right == 50 + 4800);
    CHECK(upright->area.bottom == 120 + 6700);
    CHECK(upright->size.width == 4961);

    paper.Apply({{Item::dmOrientation, DMORIENT_LANDSCAPE}});
    std::optional<PaperGeometry> turned =
        GetPaperPrintableArea(paper.context, PortraitOnlyDescription::kA4Id);
    REQUIRE(turned.has_value());
    // Turning exchanges the axes and does not rotate the sheet: the left margin is the portrait
    // top margin 120, and the top is the portrait left margin 50. A rotation would bring in the
    // margin of an opposite edge, 111 or 196, so the unequal margins tell the two apart.
    CHECK(turned->area.left == 120);
    CHECK(turned->area.top == 50);
    CHECK(turned->area.right == 120 + 6700);
    CHECK(turned->area.bottom == 50 + 4800);
    CHECK(turned->size.width == 7016);
    CHECK(turned->size.length == 4961);
    // The turned record must reach the geometry items as well, offsets included: 120 across and 50
    // down.
    SetSrcPaper(paper.context, kA4, Item::dmPaperSize, paper.Devmode());
    CHECK(SrcGeometry(paper.context) == Geometry{4961, 7016, 4800, 6700, 120, 50});

    // The document is still landscape, so the 20 below is the top margin of the maximum-area
    // record, read turned.
    paper.Apply({{Item::kdmExtPrintArea, kMaximumArea}});
    CHECK(GetPaperPrintableArea(paper.context, PortraitOnlyDescription::kA4Id)->area.left == 20);
    // Neither record is for 1200 dpi. Turning makes up for a missing orientation, but nothing
    // makes up for a missing resolution.
    paper.Apply({{Item::kdmDstResolutionW, 1200}});
    CHECK_FALSE(GetPaperPrintableArea(paper.context, PortraitOnlyDescription::kA4Id).has_value());
}

}  // namespace
}  // namespace kelm::test
