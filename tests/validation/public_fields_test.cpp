// The validators of the public DEVMODE fields, with and without the description's options.
#include <doctest/doctest.h>
#include <windows.h>

#include "settings/validation/public_field_validators.h"
#include "validation_fixture.h"

namespace kelm::test {
namespace {

// Calls the validators of the public fields against three kinds of database: one without options,
// one with list options and one whose option is no list. Without an option the system's constants
// decide; with a list, colour and duplex accept what it offers and does not hide, while
// orientation also accepts a hidden value. Validators take the context by non-const reference, and
// the orientation one can rewrite the stored item, so the last cases read that item back as well.
TEST_CASE("fields the description does not define take the system's values") {
    ValidationDatabase db;
    PrinterContext context = MakeContextWith(&db.builder.database());
    using Short = bool (*)(std::int16_t, PrinterContext&);
    // The 16-bit signed and the 32-bit unsigned validators have different function pointer types,
    // so each group needs its own table.
    struct ShortCase {
        const char* name;
        Short validator;
        std::int16_t valid;
        std::int16_t invalid;
    };
    // Invalid values sit just outside the accepted ones, and the "low" and "high" rows probe the
    // other end. Resolution keywords are negative: DMRES_HIGH is -4 and DMRES_DRAFT is -1, so -5
    // and 0 are the nearest refused values.
    const ShortCase shortCases[] = {
        {"source", IsValidDefaultSource, DMBIN_FORMSOURCE, DMBIN_FORMSOURCE + 1},
        {"source low", IsValidDefaultSource, DMBIN_UPPER, 0},
        {"orientation", IsValidOrientation, DMORIENT_LANDSCAPE, 3},
        {"duplex", IsValidDuplex, DMDUP_HORIZONTAL, 4},
        {"duplex low", IsValidDuplex, DMDUP_SIMPLEX, 0},
        {"color", IsValidColor, DMCOLOR_COLOR, 3},
        {"TrueType", IsValidTTOption, DMTT_DOWNLOAD_OUTLINE, 5},
        {"TrueType low", IsValidTTOption, DMTT_BITMAP, -1},
        {"print quality", IsValidPrintQuality, 600, 601},
        {"resolution keyword", IsResolutionKeyword, DMRES_HIGH, DMRES_HIGH - 1},
        {"resolution keyword high", IsResolutionKeyword, DMRES_DRAFT, 0},
    };
    for (const ShortCase& c : shortCases) {
        CAPTURE(c.name);
        CHECK(c.validator(c.valid, context));
        CHECK_FALSE(c.validator(c.invalid, context));
    }
    using Long = bool (*)(std::uint32_t, PrinterContext&);
    struct LongCase {
        const char* name;
        Long validator;
        std::uint32_t valid;
        std::uint32_t invalid;
    };
    // DMDITHER_ERRORDIFFUSION (5) lies between DMDITHER_LINEART (4) and DMDITHER_GRAYSCALE (10)
    // and is still refused, so a plain minimum and maximum test would not do for dithering.
    const LongCase longCases[] = {
        {"ICM method", IsValidICMMethod, DMICMMETHOD_DEVICE, 0},
        {"ICM intent", IsValidICMIntent, DMICM_CONTRAST, 0},
        {"media type", IsValidMediaType, DMMEDIA_GLOSSY, 0},
        {"dither", IsValidDitherType, DMDITHER_LINEART, DMDITHER_ERRORDIFFUSION},
        {"dither grayscale", IsValidDitherType, DMDITHER_GRAYSCALE, 0},
    };
    for (const LongCase& c : longCases) {
        CAPTURE(c.name);
        CHECK(c.validator(c.valid, context));
        CHECK_FALSE(c.validator(c.invalid, context));
    }
    // Empty and unknown names are both accepted, so a true result does not mean that the form
    // exists.
    CHECK(AcceptFormName(L"", context));
    CHECK(AcceptFormName(L"no such form", context));
}

TEST_CASE("fields the description defines take the values it offers") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmColor, {DMCOLOR_MONOCHROME});
    db.AddStoredList(Item::dmDuplex, {DMDUP_SIMPLEX, DMDUP_VERTICAL});
    // The rule holds because nothing here sets dmCopies, which therefore stays 0.
    db.RuleValue(Item::dmDuplex, DMDUP_VERTICAL, true);
    PrinterContext context = MakeContextWith(&db.builder.database());
    CHECK(IsValidColor(DMCOLOR_MONOCHROME, context));
    // DMCOLOR_COLOR passes without a description, as the first case shows; a list that leaves it
    // out narrows the choice.
    CHECK_FALSE(IsValidColor(DMCOLOR_COLOR, context));
    CHECK(IsValidDuplex(DMDUP_SIMPLEX, context));
    CHECK_FALSE(IsValidDuplex(DMDUP_VERTICAL, context));  // hidden
    CHECK_FALSE(IsValidDuplex(DMDUP_HORIZONTAL, context));
}

TEST_CASE("an orientation the value map knows is valid even when its rule hides it") {
    ValidationDatabase db;
    db.AddStoredList(Item::dmOrientation, {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE});
    // The same kind of rule makes the duplex validator refuse its value, but orientation is judged
    // by the value map alone.
    db.RuleValue(Item::dmOrientation, DMORIENT_LANDSCAPE, true);
    PrinterContext context = MakeContextWith(&db.builder.database());
    CHECK(IsValidOrientation(DMORIENT_PORTRAIT, context));
    CHECK(IsValidOrientation(DMORIENT_LANDSCAPE, context));
    CHECK_FALSE(IsValidOrientation(3, context));
    CHECK(GetItemValue(context, Item::dmOrientation) == 0);  // a list option is not repaired
}

TEST_CASE("an orientation whose option is no list is repaired and then accepted") {
    ValidationDatabase db;
    db.AddBoolean(Item::dmOrientation, 1);
    PrinterContext context = MakeContextWith(&db.builder.database());
    // Landscape is 2, which a Boolean option cannot hold, so the item is reset to the option's
    // default 1, DMORIENT_PORTRAIT. The validator still answers true for the 2 it was asked about,
    // so a caller has to read the item again to learn the value in force.
    SetItemValue(context, Item::dmOrientation, DMORIENT_LANDSCAPE);
    CHECK(IsValidOrientation(DMORIENT_LANDSCAPE, context));
    CHECK(GetItemValue(context, Item::dmOrientation) == DMORIENT_PORTRAIT);
}

}  // namespace
}  // namespace kelm::test
