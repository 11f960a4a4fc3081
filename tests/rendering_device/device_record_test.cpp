// The device record: the settings it copies, the check of its signatures, and a document carried
// over to a new record.
#include "device/device_record.h"

#include <functional>
#include <span>
#include <string_view>

#include "device/device_settings.h"
#include "device_fixture.h"
#include "doctest/doctest.h"
#include "kelm/model_ids.h"
#include "last_error.h"
#include "model/items/item_access.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

// The callback fills a fresh context before CopySettingsToDeviceRecord runs, since the record's
// fields are read from that context during the copy. REQUIRE ends the test case when the copy
// fails, so callers can use the returned record without a null check. The record stays at one heap
// address while the pointer is handed back, which the check of output.device relies on.
std::unique_ptr<DeviceRecord> DeviceWithSettings(const std::function<void(PrinterContext&)>& set) {
    auto device = std::make_unique<DeviceRecord>();
    device->context = MakeRenderingContext();
    set(*device->context);
    REQUIRE(CopySettingsToDeviceRecord(*device));
    return device;
}

// The handle is the record's own address, with no table behind it and no ownership passed on, so
// the record has to outlive each use of its handle.
DHPDEV HandleOf(DeviceRecord& device) { return reinterpret_cast<DHPDEV>(&device); }

}  // namespace

// Width and length, full and printable, and the two offsets all have different numbers, so a field
// filled from its neighbour's item fails its check.
TEST_CASE("The device record copies its settings and the paper geometry") {
    auto device = DeviceWithSettings([](PrinterContext& context) {
        SetItemValue(context, Item::dmPrintQuality, 1200);
        SetItemValue(context, Item::kdmImagePrint, 1);
        SetItemValue(context, Item::kdmColorProcess, 2);
        SetItemValue(context, Item::dmColor, DMCOLOR_COLOR);
        SetItemValue(context, Item::dmCopies, 3);
        SetItemValue(context, Item::kdmExtOutputEMFSpool, 1);
        SetItemValue(context, Item::kdmHiddenFunc18, 1);
        SetItemValue(context, Item::kdmPrnMethod, 4);
        SetItemValue(context, Item::kdmSrcPaperWidthDot, 9921);
        SetItemValue(context, Item::kdmSrcPaperLengthDot, 14031);
        SetItemValue(context, Item::kdmSrcPaperPrnWidthDot, 9521);
        SetItemValue(context, Item::kdmSrcPaperPrnLengthDot, 13631);
        SetItemValue(context, Item::kdmSrcXOffset, 200);
        SetItemValue(context, Item::kdmSrcYOffset, 210);
    });
    CHECK(device->resolution == 1200);
    CHECK(device->rasterMode == 1);
    // No job binding is set above, so this relies on the value the fixture's context starts with.
    CHECK(device->passThrough == 0);
    CHECK(device->colourProcess == 2);
    CHECK(device->colour == DMCOLOR_COLOR);
    CHECK(device->copies == 3);
    CHECK(device->emfSpooling == 1);
    CHECK(device->printsNothing == 1);
    CHECK(device->printMethod == 4);
    CHECK(device->paper.width == 9921);
    CHECK(device->paper.length == 14031);
    CHECK(device->paper.printableWidth == 9521);
    CHECK(device->paper.printableLength == 13631);
    CHECK(device->paper.printableWidthTenthMm == 2015);  // 9521 x 254 / 1200, truncated
    // 13631 x 254 / 1200 is 2885.2, cut to 2885; an inch has 254 tenths of a millimetre.
    CHECK(device->paper.printableLengthTenthMm == 2885);
    CHECK(device->paper.xOffset == 200);
    CHECK(device->paper.yOffset == 210);
    // The output part points back at the record that holds it, so a record moved to another
    // address would need this pointer set again.
    CHECK(device->output.device == device.get());
    CHECK(device->companionLibraryName == device->context->model.outputLibraryName);
}

