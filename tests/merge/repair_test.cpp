// The repair of a default DEVMODE's public fields against the shipped description and against
// none.
#include <doctest/doctest.h>

#include <string>

#include "merge_fixture.h"

namespace kelm::test {
namespace {

// The context over `database` after its DEVMODE held `devmode` and was repaired.
DEVMODEW Repaired(const OptionDatabase* database, const DEVMODEW& devmode) {
    PrinterContext context = MakeContextWith(database);
    // Copies sizeof DEVMODEW bytes, the public structure only, so the private part behind it keeps
    // what MakeContextWith put there. The copy has to precede the repair, and it also overwrites
    // dmSize, dmDriverExtra and the version fields, so for these too the result shows what the
    // repair wrote.
    std::memcpy(GetCurrentDevmode(context).data(), &devmode, sizeof devmode);
    RepairPublicFields(context);
    return PublicPart(context);
}

// Masked out where dmFields is compared as a whole, so the test leaves open whether the repair
// names the collation.
constexpr std::uint32_t kCollation = DM_COLLATE;

TEST_CASE("a zero-filled DEVMODE takes the model's defaults") {
    // The braced list needs one element type, which a bare nullptr beside a pointer would not
    // give; hence the cast.
    for (const OptionDatabase* database : {&Database(), static_cast<const OptionDatabase*>(nullptr)}) {
        CAPTURE(database != nullptr);
        const DEVMODEW result = Repaired(database, DEVMODEW{});
        CHECK(result.dmSpecVersion == 0x0401);
        CHECK(result.dmDriverVersion == 0x0400);
        CHECK(result.dmSize == kPublicDevmodeSize);
        CHECK(result.dmDriverExtra == kPrivateDevmodeSize);
        // The model's dmFields, less the form name, which the DEVMODE did not hold.
        CHECK((result.dmFields & ~kCollation) == 0x7F03);
        CHECK(result.dmOrientation == DMORIENT_PORTRAIT);
        CHECK(result.dmPaperSize == DMPAPER_A4);
        CHECK(result.dmPaperLength == 0);
        CHECK(result.dmPaperWidth == 0);
        // The mask 0x7F03 above is orientation and paper size (0x3) plus copies, source, quality,
        // colour, duplex, y resolution and TrueType option (0x7F00). DM_SCALE, 0x10, is not in it:
        // the scale is filled with 100 but stays unnamed, so a filled field and a named field are
        // two different results.
        CHECK(result.dmScale == 100);
        CHECK(result.dmCopies == 1);
        CHECK(result.dmDefaultSource == DMBIN_AUTO);
        CHECK(result.dmPrintQuality == 600);
        CHECK(result.dmYResolution == 600);
        CHECK(result.dmColor == DMCOLOR_MONOCHROME);
        CHECK(result.dmDuplex == DMDUP_SIMPLEX);
        CHECK(result.dmTTOption == DMTT_SUBDEV);
        CHECK(std::wstring_view(result.dmFormName) == L"A4");
        CHECK(result.dmICMMethod == DMICMMETHOD_NONE);
        CHECK(result.dmICMIntent == DMICM_SATURATE);
        CHECK(result.dmMediaType == DMMEDIA_STANDARD);
        CHECK(result.dmDitherType == DMDITHER_NONE);
    }
}

// A DEVMODE whose assigned values all differ from the model's defaults, so a test can tell a kept
// value from a replaced one. dmFields names nothing: the bits found in the result come from the
// repair and not from the input.
DEVMODEW Chosen() {
    DEVMODEW devmode{};
    devmode.dmFields = 0;
    devmode.dmOrientation = DMORIENT_LANDSCAPE;
    devmode.dmPaperSize = DMPAPER_A5;
    devmode.dmScale = 50;
    devmode.dmCopies = 5;
    devmode.dmDefaultSource = DMBIN_MIDDLE;
    devmode.dmPrintQuality = 1200;
    devmode.dmYResolution = 1200;
    devmode.dmColor = DMCOLOR_COLOR;
    devmode.dmDuplex = DMDUP_HORIZONTAL;
    devmode.dmTTOption = DMTT_DOWNLOAD;
    std::wcscpy(devmode.dmFormName, L"Letter");
    devmode.dmICMIntent = DMICM_CONTRAST;
    devmode.dmDitherType = DMDITHER_FINE;
    return devmode;
}

TEST_CASE("values of described fields stay and are named") {
    const DEVMODEW result = Repaired(&Database(), Chosen());
    CHECK(result.dmOrientation == DMORIENT_LANDSCAPE);
    CHECK(result.dmPaperSize == DMPAPER_A5);
    CHECK(result.dmScale == 50);
    CHECK(result.dmCopies == 5);
    CHECK(result.dmDefaultSource == DMBIN_MIDDLE);
    CHECK(result.dmPrintQuality == 1200);
    CHECK(result.dmYResolution == 1200);
    CHECK(result.dmColor == DMCOLOR_COLOR);  // a list option: the repair checks no value list
    CHECK(result.dmDuplex == DMDUP_HORIZONTAL);
    // The description has no form names: the model's takes the place of any.
    CHECK(std::wstring_view(result.dmFormName) == L"A4");
    CHECK(result.dmICMIntent == DMICM_CONTRAST);
    CHECK(result.dmDitherType == DMDITHER_FINE);
    // The check asks that these bits are present and tolerates others. DM_SCALE is left out
    // although the scale of 50 is kept. DM_TTOPTION is in, although that value is replaced below,
    // so a named field is no proof that the input's value survived.
    constexpr std::uint32_t kNamed = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE |
                                     DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_TTOPTION |
                                     DM_ICMINTENT | DM_DITHERTYPE;
    CHECK((result.dmFields & kNamed) == kNamed);
    CHECK((result.dmFields & DM_FORMNAME) == 0);
    // The TrueType option is a font table, not a plain list: its value takes the default.
    CHECK(result.dmTTOption == DMTT_SUBDEV);
}

TEST_CASE("without a description every field takes its default") {
    // Same input as in the previous test; only the database differs. The ICM intent shows the
    // effect on both sides: with the description DMICM_CONTRAST stays and is named, without it the
    // value becomes DMICM_SATURATE and DM_ICMINTENT is clear.
    const DEVMODEW result = Repaired(nullptr, Chosen());
    CHECK(result.dmOrientation == DMORIENT_PORTRAIT);
    CHECK(result.dmPaperSize == DMPAPER_A4);
    CHECK(result.dmScale == 100);
    CHECK(result.dmCopies == 1);
    CHECK(result.dmPrintQuality == 600);
    CHECK(result.dmYResolution == 600);
    CHECK(result.dmDuplex == DMDUP_SIMPLEX);
    CHECK(std::wstring_view(result.dmFormName) == L"A4");
    CHECK((result.dmFields & DM_FORMNAME) == 0);
    CHECK(result.dmICMIntent == DMICM_SATURATE);
    CHECK((result.dmFields & DM_ICMINTENT) == 0);
}

TEST_CASE("values outside what a field can hold take the default") {
    struct Case {
        const char* name;
        ShortDevmodeField field;
        std::int16_t value;
        std::int16_t expected;
    };
    // Pairs of neighbours mark the limits. Paper 118 (DMPAPER_PENV_10_ROTATED) stays, 119 becomes
    // A4, and 256 (DMPAPER_USER) stays again, so the accepted papers form two ranges with a gap.
    // Sources do the same: 16 falls back to DMBIN_AUTO, 256 stays. For the quality, the keyword -3
    // stays as it is and is not turned into a resolution, while -5, one below DMRES_HIGH, becomes
    // 600.
    const Case cases[] = {
        {"orientation", PublicField::Orientation, 3, DMORIENT_PORTRAIT},
        {"system paper", PublicField::PaperSize, DMPAPER_PENV_10_ROTATED, DMPAPER_PENV_10_ROTATED},
        {"paper past the system's", PublicField::PaperSize, DMPAPER_PENV_10_ROTATED + 1, DMPAPER_A4},
        {"driver paper", PublicField::PaperSize, DMPAPER_USER, DMPAPER_USER},
        {"negative paper", PublicField::PaperSize, -5, DMPAPER_A4},
        {"scale past the range", PublicField::Scale, 1001, 100},
        {"copies past the range", PublicField::Copies, 1000, 1},
        {"source past the system's", PublicField::DefaultSource, DMBIN_FORMSOURCE + 1, DMBIN_AUTO},
        {"driver source", PublicField::DefaultSource, DMBIN_USER, DMBIN_USER},
        {"quality keyword", PublicField::PrintQuality, DMRES_MEDIUM, DMRES_MEDIUM},
        {"quality below the keywords", PublicField::PrintQuality, DMRES_HIGH - 1, 600},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        // A fresh context per case keeps one case's repaired values out of the next.
        PrinterContext context = MakeContextWith(&Database());
        // Changes one field of the context's own DEVMODE, where Repaired would replace the whole
        // public part.
        c.field.Set(GetCurrentDevmode(context), c.value);
        RepairPublicFields(context);
        CHECK(c.field.Get(GetCurrentDevmode(context)) == c.expected);
    }
}

TEST_CASE("a paper dimension is named only with the other one") {
    struct Case {
        const char* name;
        const OptionDatabase* database;
        std::int16_t length, width;
        std::int16_t expectedLength, expectedWidth;
        std::uint32_t named;  // of DM_PAPERLENGTH and DM_PAPERWIDTH
    };
    // Value and name are decided separately. A length of 2970 (tenths of a millimetre) with width
    // 0 is kept, yet neither bit is set. A length of -1 becomes 0 while the width of 2100 stays,
    // again with no bit set. Without a description both values are cleared.
    const Case cases[] = {
        {"both", &Database(), 2970, 2100, 2970, 2100, DM_PAPERLENGTH | DM_PAPERWIDTH},
        {"length alone", &Database(), 2970, 0, 2970, 0, 0},
        {"negative length", &Database(), -1, 2100, 0, 2100, 0},
        {"not described", nullptr, 2970, 2100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        DEVMODEW devmode{};
        devmode.dmPaperLength = c.length;
        devmode.dmPaperWidth = c.width;
        const DEVMODEW result = Repaired(c.database, devmode);
        CHECK(result.dmPaperLength == c.expectedLength);
        CHECK(result.dmPaperWidth == c.expectedWidth);
        // Masked to the two bits under test, because the zero-filled rest of the DEVMODE gets its
        // defaults named as well.
        CHECK((result.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == c.named);
    }
}

TEST_CASE("the y resolution without a usable value follows the print quality") {
    DEVMODEW devmode{};
    devmode.dmPrintQuality = 1200;
    devmode.dmYResolution = -7;
    devmode.dmFields = 0;
    // The quality of 1200 is usable and stays, so the -7 is replaced by 1200 and not by the
    // model's 600.
    DEVMODEW result = Repaired(&Database(), devmode);
    CHECK(result.dmYResolution == 1200);
    // Without a description the model's own default.
    result = Repaired(nullptr, devmode);
    CHECK(result.dmYResolution == 600);
}

}  // namespace
}  // namespace kelm::test
