// The paper fields of the merge, in the shared build and in the rendering library's, which takes
// explicit sizes with custom codes and keeps custom sizes in landscape order.
#include <doctest/doctest.h>

#include <string>

#include "merge_fixture.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"

namespace kelm::test {
namespace {

// Runs paper code, length, width and orientation through Merge and compares the default library
// traits with those of the rendering library. A ScopedEventLog installs the traits for its scope,
// so it has to be alive when Merge runs; its log also shows whether an explicit size was taken.
// The DEVMODE holds sizes in tenths of a millimetre while the size items use internal units, so
// expectations are converted between the two.
constexpr std::uint32_t kSizeFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
constexpr std::uint32_t kPaperFields = DM_PAPERSIZE | kSizeFields;
constexpr std::int16_t kPrintSize = 448;  // the custom paper code of the print size

// Sets a single trait and leaves the others at their defaults. The tests below expect that one
// trait to change the order of landscape sizes too, not just whether an explicit size is accepted.
LibraryTraits RenderingTraits() {
    LibraryTraits traits;
    traits.mergeTakesExplicitCustomSize = true;
    return traits;
}

// Fills in code, length and width whatever `fields` names, so a test can send values the merge is
// supposed to ignore. Length comes before width; swapped arguments would compile without
// complaint, since both are 16-bit integers.
DEVMODEW SizedIncoming(std::uint32_t fields, std::int16_t code, std::int16_t length, std::int16_t width) {
    DEVMODEW incoming = Incoming(fields);
    incoming.dmPaperSize = code;
    incoming.dmPaperLength = length;
    incoming.dmPaperWidth = width;
    return incoming;
}

// Expects a size that is not negative: the cast would turn a negative one into a very large
// unsigned number.
std::uint32_t InInternalUnits(std::int16_t tenthsMillimetre) {
    return DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre, static_cast<std::uint32_t>(tenthsMillimetre),
                                kInternalResolution);
}

TEST_CASE("the user paper code takes the incoming size whatever dmFields says") {
    PrinterContext context = ShippedContext();
    ScopedEventLog events(context);
    Merge(context, SizedIncoming(DM_PAPERSIZE, DMPAPER_USER, 2500, 1500));
    const DEVMODEW result = PublicPart(context);
    CHECK(result.dmPaperSize == DMPAPER_USER);
    CHECK(result.dmPaperLength == 2500);
    CHECK(result.dmPaperWidth == 1500);
    // The bits end up the other way round from the record, which named the code and not the size:
    // DM_PAPERSIZE is cleared, while length and width are set.
    CHECK((result.dmFields & kPaperFields) == kSizeFields);
    CHECK(GetItemValue(context, Item::kdmPaperFreeSizeLength) == InInternalUnits(2500));
    CHECK(GetItemValue(context, Item::kdmPaperFreeSizeWidth) == InInternalUnits(1500));
    CHECK(events.log.Saw(MergeEvent::UserPaperSizeTaken));
}

TEST_CASE("a user size without a width leaves the paper fields alone") {
    PrinterContext context = ShippedContext();
    const DEVMODEW before = PublicPart(context);
    // A width of 0 makes the user size incomplete. Code, length, width and bits must then stay
    // together as they were; taking just the new length of 2500 would pair it with the old paper's
    // width.
    Merge(context, SizedIncoming(DM_PAPERSIZE, DMPAPER_USER, 2500, 0));
    const DEVMODEW result = PublicPart(context);
    CHECK(result.dmPaperSize == before.dmPaperSize);
    CHECK(result.dmPaperLength == before.dmPaperLength);
    CHECK(result.dmPaperWidth == before.dmPaperWidth);
    CHECK((result.dmFields & kPaperFields) == (before.dmFields & kPaperFields));
}

TEST_CASE("a named paper code takes its page record's size or the default") {
    struct Case {
        const char* name;
        std::int16_t code;
        std::int16_t expected;
        std::int16_t length, width;
    };
    const Case cases[] = {
        {"A5", DMPAPER_A5, DMPAPER_A5, 2100, 1480},
        {"Letter", DMPAPER_LETTER, DMPAPER_LETTER, 2794, 2159},
        {"not offered", DMPAPER_LETTERSMALL, DMPAPER_A4, 0, 0},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = ShippedContext();
        // The mask leaves DM_PAPERSIZE alone, so 1234 by 567 goes in unnamed and must lose to the
        // page record: A5 comes out as 2100 by 1480, which is 210 by 148 mm.
        Merge(context, SizedIncoming(kPaperFields & ~kSizeFields, c.code, 1234, 567));
        const DEVMODEW result = PublicPart(context);
        CHECK(result.dmPaperSize == c.expected);
        CHECK((result.dmFields & kPaperFields) == DM_PAPERSIZE);
        // A length of 0 in the table marks a row whose size is not checked.
        if (c.length != 0) {
            CHECK(result.dmPaperLength == c.length);
            CHECK(result.dmPaperWidth == c.width);
        }
    }
}

TEST_CASE("an orientation alone turns the named paper's size") {
    PrinterContext context = ShippedContext();
    DEVMODEW incoming = Incoming(DM_ORIENTATION);
    incoming.dmOrientation = DMORIENT_LANDSCAPE;
    Merge(context, incoming);
    const DEVMODEW result = PublicPart(context);
    CHECK(result.dmOrientation == DMORIENT_LANDSCAPE);
    CHECK(result.dmPaperSize == DMPAPER_A4);
    // Upright A4 is 2970 long and 2100 wide. The two trade places although the record names no
    // size, and the paper code stays the same.
    CHECK(result.dmPaperLength == 2100);
    CHECK(result.dmPaperWidth == 2970);
}

TEST_CASE("an explicit size with a paper code is taken only by the rendering library") {
    struct Case {
        const char* name;
        std::uint32_t fields;
        std::int16_t code;
        bool rendering;
        std::int16_t expectedCode;
        bool explicitSize;
    };
    // In the shared build a named code wins over the explicit size. The rendering library lets the
    // size win for custom code 448, but not for the standard code A5. With the code unnamed both
    // take 2500 by 1500; the shared build then also adopts the record's unnamed A5 code, while the
    // rendering library writes DMPAPER_USER.
    const Case cases[] = {
        {"shared, print size named", kPaperFields, kPrintSize, false, kPrintSize, false},
        {"rendering, print size named", kPaperFields, kPrintSize, true, kPrintSize, true},
        {"rendering, standard code named", kPaperFields, DMPAPER_A5, true, DMPAPER_A5, false},
        {"shared, code unnamed", kSizeFields, DMPAPER_A5, false, DMPAPER_A5, true},
        {"rendering, code unnamed", kSizeFields, DMPAPER_A5, true, DMPAPER_USER, true},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        PrinterContext context = ShippedContext();
        ScopedEventLog events(context, c.rendering ? RenderingTraits() : LibraryTraits{});
        Merge(context, SizedIncoming(c.fields, c.code, 2500, 1500));
        const DEVMODEW result = PublicPart(context);
        CHECK(result.dmPaperSize == c.expectedCode);
        // The event is what tells the builds apart when the code is the same: 448 stays 448 in
        // both, and only a merge that took the explicit size announces it.
        CHECK(events.log.Saw(MergeEvent::UserPaperSizeTaken) == c.explicitSize);
        if (c.explicitSize) {
            CHECK(result.dmPaperLength == 2500);
            CHECK(result.dmPaperWidth == 1500);
            CHECK((result.dmFields & kPaperFields) == kSizeFields);
        }
    }
}

TEST_CASE("a custom-table paper takes its row's size, in landscape order in the rendering library") {
    constexpr std::uint32_t kTenInches = 12000, kTwelveInches = 14400;  // 1/1200 inch
    for (const bool rendering : {false, true}) {
        CAPTURE(rendering);
        PrinterContext context = ShippedContext();
        ScopedEventLog events(context, rendering ? RenderingTraits() : LibraryTraits{});
        SetItemValue(context, Item::kdmPrintFreeSizeWidth, kTenInches);
        SetItemValue(context, Item::kdmPrintFreeSizeLength, kTwelveInches);
        // Length and width are 0 and unnamed, so the resulting size can come only from the two
        // items set above.
        DEVMODEW incoming = SizedIncoming(DM_PAPERSIZE | DM_ORIENTATION, kPrintSize, 0, 0);
        incoming.dmOrientation = DMORIENT_LANDSCAPE;
        Merge(context, incoming);
        const DEVMODEW result = PublicPart(context);
        CHECK(result.dmPaperSize == kPrintSize);
        // All three bits are set for a custom-table paper. A standard paper keeps DM_PAPERSIZE
        // alone, and an explicit size drops it.
        CHECK((result.dmFields & kPaperFields) == kPaperFields);
        // 12000 / 1200 is 10 inches, or 2540 tenths of a millimetre; 14400 / 1200 is 12 inches, or
        // 3048. The shared build reports the stored length of 3048 even for a landscape page,
        // while the rendering library exchanges the two, so the length becomes 2540.
        CHECK(result.dmPaperLength == (rendering ? 2540 : 3048));
        CHECK(result.dmPaperWidth == (rendering ? 3048 : 2540));
    }
}

TEST_CASE("a custom-table paper's size follows the DEVMODE's orientation, not its row's") {
    constexpr std::uint32_t kTenInches = 12000, kTwelveInches = 14400;  // 1/1200 inch
    PrinterContext context = ShippedContext();
    LibraryTraits traits = RenderingTraits();
    traits.customSizeSwap = CustomSizeSwap::CustomByOrientation;
    ScopedEventLog events(context, traits);
    SetItemValue(context, Item::kdmPrintFreeSizeWidth, kTenInches);
    SetItemValue(context, Item::kdmPrintFreeSizeLength, kTwelveInches);
    // The row says landscape while the incoming record names no orientation. If the row's value
    // were followed, the pair would be exchanged to a length of 2540 and a width of 3048, as in
    // the rendering case of the previous test.
    SetItemValue(context, Item::kdmPrintFreeSizeOrient, DMORIENT_LANDSCAPE);
    Merge(context, SizedIncoming(DM_PAPERSIZE, kPrintSize, 0, 0));
    const DEVMODEW result = PublicPart(context);
    CHECK(result.dmPaperLength == 3048);
    CHECK(result.dmPaperWidth == 2540);
}

TEST_CASE("the rendering library keeps the user size items in portrait order") {
    for (const bool rendering : {false, true}) {
        CAPTURE(rendering);
        PrinterContext context = ShippedContext();
        ScopedEventLog events(context, rendering ? RenderingTraits() : LibraryTraits{});
        DEVMODEW incoming = SizedIncoming(kSizeFields | DM_ORIENTATION, DMPAPER_USER, 1500, 2500);
        incoming.dmOrientation = DMORIENT_LANDSCAPE;
        Merge(context, incoming);
        // The DEVMODE keeps the size as it came, in landscape order.
        CHECK(PublicPart(context).dmPaperLength == 1500);
        CHECK(PublicPart(context).dmPaperWidth == 2500);
        // The record is 1500 long and 2500 wide, which is landscape order. The rendering library
        // exchanges the pair for the items, so the item length is the longer side, 2500; the
        // shared build stores 1500 as it came.
        const std::int16_t itemLength = rendering ? 2500 : 1500;
        CHECK(GetItemValue(context, Item::kdmPaperFreeSizeLength) == InInternalUnits(itemLength));

        // Turning the page alone sets the items again from the DEVMODE's size.
        SetItemValue(context, Item::kdmPaperFreeSizeLength, 0);
        DEVMODEW turn = Incoming(DM_ORIENTATION);
        // The DEVMODE is landscape already, so this names the orientation without changing it. In
        // the rendering library naming it is enough to have the items set again.
        turn.dmOrientation = DMORIENT_LANDSCAPE;
        Merge(context, turn);
        // The item was zeroed before the second merge. A 0 in the shared build shows that it was
        // left alone, while 2500 in the rendering library shows that it was derived anew from the
        // DEVMODE's width.
        CHECK(GetItemValue(context, Item::kdmPaperFreeSizeLength) == (rendering ? InInternalUnits(2500) : 0));
    }
}

}  // namespace
}  // namespace kelm::test