// The callback leaves dmPrintQuality alone, so the default resolution comes from what the
// fixture's context holds. kdmImagePrint is 1 in every row: a raster mode of 0 therefore shows
// that the job binding overrules the image setting. For example, KDMDRENKOLL_DKPASS gives
// passThrough 1 and rasterMode 0, while KDMDRENKOLL_DRENKOLL leaves the image setting in force.
TEST_CASE("A resolution of 0 is 600 dpi, and pass-through job binding renders the vector list") {
    struct Case {
        std::uint32_t jobBinding;
        std::uint16_t passThrough;
        std::int16_t rasterMode;
    };
    const Case cases[] = {
        {Value::KDMDRENKOLL_OFF, 0, 1},      {Value::KDMDRENKOLL_PASSTHROUGH, 1, 0},
        {Value::KDMDRENKOLL_DRENKOLL, 0, 1}, {Value::KDMDRENKOLL_DKPASS, 1, 0},
        {Value::KDMDRENKOLL_GANTROSE, 0, 1}, {Value::KDMDRENKOLL_GRPASS, 1, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.jobBinding);
        auto device = DeviceWithSettings([&](PrinterContext& context) {
            SetItemValue(context, Item::KLX_kdmDrenkoll, c.jobBinding);
            SetItemValue(context, Item::kdmImagePrint, 1);
        });
        CHECK(device->resolution == kDefaultResolution);
        CHECK(device->passThrough == c.passThrough);
        CHECK(device->rasterMode == c.rasterMode);
    }
}

TEST_CASE(
    "Text is drawn as bitmaps by the quality setting where the model has it, else by the hidden switch") {
    struct Case {
        std::uint32_t supported, qualitySetting, hiddenSwitch;
        bool textAsBitmap;
    };
    // The two switches are opposed in each row, so the result tells which one was read: {1, 0, 1}
    // gives false because the quality setting counts, {0, 0, 1} gives true because the hidden
    // switch does.
    const Case cases[] = {{1, 1, 0, true}, {1, 0, 1, false}, {0, 1, 0, false}, {0, 0, 1, true}};
    for (const Case& c : cases) {
        CAPTURE(c.supported);
        CAPTURE(c.qualitySetting);
        auto device = DeviceWithSettings([&](PrinterContext& context) {
            SetItemValue(context, Item::kdmQualityFuncTextBitmapSupport, c.supported);
            SetItemValue(context, Item::kdmQualityFuncTextBitmap, c.qualitySetting);
            SetItemValue(context, Item::kdmHiddenFunc26, c.hiddenSwitch);
        });
        CHECK(device->textAsBitmap == c.textAsBitmap);
    }
}

// One damaged record goes through all the calls in turn, so each has to leave it as it was for the
// next. The record lives on the stack, so an entry point that accepted it and freed it would
// corrupt the test itself.
TEST_CASE("A record whose trailing signature was overwritten is refused by every entry point") {
    DeviceRecord device;
    // The leading signature stays intact, so a check of the front alone would accept this record.
    device.trailingSignature = 0;
    SURFOBJ surface{};
    // The banding calls get a surface instead of a device handle and reach the record through this
    // member.
    surface.dhpdev = HandleOf(device);
    DeviceRecord other;
    struct Call {
        const char* name;
        std::function<bool()> refused;
    };
    // Each function tells whether its call was refused. DrvResetPDEV appears twice because either
    // of its two records may be the damaged one.
    const Call calls[] = {
        {"DrvEnableSurface", [&] { return DrvEnableSurface(HandleOf(device)) == nullptr; }},
        {"DrvResetPDEV old", [&] { return !DrvResetPDEV(HandleOf(device), HandleOf(other)); }},
        {"DrvResetPDEV new", [&] { return !DrvResetPDEV(HandleOf(other), HandleOf(device)); }},
        {"DrvStartBanding", [&] { return !DrvStartBanding(&surface, nullptr); }},
        {"DrvNextBand", [&] { return !DrvNextBand(&surface, nullptr); }},
        {"DrvCompletePDEV",
         [&] {
             // The address of the other record serves only as a non-null engine handle; had the
             // call gone through, it would show up in engineDevice.
             DrvCompletePDEV(HandleOf(device), reinterpret_cast<HDEV>(&other));
             return device.engineDevice == nullptr;
         }},
        {"DrvDisableSurface",
         [&] {
             // This call returns nothing to judge by, so the lambda answers true and the last
             // error checked in the loop is the only evidence of the refusal. The same holds for
             // DrvDisablePDEV.
             DrvDisableSurface(HandleOf(device));
             return true;
         }},
        {"DrvDisablePDEV",
         [&] {
             DrvDisablePDEV(HandleOf(device));
             return true;
         }},
    };
    for (const Call& call : calls) {
        CAPTURE(call.name);
        // Without this, the error code left by the previous call would satisfy the check for the
        // next one.
        PoisonLastError();
        CHECK(call.refused());
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    }
    CHECK(device.leadingSignature == kDeviceSignature);  // DrvDisablePDEV released nothing
    PoisonLastError();
    // A null handle has no signature to read and must be refused with the same error.
    CHECK(DrvEnableSurface(nullptr) == nullptr);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
}

