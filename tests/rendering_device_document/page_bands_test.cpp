// The bands of a raster page inside a document: a played-back page that reaches its bands without
// DrvStartPage is started by its first band, and the last band ends the page with its result.
#include <algorithm>
#include <vector>

#include "band_bitmap.h"
#include "doctest/doctest.h"
#include "document_fixture.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

constexpr LONG kBandWidth = 64;
constexpr LONG kBandStride = 8;
constexpr LONG kBandHeight = 24;

// A raster monochrome device whose pages are one band high.
struct BandedDocument : DocumentDevice {
    BandBitmap band{device, kBandWidth, kBandStride, kBandHeight};

    BandedDocument() {
        device.rasterMode = 1;
        device.colourProcess = ColourProcess::Bilevel;
        device.colour = DMCOLOR_MONOCHROME;
        device.band.pageWidth = kBandWidth;
        device.band.pageHeight = kBandHeight;
    }
    std::size_t pageStarts() const {
        const std::vector<DWORD> entries = recording.entries();
        return static_cast<std::size_t>(
            std::count(entries.begin(), entries.end(), DWORD{OutputEntry::SplStartPage}));
    }
};

}  // namespace

TEST_CASE("With EMF spooling the first band starts a page that DrvStartPage did not") {
    struct Case {
        const char* name;
        std::uint32_t emfSpooling;
        bool startPage;
        std::int32_t pageNumber;
        std::size_t pageStarts;
    };
    const Case cases[] = {
        {"played back without a page start", 1, false, 1, 1},
        {"played back after DrvStartPage", 1, true, 1, 1},
        {"not spooled", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BandedDocument document;
        REQUIRE(document.ready());
        REQUIRE(document.startDoc());
        document.device.emfSpooling = c.emfSpooling;
        if (c.startPage)
            REQUIRE(document.startPage());
        POINTL origin{5, 5};
        REQUIRE(DrvStartBanding(&document.band.surface, &origin));
        CHECK(origin.x == 0);
        CHECK(origin.y == 0);
        CHECK(document.device.pageNumber == c.pageNumber);
        CHECK(document.pageStarts() == c.pageStarts);
        // A page the band started leaves the mark clear, so that the next page's first band
        // starts its page too.
        CHECK(document.device.pageStartedByStartPage == c.startPage);
    }
}

TEST_CASE("The first band of a played-back page fails when its page cannot start") {
    BandedDocument document;
    REQUIRE(document.ready());
    REQUIRE(document.startDoc());
    document.device.emfSpooling = 1;
    document.device.state |= DeviceState::OutputError;
    POINTL origin{};
    CHECK_FALSE(DrvStartBanding(&document.band.surface, &origin));
}

TEST_CASE("The last band ends the page, and fails with the page's output") {
    for (const bool fail : {false, true}) {
        CAPTURE(fail);
        BandedDocument document;
        REQUIRE(document.ready());
        REQUIRE(document.startDoc());
        REQUIRE(document.startPage());
        POINTL origin{};
        REQUIRE(DrvStartBanding(&document.band.surface, &origin));
        if (fail)
            document.recording.limitWrites(static_cast<DWORD>(document.recording.bytes().size() + 1));
        CHECK(DrvNextBand(&document.band.surface, &origin) == (fail ? FALSE : TRUE));
        CHECK(origin.x == -1);
        CHECK(origin.y == -1);
        CHECK(((document.device.state & DeviceState::OutputError) != 0) == fail);
        const std::vector<DWORD> entries = document.pageCalls();
        CHECK(std::count(entries.begin(), entries.end(), DWORD{OutputEntry::SplEndPage}) == 1);
        if (!fail)
            CHECK((document.device.state & DeviceState::PageOpen) == 0);
    }
}

}  // namespace kelm::test
