// The printer picture of the basic page is built of layers, one for each option; the click regions
// of its trays must fall on the parts that the layers draw.
#include <doctest/doctest.h>

#include <windows.h>

#include <vector>

#include "engine/control_lookup.h"
#include "preview/pictures.h"
#include "preview_fixture.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kLargeCapacityTray = 6403;
constexpr std::uint16_t kSaddleFinisher = 6404;
constexpr std::uint16_t kFinisher = 6405;
constexpr std::uint16_t kBookletTray = 6407;

// The layers that show the part a region's value stands for.
std::vector<std::uint16_t> LayersOfValue(std::uint16_t value) {
    switch (value) {
        case 837:
            return {kPrinterBody, kBypassTray};
        case 865:
        case 866:
        case 839:
            return {kPrinterBody, kLargeCapacityTray};
        case 430:
        case 266:
        case 267:
            return {kPrinterBody, kSaddleFinisher};
        case 843:
            return {kPrinterBody, kFinisher, kBookletTray};
        case 26:
        case 27:
            return {kPrinterBody, kFinisher};
        default:
            return {kPrinterBody};
    }
}

TEST_CASE_FIXTURE(PictureFixture, "every tray region of the printer picture lies on a part of the printer") {
    Open();
    std::vector<ui::PictureRegion> regions;
    for (const auto& table : {ui::GetSourceTrayPictureRegions(), ui::GetOutputTrayPictureRegions()}) {
        for (const ui::PictureRegion& region : table) {
            if (region.value != 0)
                regions.push_back(region);
        }
    }
    REQUIRE(regions.size() > 10);
    for (const ui::PictureRegion& region : regions) {
        CAPTURE(region.value);
        DibCanvas canvas(168, 108);
        canvas.Fill(kRed);
        for (std::uint16_t layer : LayersOfValue(region.value))
            ui::BlitPreviewPicture(context, canvas.dc(), {0, 0, 168, 108}, 0, 0, layer,
                                   ui::Placement::Transparent);
        const RECT& box = region.rectangle;
        CHECK(canvas.Pixel((box.left + box.right) / 2, (box.top + box.bottom) / 2) != kRed);
    }

    // The whole printer with every option, for a look.
    DibCanvas canvas(168, 108);
    canvas.Fill(kWhite);
    for (std::uint16_t layer = kPrinterBody; layer <= kPrinterBody + 8; ++layer) {
        if (layer != kSaddleFinisher && layer != kFinisher)
            ui::BlitPreviewPicture(context, canvas.dc(), {0, 0, 168, 108}, 0, 0, layer,
                                   ui::Placement::Transparent);
    }
    canvas.SaveShot(L"printer");
}

}  // namespace
}  // namespace kelm::test