TEST_CASE("A reset before the document starts moves nothing") {
    DeviceRecord oldDevice;
    DeviceRecord newDevice;
    oldDevice.pageNumber = 2;
    oldDevice.jobName = "report";
    // The reset succeeds although it carries nothing: with DocumentStarted clear in the old
    // record, neither record gets CarriedOver, and page number and job name stay behind.
    CHECK(DrvResetPDEV(HandleOf(oldDevice), HandleOf(newDevice)));
    CHECK(newDevice.state == 0);
    CHECK(oldDevice.state == 0);
    CHECK(newDevice.pageNumber == 0);
    CHECK(newDevice.jobName.empty());
}

TEST_CASE("A reset within a document carries the document over to the new record") {
    DeviceRecord oldDevice;
    DeviceRecord newDevice;
    // These locals only lend two distinct non-null addresses to stand for the companion's module
    // and its job.
    int companion = 0;
    int job = 0;
    oldDevice.state = DeviceState::DocumentStarted | DeviceState::PageOpen;
    oldDevice.pageNumber = 3;
    oldDevice.jobId = 17;
    oldDevice.jobName = "report";
    oldDevice.output.companion = reinterpret_cast<HMODULE>(&companion);
    oldDevice.output.companionJob = &job;
    oldDevice.glyphs.generation = 4;
    CHECK(DrvResetPDEV(HandleOf(oldDevice), HandleOf(newDevice)));
    // PageOpen is not handed on: the new record is inside a document but has no open page.
    CHECK(newDevice.state == (DeviceState::DocumentStarted | DeviceState::CarriedOver));
    CHECK((oldDevice.state & DeviceState::CarriedOver) != 0);
    CHECK(newDevice.pageNumber == 3);
    CHECK(newDevice.jobId == 17);
    CHECK(newDevice.jobName == "report");
    CHECK(newDevice.output.companion == reinterpret_cast<HMODULE>(&companion));
    CHECK(newDevice.output.companionJob == &job);
    CHECK(oldDevice.output.companion == nullptr);  // owned by one record only
    // The old generation of 4 is raised by one and the new record takes the raised number, so both
    // agree on 5.
    CHECK(oldDevice.glyphs.generation == 5);
    CHECK(newDevice.glyphs.generation == 5);
}

TEST_CASE("A reset into raster mode hands the job's identification to the new context") {
    constexpr std::string_view kUser = "alice";
    for (const std::int16_t rasterMode : {0, 1}) {
        CAPTURE(rasterMode);
        DeviceRecord oldDevice;
        DeviceRecord newDevice;
        oldDevice.context = MakeRenderingContext();
        newDevice.context = MakeRenderingContext();
        oldDevice.state = DeviceState::DocumentStarted;
        newDevice.rasterMode = rasterMode;
        // The bytes go in without a terminator, while the comparison below reads up to the first
        // zero byte, so it needs a zero after the text in the row.
        SetRowValue(*oldDevice.context, FindItemRow(*oldDevice.context, Item::kdmUserID),
                    std::span(reinterpret_cast<const std::uint8_t*>(kUser.data()), kUser.size()));
        CHECK(DrvResetPDEV(HandleOf(oldDevice), HandleOf(newDevice)));
        const auto user =
            GetRowValueAddress(*newDevice.context, FindItemRow(*newDevice.context, Item::kdmUserID));
        // The equality has to hold in raster mode and fail otherwise: with rasterMode 0 the new
        // context must not have received the user.
        CHECK((std::string_view(reinterpret_cast<const char*>(user.data())) == kUser) == (rasterMode != 0));
    }
}

}  // namespace kelm::test
