// The page-size limit as the merge and the re-coupling judge it: on the paper geometry derived
// afresh from the DEVMODE, not on the sizes the items held before.
#include <doctest/doctest.h>
#include <windows.h>

#include <utility>

#include "model/derived/page_size_limit.h"
#include "paper_fixture.h"
#include "settings/paper/page_size_check.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kLoadShareCompatibleAuto = 16;  // kdmLoadShare: pages bounded by the limit
constexpr std::uint32_t kPosterKind = 9;                // kdmNUPPOSTKind
constexpr std::uint32_t kPosterTwoPages = 0x8002;       // kdmNUPType: both sides doubled
constexpr std::uint32_t kSmallSize = 1000;              // tenths of a millimetre

TEST_CASE("the page-size limit measures the paper of the DEVMODE again before it judges") {
    struct Case {
        const char* name;
        PageSizeRecompute recompute;
        std::uint32_t fields;
        bool fits;
    };
    // An A3 poster of two pages a side is 28062 x 39686 dots at 1200 dpi; the DEVMODE's own
    // 100 mm square is 9448 dots a side.
    const Case cases[] = {
        {"from dmPaperSize", PageSizeRecompute::FromSource, DM_PAPERSIZE, false},
        {"from the DEVMODE's own size", PageSizeRecompute::FromSource, DM_PAPERLENGTH | DM_PAPERWIDTH, true},
        {"always from dmPaperSize in full", PageSizeRecompute::Full, DM_PAPERLENGTH | DM_PAPERWIDTH, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        PaperContext paper;
        paper.Apply({{Item::dmPaperSize, DMPAPER_A3},
                     {Item::kdmOutPaperSize, DMPAPER_A3},
                     {Item::dmPaperLength, kSmallSize},
                     {Item::dmPaperWidth, kSmallSize},
                     {Item::dmFields, c.fields},
                     {Item::dmPrintQuality, 1200},
                     {Item::kdmDstResolutionW, 1200},
                     {Item::kdmDstResolutionH, 1200},
                     {Item::kdmLoadShare, kLoadShareCompatibleAuto},
                     {Item::kdmFuncSelectNup, 1},
                     {Item::kdmNUPPOSTKind, kPosterKind},
                     {Item::kdmNUPType, kPosterTwoPages}});
        // The geometry items, still empty, would pass.
        REQUIRE(CheckPageSizeLimit(std::as_const(paper.context)));
        CHECK(CheckPageSizeLimit(paper.context, paper.Devmode(), c.recompute) == c.fits);
        CHECK(paper.Value(Item::kdmDstPaperWidthDot) == 14031);
    }
}

}  // namespace
}  // namespace kelm::test
