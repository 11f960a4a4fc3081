// The print-quality step of the merge: keywords, refused values and the page extensions' answer,
// the destination resolution's offer, the resolution codes and the page-size limit.
#include <doctest/doctest.h>

#include "merge_fixture.h"
#include "model/items/item_access.h"
#include "validation_fixture.h"

namespace kelm::test {
namespace {

DEVMODEW QualityIncoming(std::int16_t quality) {
    DEVMODEW incoming = Incoming(DM_PRINTQUALITY);
    incoming.dmPrintQuality = quality;
    return incoming;
}

std::int16_t MergedQuality(PrinterContext& context, std::int16_t quality) {
    Merge(context, QualityIncoming(quality));
    const DEVMODEW result = PublicPart(context);
    CHECK((result.dmFields & DM_PRINTQUALITY) != 0);
    CHECK(result.dmYResolution == result.dmPrintQuality);
    return result.dmPrintQuality;
}

TEST_CASE("a resolution keyword takes the description's default") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmPrintQuality, {600, 300}, 1);
    PrinterContext context = RepairedContext(&db.builder.database());
    CHECK(MergedQuality(context, DMRES_MEDIUM) == 300);
    // Without a description the model's.
    PrinterContext plain = RepairedContext(nullptr);
    PublicField::PrintQuality.Set(GetCurrentDevmode(plain), 1200);
    CHECK(MergedQuality(plain, DMRES_DRAFT) == 600);
}

TEST_CASE("an offered resolution is taken") {
    PrinterContext context = ShippedContext();
    CHECK(MergedQuality(context, 1200) == 1200);
    CHECK(MergedQuality(context, 600) == 600);
}

TEST_CASE("a resolution the description does not offer goes to the page extensions") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmPrintQuality, {600, 300});
    db.AddStoredList(Item::kdmDstResolutionW, {600, 300});
    PrinterContext context = RepairedContext(&db.builder.database());
    ScopedEventLog events(context);
    events.log.replacement = 300;
    CHECK(MergedQuality(context, 1200) == 300);
    REQUIRE_FALSE(events.log.requestedResolutions.empty());
    CHECK(events.log.requestedResolutions.front() == 1200);
    // Unanswered, the refused value stays.
    events.log.replacement.reset();
    CHECK(MergedQuality(context, 1200) == 1200);
}

TEST_CASE("the destination resolution must offer the source resolution") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmPrintQuality, {600, 1200});
    db.AddStoredList(Item::kdmDstResolutionW, {600});
    PrinterContext context = RepairedContext(&db.builder.database());
    ScopedEventLog events(context);
    events.log.replacement = 600;
    CHECK(MergedQuality(context, 1200) == 600);
    CHECK(events.log.requestedResolutions == std::vector<std::int32_t>{1200});
    // An offered one asks nothing.
    events.log.requestedResolutions.clear();
    CHECK(MergedQuality(context, 600) == 600);
    CHECK(events.log.requestedResolutions.empty());
}

// Codes of the resolution table: 3 and 4 are the first of 600 and 1200 dpi.
constexpr std::uint32_t kCode600 = 3;
constexpr std::uint32_t kCode1200 = 4;

TEST_CASE("a Numeric destination resolution is checked by resolution code") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmPrintQuality, {600, 1200});
    db.AddNumeric(Item::kdmDstResolutionW, 200, 1200, 600);
    db.AddStoredList(Item::kdmDstResolutionBoth, {kCode600});
    PrinterContext context = RepairedContext(&db.builder.database());
    ScopedEventLog events(context);
    // A code of 600 dpi is offered: nothing to ask.
    CHECK(MergedQuality(context, 600) == 600);
    CHECK(events.log.requestedResolutions == std::vector<std::int32_t>{});
    // No code of 1200 dpi is offered: the resolution itself is asked about, and a code answers.
    events.log.replacement = static_cast<std::int32_t>(kCode600);
    CHECK(MergedQuality(context, 1200) == 600);
    CHECK(events.log.requestedResolutions == std::vector<std::int32_t>{1200});
    // A user quality set asks about its own code when that has the resolution.
    SetItemValue(context, Item::kdmUseUserMacro, 1);
    SetItemValue(context, Item::kdmDstResolutionBoth, kCode1200);
    events.log.requestedResolutions.clear();
    CHECK(MergedQuality(context, 1200) == 600);
    CHECK(events.log.requestedResolutions == std::vector<std::int32_t>{static_cast<std::int32_t>(kCode1200)});
}

TEST_CASE("a page beyond the raster limit prints at 600 dpi unless a settings file is being fixed up") {
    constexpr std::uint32_t kHugeDots = 40000;
    constexpr std::uint32_t kLoadShareCompatibleAuto = 16;  // the page is banded on the raster limit
    for (const bool fixUps : {false, true}) {
        CAPTURE(fixUps);
        PrinterContext context = ShippedContext();
        SetItemValue(context, Item::kdmLoadShare, kLoadShareCompatibleAuto);
        SetItemValue(context, Item::kdmDstPaperWidthDot, kHugeDots);
        context.work.takeInFlags = fixUps ? std::uint32_t{TakeInFlag::SettingsFileFixUps} : 0u;
        CHECK(MergedQuality(context, 1200) == (fixUps ? 1200 : 600));
    }
}

}  // namespace
}  // namespace kelm::test
